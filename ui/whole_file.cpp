// The whole-file write over QSaveFile.
#include "ui/whole_file.h"

#include <QSaveFile>

namespace ui {

std::optional<QString> ReplaceFileWhole(const QString& path, std::string_view bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return file.errorString();
    }
    // A short write sets no error; the write of the rest then fails with the reason.
    for (std::size_t done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.data() + done, static_cast<qint64>(bytes.size() - done));
        if (written <= 0) {
            return file.errorString();
        }
        done += static_cast<std::size_t>(written);
    }
    if (!file.commit()) {
        return file.errorString();
    }
    return std::nullopt;
}

}  // namespace ui
