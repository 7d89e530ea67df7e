#include "platform/private_folder.h"

#include <sys/stat.h>

#include <cerrno>

namespace platform::files {

std::error_code CreatePrivateFolder(const std::filesystem::path& folder) {
    std::error_code error;
    if (folder.empty() || std::filesystem::is_directory(folder, error)) {
        return {};
    }
    const std::filesystem::path parent = folder.parent_path();
    if (!parent.empty() && parent != folder) {
        if (const std::error_code parentError = CreatePrivateFolder(parent)) {
            return parentError;
        }
    }
    if (::mkdir(folder.c_str(), 0700) != 0) {
        const int mkdirError = errno;
        // Another start of the program may have made it meanwhile.
        if (mkdirError == EEXIST && std::filesystem::is_directory(folder, error)) {
            return {};
        }
        return std::error_code(mkdirError, std::generic_category());
    }
    // The umask may have taken bits that the owner needs.
    if (::chmod(folder.c_str(), 0700) != 0) {
        return std::error_code(errno, std::generic_category());
    }
    return {};
}

}  // namespace platform::files
