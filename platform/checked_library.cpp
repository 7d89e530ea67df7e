// The checked load over POSIX calls: the file is opened without following a link and without
// waiting on a pipe, checked through that descriptor, and handed to the dynamic loader as
// /proc/self/fd/N, which names the open file itself rather than whatever now holds its name.
#include "platform/checked_library.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>

#include "platform/file_descriptor.h"

namespace platform::library {
namespace {

bool OwnerIsTrusted(const struct stat& status) {
    return status.st_uid == ::geteuid() || status.st_uid == 0;
}

bool OthersMayWrite(const struct stat& status) {
    return (status.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

// Whether the file behind `fd` holds exactly `expected`, read from its start to its end.
bool HoldsExactly(int fd, std::string_view expected) {
    std::array<char, 65536> buffer;
    off_t offset = 0;
    for (;;) {
        ssize_t got = ::pread(fd, buffer.data(), buffer.size(), offset);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            return static_cast<std::size_t>(offset) == expected.size();
        }
        const auto start = static_cast<std::size_t>(offset);
        if (start + static_cast<std::size_t>(got) > expected.size() ||
            expected.compare(start, static_cast<std::size_t>(got), buffer.data(),
                             static_cast<std::size_t>(got)) != 0) {
            return false;
        }
        offset += got;
    }
}

// The loader hands back the library it loaded earlier under the same name, whatever file that name
// leads to now, and descriptor numbers come round again. So each load names its descriptor as no
// earlier load did: "/proc/self/fd/././N" leads to the same open file as "/proc/self/fd/N".
std::string UnusedNameOf(int fd) {
    static std::atomic<unsigned> loads{0};
    std::string name = "/proc/self/fd/";
    for (unsigned earlier = loads++; earlier > 0; --earlier) {
        name += "./";
    }
    return name + std::to_string(fd);
}

}  // namespace

CheckedLibrary CheckedLibrary::Load(const std::filesystem::path& file, std::string_view expectedBytes) {
    // O_NONBLOCK: a pipe planted under the name must not hold the start-up.
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.Valid()) {
        return CheckedLibrary(errno == ELOOP ? Refusal::NotARegularFile : Refusal::Missing);
    }
    struct stat status {};
    if (::fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return CheckedLibrary(Refusal::NotARegularFile);
    }
    if (!OwnerIsTrusted(status)) {
        return CheckedLibrary(Refusal::ForeignOwner);
    }
    if (OthersMayWrite(status)) {
        return CheckedLibrary(Refusal::WritableByOthers);
    }
    if (static_cast<std::size_t>(status.st_size) != expectedBytes.size() ||
        !HoldsExactly(fd.Get(), expectedBytes)) {
        return CheckedLibrary(Refusal::DifferentBytes);
    }
    void* handle = ::dlopen(UnusedNameOf(fd.Get()).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* message = ::dlerror();
        return CheckedLibrary(Refusal::NotLoadable, message != nullptr ? message : "");
    }
    return CheckedLibrary(handle);
}

Function CheckedLibrary::Resolve(const char* name) const {
    if (handle_ == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<Function>(::dlsym(handle_, name));
}

}  // namespace platform::library
