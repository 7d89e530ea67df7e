// The checked load of a shared library: only a file of the user's own that holds exactly the
// expected bytes is loaded; anything else is refused before the loader sees it.
#include "platform/checked_library.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/file_bytes.h"
#include "tests/support/local_users.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;
using platform::library::CheckedLibrary;
using platform::library::Refusal;

namespace {

// `library_` holds the expected bytes, read from the built library. The scratch folder is declared
// before `folder_` and `file_` because members are initialised in declaration order, and both
// paths read `scratch_.Path()`.
class CheckedLibraryTest : public ::testing::Test {
protected:
    // A copy of the library with the given bytes, writable by its owner alone.
    void Write(const fs::path& file, const std::string& bytes) const {
        std::ofstream(file, std::ios::binary) << bytes;
        // Read for all but writable by the owner alone: write access for group or others is itself
        // a refusal reason, tested below.
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                  fs::perms::others_read);
    }

    const std::string library_ = testsupport::FileBytes(SKIN_LIBRARY_FILE);
    const testsupport::ScratchFolder scratch_{"checked-library-test"};
    const fs::path folder_ = scratch_.Path();
    const fs::path file_ = folder_ / "Skin.dll";
};

TEST_F(CheckedLibraryTest, LoadsAFileOfTheExpectedBytes) {
    // Guards against an empty or short read of the built library, which would make every byte
    // comparison below meaningless.
    ASSERT_GT(library_.size(), 1000u);
    Write(file_, library_);
    const CheckedLibrary loaded = CheckedLibrary::Load(file_, library_);
    ASSERT_TRUE(loaded.Loaded()) << loaded.LoaderMessage();
    EXPECT_EQ(loaded.Why(), Refusal::None);
    EXPECT_NE(loaded.Resolve("SkinH_AttachEx"), nullptr);
    EXPECT_EQ(loaded.Resolve("NoSuchFunction"), nullptr);
    // After a load that was accepted, the process is expected to map a file from this test's
    // folder.
    EXPECT_TRUE(testsupport::MapsFileFrom(folder_));
}

// Descriptor numbers come round again; the loader must not take a new file for the one it loaded
// earlier through the same number.
TEST_F(CheckedLibraryTest, EachLoadTakesTheFileItChecked) {
    // Two folders with identical bytes: each load must map the file from its own folder, even if a
    // descriptor number is reused between the loads.
    for (const char* name : {"first", "second"}) {
        SCOPED_TRACE(name);
        const fs::path folder = folder_ / name;
        fs::create_directory(folder);
        Write(folder / "Skin.dll", library_);
        ASSERT_TRUE(CheckedLibrary::Load(folder / "Skin.dll", library_).Loaded());
        EXPECT_TRUE(testsupport::MapsFileFrom(folder));
    }
}

// Each of these could be another user's library: none reaches the loader.
TEST_F(CheckedLibraryTest, RefusesEveryOtherFileUnderTheName) {
    std::string changed = library_;
    // Flipping the lowest bit of the middle byte keeps the size unchanged, so only a comparison of
    // content can catch it.
    changed[changed.size() / 2] ^= 0x01;
    const fs::path copy = folder_ / "copy";
    // The link case points here: the bytes behind the link are right, so only the check on the
    // path itself can refuse it.
    Write(copy, library_);
    struct Case {
        const char* what;
        std::function<void()> plant;
        Refusal why;
    } cases[] = {
        {"nothing", [] {}, Refusal::Missing},
        {"one byte changed", [&] { Write(file_, changed); }, Refusal::DifferentBytes},
        {"one byte added", [&] { Write(file_, library_ + "x"); }, Refusal::DifferentBytes},
        {"one byte short", [&] { Write(file_, library_.substr(0, library_.size() - 1)); },
         Refusal::DifferentBytes},
        {"a link to the right bytes", [&] { fs::create_symlink(copy, file_); }, Refusal::NotARegularFile},
        {"a folder", [&] { fs::create_directory(file_); }, Refusal::NotARegularFile},
        {"a pipe", [&] { ::mkfifo(file_.c_str(), 0644); }, Refusal::NotARegularFile},
        {"writable by its group",
         [&] {
             Write(file_, library_);
             fs::permissions(file_, fs::perms::group_write, fs::perm_options::add);
         },
         Refusal::WritableByOthers},
        {"writable by everyone",
         [&] {
             Write(file_, library_);
             fs::permissions(file_, fs::perms::others_write, fs::perm_options::add);
         },
         Refusal::WritableByOthers},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears whatever the previous case planted (file, folder, link or pipe), so each case
        // starts from an empty name; the "nothing" case depends on this.
        fs::remove_all(file_);
        c.plant();
        const CheckedLibrary refused = CheckedLibrary::Load(file_, library_);
        EXPECT_FALSE(refused.Loaded());
        EXPECT_EQ(refused.Why(), c.why);
        EXPECT_EQ(refused.Resolve("SkinH_AttachEx"), nullptr);
    }
    // Checked once after every case: no refusal may have let the loader map anything from the
    // folder.
    EXPECT_FALSE(testsupport::MapsFileFrom(folder_));
}

TEST_F(CheckedLibraryTest, RefusesTheRightBytesInAnotherUsersFile) {
    // Handing a file to another user needs root, so elsewhere the test is skipped rather than
    // failed.
    if (!testsupport::CanGiveFilesAway()) {
        GTEST_SKIP() << "only root can hand a file to another user";
    }
    Write(file_, library_);
    ASSERT_TRUE(testsupport::GiveToAnotherUser(file_));
    const CheckedLibrary refused = CheckedLibrary::Load(file_, library_);
    EXPECT_FALSE(refused.Loaded());
    EXPECT_EQ(refused.Why(), Refusal::ForeignOwner);
    EXPECT_FALSE(testsupport::MapsFileFrom(folder_));
}

TEST_F(CheckedLibraryTest, TheLoadersRefusalComesWithItsWords) {
    const std::string notALibrary = "not a shared library";
    Write(file_, notALibrary);
    // The expected bytes equal the file's own, so every check before the loader passes, and only
    // the loader itself can refuse, with its message kept.
    const CheckedLibrary refused = CheckedLibrary::Load(file_, notALibrary);
    EXPECT_FALSE(refused.Loaded());
    EXPECT_EQ(refused.Why(), Refusal::NotLoadable);
    EXPECT_FALSE(refused.LoaderMessage().empty());
}

}  // namespace
