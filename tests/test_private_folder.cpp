// The user's private folders: made with mode 0700 whatever the umask, parents included, and folders
// already there left with their modes.
#include "platform/private_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "tests/support/scratch_folder.h"

namespace {

// Keeps the permission, setuid, setgid and sticky bits and drops the file type; the zeroed status
// makes a path that stat cannot read give 0.
unsigned ModeOf(const std::filesystem::path& file) {
    struct stat status {};
    ::stat(file.c_str(), &status);
    return status.st_mode & 07777;
}

class PrivateFolder : public ::testing::Test {
protected:
    testsupport::ScratchFolder folder_{"private-folder"};
};

// Under umask 0777 a plain mkdir would leave no bits at all, so 0700 on each of the three new
// levels shows the mode is set whatever the umask.
TEST_F(PrivateFolder, MissingFoldersAreMadeForTheUserAloneWhateverTheUmask) {
    const std::filesystem::path config = folder_.Path() / "home" / ".config" / "search-collector";
    for (const mode_t umask : {mode_t{0}, mode_t{022}, mode_t{0777}}) {
        SCOPED_TRACE(umask);
        // Removed each round so all three levels are made anew under that umask.
        std::filesystem::remove_all(folder_.Path() / "home");
        // The umask is process-wide, so it is put back right after the call, before any check
        // runs.
        const mode_t former = ::umask(umask);
        const std::error_code error = platform::files::CreatePrivateFolder(config);
        ::umask(former);
        EXPECT_FALSE(error) << error.message();
        for (const auto& made : {config, config.parent_path(), config.parent_path().parent_path()}) {
            EXPECT_TRUE(std::filesystem::is_directory(made)) << made;
            EXPECT_EQ(ModeOf(made), 0700u) << made;
        }
    }
}

// The existing parent keeps 0755 while the new child gets 0700, and a second call on a folder
// already there succeeds without touching its mode.
TEST_F(PrivateFolder, AFolderAlreadyThereKeepsItsMode) {
    const std::filesystem::path shared = folder_.Path() / "shared";
    std::filesystem::create_directory(shared);
    std::filesystem::permissions(shared, std::filesystem::perms(0755));
    EXPECT_FALSE(platform::files::CreatePrivateFolder(shared / "mine"));
    EXPECT_EQ(ModeOf(shared), 0755u);
    EXPECT_EQ(ModeOf(shared / "mine"), 0700u);
    EXPECT_FALSE(platform::files::CreatePrivateFolder(shared));
    EXPECT_EQ(ModeOf(shared), 0755u);
}

// A set error_code converts to true, so a regular file as a parent, or as the target itself, is
// reported as an error.
TEST_F(PrivateFolder, AFileInTheWayIsAnError) {
    std::ofstream(folder_.Path() / "file") << "x";
    EXPECT_TRUE(platform::files::CreatePrivateFolder(folder_.Path() / "file" / "below"));
    EXPECT_TRUE(platform::files::CreatePrivateFolder(folder_.Path() / "file"));
}

}  // namespace
