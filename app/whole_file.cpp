// The whole-file write over QSaveFile, which needs no application object.
#include "app/whole_file.h"

#include <QFile>
#include <QSaveFile>

namespace app {

std::optional<std::string> ReplaceFileWhole(const std::string& path, std::string_view bytes) {
    QSaveFile file(QFile::decodeName(QByteArray::fromStdString(path)));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return file.errorString().toStdString();
    }
    // A short write sets no error; the write of the rest then fails with the reason.
    for (std::size_t done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.data() + done, static_cast<qint64>(bytes.size() - done));
        if (written <= 0) {
            return file.errorString().toStdString();
        }
        done += static_cast<std::size_t>(written);
    }
    if (!file.commit()) {
        return file.errorString().toStdString();
    }
    return std::nullopt;
}

}  // namespace app
