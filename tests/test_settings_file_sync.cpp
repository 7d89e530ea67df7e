// config.ini reaches the disk before it takes the file's name: a power loss right after the save
// must find the former file or the new one whole, never an empty one. No test can cut the power, so
// this one watches the system calls: the suite puts its own fsync and rename in front of the C
// library's (as a preload shim would), notes each call and hands it on.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "search/settings_file.h"
#include "tests/support/fake_window.h"
#include "tests/support/scratch_folder.h"

namespace {

struct Call {
    std::string Name;
    std::string Path;     // fsync: the file the descriptor names; rename: the old name
    std::string NewPath;  // rename: the new name
};

// Noted only while a test watches.
bool watching = false;
std::vector<Call> calls;

std::string PathOfDescriptor(int fd) {
    char path[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = ::readlink(link.c_str(), path, sizeof path);
    return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}

template <typename Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int fsync(int fd) {
    if (watching) {
        calls.push_back({"fsync", PathOfDescriptor(fd), ""});
    }
    static const auto next = Next<int (*)(int)>("fsync");
    return next(fd);
}

extern "C" int rename(const char* from, const char* to) {
    if (watching) {
        calls.push_back({"rename", from, to});
    }
    static const auto next = Next<int (*)(const char*, const char*)>("rename");
    return next(from, to);
}

namespace search {
namespace {

TEST(SettingsFileSync, TheNewFileIsFlushedToDiskBeforeItsRename) {
    const testsupport::ScratchFolder folder{"settings-sync"};
    testsupport::FakeWindow window;
    for (int save = 0; save < 2; ++save) {  // a new file, then the replacement of a former one
        SCOPED_TRACE(save);
        calls.clear();
        watching = true;
        SaveSettings(window, folder.Path());
        watching = false;
        const std::string target = (folder.Path() / "config.ini").string();
        const auto renamed = std::find_if(calls.begin(), calls.end(), [&](const Call& call) {
            return call.Name == "rename" && call.NewPath == target;
        });
        ASSERT_NE(renamed, calls.end()) << "config.ini was not put in place by a rename";
        const auto flushed = std::find_if(calls.begin(), renamed, [&](const Call& call) {
            return call.Name == "fsync" && call.Path == renamed->Path;
        });
        EXPECT_NE(flushed, renamed) << "no fsync of " << renamed->Path << " before its rename";
    }
}

}  // namespace
}  // namespace search
