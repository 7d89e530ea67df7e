// Points the user's temporary folder (TMPDIR) somewhere else for the life of the object, so a test
// sees what the program leaves there without touching the shared one.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace testsupport {

class TemporaryFolderSetting {
public:
    explicit TemporaryFolderSetting(const std::filesystem::path& folder) {
        if (const char* former = std::getenv("TMPDIR")) {
            former_ = former;
        }
        ::setenv("TMPDIR", folder.c_str(), 1);
    }
    ~TemporaryFolderSetting() {
        if (former_) {
            ::setenv("TMPDIR", former_->c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
    }
    TemporaryFolderSetting(const TemporaryFolderSetting&) = delete;
    TemporaryFolderSetting& operator=(const TemporaryFolderSetting&) = delete;

private:
    std::optional<std::string> former_;
};

}  // namespace testsupport
