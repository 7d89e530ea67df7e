// The user's own files over POSIX calls: lstat walks the links one at a time, open with O_NOFOLLOW
// reads the name itself, and a replacement is written under a temporary name and renamed.
#include "platform/own_files.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <vector>

#include "platform/file_descriptor.h"

namespace platform::files {

namespace {

// A temporary file is named after its target, this marker, the process id and a counter.
constexpr std::string_view kTemporaryMarker = ".tmp-";

// As many links as the kernel follows in one path.
constexpr int kMostLinks = 40;

std::error_code LastError() {
    return {errno, std::generic_category()};
}

std::error_code WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0) {
            return LastError();
        }
        if (written == 0) {
            return std::make_error_code(std::errc::no_space_on_device);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

bool InGroup(gid_t group) {
    if (group == ::getegid()) {
        return true;
    }
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(count, 0)));
    const int got = ::getgroups(static_cast<int>(groups.size()), groups.data());
    return got > 0 && std::find(groups.begin(), groups.begin() + got, group) != groups.begin() + got;
}

// What the permission bits let the user do, not what the user could force: for root too, a file
// that nobody may write (mode 0444) is one to leave alone.
bool UserMayWrite(const struct stat& status) {
    if (status.st_uid == ::geteuid()) {
        return (status.st_mode & S_IWUSR) != 0;
    }
    if (InGroup(status.st_gid)) {
        return (status.st_mode & S_IWGRP) != 0;
    }
    return (status.st_mode & S_IWOTH) != 0;
}

std::filesystem::path TemporaryName(const std::filesystem::path& target) {
    static std::atomic<unsigned> counter{0};
    std::filesystem::path temporary = target;
    temporary += std::string(kTemporaryMarker) + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    return temporary;
}

// The mode the replacement takes: the one asked for, or the former file's, or the one it was
// created with under the umask; never with a withheld bit.
std::error_code SetMode(int fd, const ReplaceOptions& options, const std::optional<mode_t>& former) {
    if (!options.Mode && !former && options.Withheld == 0) {
        return {};
    }
    mode_t mode = 0;
    if (options.Mode) {
        mode = static_cast<mode_t>(*options.Mode);
    } else if (former) {
        mode = *former & 07777;
    } else {
        struct stat created {};
        if (::fstat(fd, &created) != 0) {
            return LastError();
        }
        mode = created.st_mode & 07777;
    }
    return ::fchmod(fd, mode & ~static_cast<mode_t>(options.Withheld)) == 0 ? std::error_code() : LastError();
}

std::error_code Flush(int fd, const CommitSteps& steps) {
    if (steps.Flush != nullptr) {
        return steps.Flush(fd);
    }
    return ::fsync(fd) == 0 ? std::error_code() : LastError();
}

std::error_code Rename(const std::filesystem::path& from, const std::filesystem::path& to,
                       const CommitSteps& steps) {
    if (steps.Rename != nullptr) {
        return steps.Rename(from, to);
    }
    return ::rename(from.c_str(), to.c_str()) == 0 ? std::error_code() : LastError();
}

class ForeignLinkCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "own files"; }
    std::string message(int) const override { return "reached through a symbolic link of another user"; }
};

// A link under /proc names an open descriptor (/proc/self/fd/1 behind /dev/stdout): what it reads
// need not be a path at all, and opening the name itself reaches the descriptor's file.
bool NamesADescriptor(const std::filesystem::path& link) {
    struct statfs system {};
    const std::filesystem::path folder = link.has_parent_path() ? link.parent_path() : ".";
    return ::statfs(folder.c_str(), &system) == 0 && system.f_type == PROC_SUPER_MAGIC;
}

struct Destination {
    std::filesystem::path File;
    bool AsItIs = false;  // written as it is, not replaced
};

// Where `file` leads behind the links of the user or root (root's own are no plant: /dev/stdout).
std::optional<Destination> DestinationOf(std::filesystem::path file) {
    for (int links = 0; links <= kMostLinks; ++links) {
        struct stat status {};
        if (::lstat(file.c_str(), &status) != 0) {
            return Destination{file, false};
        }
        if (!S_ISLNK(status.st_mode)) {
            return Destination{file, !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)};
        }
        if (status.st_uid != ::geteuid() && status.st_uid != 0) {
            return std::nullopt;
        }
        if (NamesADescriptor(file)) {
            return Destination{file, true};
        }
        std::error_code error;
        const std::filesystem::path target = std::filesystem::read_symlink(file, error);
        if (error) {
            return std::nullopt;
        }
        file = file.parent_path() / target;
    }
    return std::nullopt;
}

std::error_code WriteAsItIs(const std::filesystem::path& file, std::string_view bytes) {
    FileDescriptor fd(::open(file.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC));
    if (!fd.Valid()) {
        return LastError();
    }
    std::error_code error = WriteAll(fd.Get(), bytes);
    if (!fd.Close() && !error) {
        error = LastError();
    }
    return error;
}

}  // namespace

std::optional<std::filesystem::path> OwnFileBehind(std::filesystem::path file) {
    for (int links = 0; links <= kMostLinks; ++links) {
        struct stat status {};
        if (::lstat(file.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return file;
        }
        if (status.st_uid != ::geteuid()) {
            return std::nullopt;
        }
        std::error_code error;
        const std::filesystem::path target = std::filesystem::read_symlink(file, error);
        if (error) {
            return std::nullopt;
        }
        file = file.parent_path() / target;
    }
    return std::nullopt;
}

FileContent ReadFile(const std::filesystem::path& file) {
    FileContent content;
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.Valid()) {
        content.Result = errno == ENOENT ? FileContent::Outcome::Missing : FileContent::Outcome::Unreadable;
        return content;
    }
    struct stat status {};
    if (::fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return content;
    }
    content.Bytes.reserve(static_cast<std::size_t>(status.st_size));
    std::array<char, 65536> buffer;
    for (;;) {
        ssize_t got = ::read(fd.Get(), buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            content.Bytes.clear();
            return content;
        }
        if (got == 0) {
            break;
        }
        content.Bytes.append(buffer.data(), static_cast<std::size_t>(got));
    }
    content.Result = FileContent::Outcome::Read;
    content.Writable = UserMayWrite(status);
    content.Trusted =
        (status.st_uid == ::geteuid() || status.st_uid == 0) && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
    return content;
}

std::error_code ReplaceFile(const std::filesystem::path& target, std::string_view bytes,
                            const ReplaceOptions& options) {
    const std::filesystem::path temporary = TemporaryName(target);
    struct stat status {};
    std::optional<mode_t> former;
    if (::lstat(target.c_str(), &status) == 0) {
        former = status.st_mode;
    }
    FileDescriptor fd(
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, options.Mode ? 0600 : 0666));
    if (!fd.Valid()) {
        return LastError();
    }
    std::error_code error = WriteAll(fd.Get(), bytes);
    if (!error) {
        error = SetMode(fd.Get(), options, former);
    }
    if (!error) {
        error = Flush(fd.Get(), options.Commit);
    }
    if (!fd.Close() && !error) {
        error = LastError();
    }
    if (!error) {
        error = Rename(temporary, target, options.Commit);
    }
    if (error) {
        ::unlink(temporary.c_str());
    }
    return error;
}

std::error_code WriteOrReplace(const std::filesystem::path& file, std::string_view bytes,
                               const ReplaceOptions& options) {
    const std::optional<Destination> destination = DestinationOf(file);
    if (!destination) {
        return ForeignLinkError();
    }
    if (destination->AsItIs) {
        return WriteAsItIs(destination->File, bytes);
    }
    return ReplaceFile(destination->File, bytes, options);
}

std::error_code ForeignLinkError() {
    static const ForeignLinkCategory category;
    return {1, category};
}

std::string TemporaryPrefix(const std::filesystem::path& target) {
    return target.filename().string() + std::string(kTemporaryMarker);
}

}  // namespace platform::files
