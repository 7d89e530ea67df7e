// The user's own files: replaced whole with the mode asked for or the former one, a failure given
// back as the system's error with nothing left behind, and names that are not plain files of the
// user read as unreadable.
#include "platform/own_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "tests/support/file_bytes.h"
#include "tests/support/local_users.h"
#include "tests/support/scratch_folder.h"

namespace {

using platform::files::FileContent;
using platform::files::ReadFile;
using platform::files::ReplaceFile;

unsigned ModeOf(const std::filesystem::path& file) {
    struct stat status {};
    ::stat(file.c_str(), &status);
    return status.st_mode & 07777;
}

class OwnFiles : public ::testing::Test {
protected:
    testsupport::ScratchFolder folder_{"own-files"};
    std::filesystem::path file_ = folder_.Path() / "cookies.txt";
};

TEST_F(OwnFiles, AReplacementTakesTheModeAskedForWhateverTheUmask) {
    const mode_t former = ::umask(0);
    platform::files::ReplaceOptions options;
    options.Mode = 0600;
    EXPECT_FALSE(ReplaceFile(file_, "one", options));
    ::umask(former);
    EXPECT_EQ(ModeOf(file_), 0600u);
    EXPECT_EQ(testsupport::FileBytes(file_), "one");
}

TEST_F(OwnFiles, AReplacementWithoutAModeKeepsTheFormerFilesMode) {
    std::ofstream(file_) << "old";
    std::filesystem::permissions(file_, std::filesystem::perms(0640));
    EXPECT_FALSE(ReplaceFile(file_, "new"));
    EXPECT_EQ(ModeOf(file_), 0640u);
    EXPECT_EQ(testsupport::FileBytes(file_), "new");
}

TEST_F(OwnFiles, AFailedReplacementSaysWhyAndLeavesNothingBehind) {
    const std::error_code error = ReplaceFile(folder_.Path() / "missing" / "file", "bytes");
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
    EXPECT_TRUE(std::filesystem::is_empty(folder_.Path()));
}

TEST_F(OwnFiles, OnlyARegularFileAtTheNameItselfIsRead) {
    std::ofstream(file_) << "bytes";
    std::filesystem::create_symlink(file_, folder_.Path() / "link");
    EXPECT_EQ(ReadFile(file_).Result, FileContent::Outcome::Read);
    EXPECT_EQ(ReadFile(file_).Bytes, "bytes");
    EXPECT_EQ(ReadFile(folder_.Path() / "link").Result, FileContent::Outcome::Unreadable);
    EXPECT_EQ(ReadFile(folder_.Path()).Result, FileContent::Outcome::Unreadable);
    EXPECT_EQ(ReadFile(folder_.Path() / "none").Result, FileContent::Outcome::Missing);
}

TEST_F(OwnFiles, OnlyAFileNoOneElseMayWriteIsTrusted) {
    std::ofstream(file_) << "bytes";
    struct Case {
        unsigned Mode;
        bool Trusted;
    };
    for (const Case& c : {Case{0600, true}, Case{0644, true}, Case{0400, true}, Case{0620, false},
                          Case{0602, false}, Case{0666, false}}) {
        std::filesystem::permissions(file_, std::filesystem::perms(c.Mode));
        EXPECT_EQ(ReadFile(file_).Trusted, c.Trusted) << std::oct << c.Mode;
    }
}

TEST_F(OwnFiles, AFileOfAnotherUserIsNotTrusted) {
    if (!testsupport::CanGiveFilesAway()) {
        GTEST_SKIP() << "only root can hand a file to another user";
    }
    std::ofstream(file_) << "bytes";
    std::filesystem::permissions(file_, std::filesystem::perms(0644));
    ASSERT_TRUE(testsupport::GiveToAnotherUser(file_));
    EXPECT_EQ(ReadFile(file_).Result, FileContent::Outcome::Read);
    EXPECT_FALSE(ReadFile(file_).Trusted);
}

TEST_F(OwnFiles, TheTemporaryPrefixIsTheOneLeftoverSweepsLookFor) {
    EXPECT_EQ(platform::files::TemporaryPrefix(folder_.Path() / "config.ini"), "config.ini.tmp-");
}

}  // namespace
