// The sweep of files that killed processes left half written: which names count, and what stays.
#include "platform/leftover_files.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/local_users.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;
using platform::leftovers::ProcessHasEnded;
using platform::leftovers::RemoveLeftovers;

namespace {

class LeftoverFilesTest : public ::testing::Test {
protected:
    void Plant(const std::string& name) const { std::ofstream(folder_ / name) << "half written"; }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    const testsupport::ScratchFolder scratch_{"leftovers-test"};
    const fs::path folder_ = scratch_.Path();
};

TEST(ProcessHasEnded, OnlyForAnIdNoProcessHolds) {
    EXPECT_FALSE(ProcessHasEnded(::getpid()));
    EXPECT_FALSE(ProcessHasEnded(1));
    EXPECT_TRUE(ProcessHasEnded(testsupport::EndedProcessId()));
    // 0 and negative ids stand for process groups, and ids beyond pid_t are no process at all.
    EXPECT_FALSE(ProcessHasEnded(0));
    EXPECT_FALSE(ProcessHasEnded(-1));
    EXPECT_FALSE(ProcessHasEnded(static_cast<long>(INT_MAX) + 1));
}

TEST_F(LeftoverFilesTest, RemovesTheFilesOfEndedProcessesByTheirNames) {
    const std::string ended = std::to_string(testsupport::EndedProcessId());
    const std::string running = std::to_string(::getpid());
    struct Case {
        std::string name;
        bool removed;
    } cases[] = {
        {"Skin.dll.part" + ended, true},
        {"config.ini.tmp-" + ended + "-12", true},
        {"Skin.dll.part" + running, false},
        {"config.ini.tmp-" + running + "-0", false},
        {"config.ini.tmp-" + ended, true},
        {"config.ini.tmp-" + ended + "-", false},
        {"config.ini.tmp-" + ended + "-x", false},
        {"config.ini.tmp-" + ended + "x", false},
        {"config.ini.tmp-", false},
        {"config.ini.tmp--" + ended, false},
        {"Skin.dll.part0", false},
        {"Skin.dll.part99999999999999999999", false},
        {"xSkin.dll.part" + ended, false},
        {"Skin.dll", false},
        {"config.ini", false},
    };
    std::vector<std::string> kept;
    for (const Case& c : cases) {
        Plant(c.name);
        if (!c.removed) {
            kept.push_back(c.name);
        }
    }
    std::sort(kept.begin(), kept.end());
    RemoveLeftovers(folder_, {"Skin.dll.part", "config.ini.tmp-"});
    EXPECT_EQ(Names(), kept);
}

// A name can be planted by anyone: only what the program itself leaves behind goes, and a link goes
// nowhere near its target.
TEST_F(LeftoverFilesTest, LeavesLinksFoldersAndOtherUsersFilesAlone) {
    const std::string ended = std::to_string(testsupport::EndedProcessId());
    const fs::path target = folder_ / "target";
    std::ofstream(target) << "kept";
    fs::create_symlink(target, folder_ / ("Skin.dll.part" + ended));
    fs::create_directory(folder_ / ("config.ini.tmp-" + ended + "-0"));
    std::vector<std::string> expected = {"Skin.dll.part" + ended, "config.ini.tmp-" + ended + "-0", "target"};
    if (testsupport::CanGiveFilesAway()) {
        const std::string foreign = "config.ini.tmp-" + ended + "-1";
        Plant(foreign);
        ASSERT_TRUE(testsupport::GiveToAnotherUser(folder_ / foreign));
        expected.push_back(foreign);
    }
    std::sort(expected.begin(), expected.end());
    RemoveLeftovers(folder_, {"Skin.dll.part", "config.ini.tmp-"});
    EXPECT_EQ(Names(), expected);
    EXPECT_TRUE(fs::is_regular_file(target));
}

TEST_F(LeftoverFilesTest, AFolderThatCannotBeListedIsLeftQuietly) {
    RemoveLeftovers(folder_ / "missing", {"Skin.dll.part"});
    RemoveLeftovers("/proc/self/fd/0", {"Skin.dll.part"});
    EXPECT_TRUE(Names().empty());
}

}  // namespace
