// What the tests of files planted by other local users need: another user to hand files to, a
// process that has ended, and a look at which files the test process has mapped.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace testsupport {

// The user "nobody": the owner of the files that another user plants.
inline constexpr uid_t kAnotherUser = 65534;

// Only root can hand a file to another user.
inline bool CanGiveFilesAway() {
    return ::geteuid() == 0;
}

// Hands `path` itself, a link as a link, to kAnotherUser.
inline bool GiveToAnotherUser(const std::filesystem::path& path) {
    return ::lchown(path.c_str(), kAnotherUser, kAnotherUser) == 0;
}

// The id of a child process that has ended and been reaped.
inline long EndedProcessId() {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// Whether the process has mapped a file from inside `folder`, as a loaded library is.
inline bool MapsFileFrom(const std::filesystem::path& folder) {
    std::ifstream maps("/proc/self/maps");
    const std::string prefix = folder.string() + "/";
    for (std::string line; std::getline(maps, line);) {
        if (line.find(prefix) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace testsupport
