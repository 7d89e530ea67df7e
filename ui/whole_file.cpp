// The whole-file write over the platform's own-file rules.
#include "ui/whole_file.h"

#include <QFile>

namespace ui {

std::optional<QString> WriteWholeFile(const QString& path, std::string_view bytes,
                                      const platform::files::CommitSteps& commit) {
    // encodeName gives the bytes the platform uses for this file name, so non-ASCII paths reach
    // std::filesystem intact.
    const QByteArray name = QFile::encodeName(path);
    platform::files::ReplaceOptions options;
    options.Commit = commit;
    // Any nonzero error_code is a failure, returned as its message; nullopt means the file was
    // written.
    if (const std::error_code error =
            platform::files::WriteOrReplace(std::filesystem::path(name.toStdString()), bytes, options)) {
        return QString::fromLocal8Bit(error.message());
    }
    return std::nullopt;
}

}  // namespace ui
