// Loading a shared library only from a file that holds exactly the bytes the caller expects. The
// bytes are compared and the library is loaded through one open descriptor, so the file checked is
// the file loaded, whatever happens to its name meanwhile; and only a file that no one but the user
// (or the system administrator) can write is taken, so its bytes cannot change between the two.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform::library {

// Why a library was not loaded.
enum class Refusal {
    None,              // it was loaded
    Missing,           // no file can be opened under that name
    NotARegularFile,   // a folder, a device, a pipe, or a symbolic link
    ForeignOwner,      // owned by another user
    WritableByOthers,  // its group or everyone may write it
    DifferentBytes,    // its bytes are not the expected ones
    NotLoadable,       // the loader refused it
};

// A function of the library before it is cast to its real type.
using Function = void (*)();

class CheckedLibrary {
public:
    // Loads `file` when it is a regular file, named without a symbolic link, owned by the user
    // running the program or by root, writable by no one else, and holding exactly `expectedBytes`.
    // A loaded library stays loaded until the process ends, like a library the system loads by name.
    static CheckedLibrary Load(const std::filesystem::path& file, std::string_view expectedBytes);

    bool Loaded() const { return handle_ != nullptr; }
    Refusal Why() const { return refusal_; }
    // The loader's own words when it refused the file; empty otherwise.
    const std::string& LoaderMessage() const { return loaderMessage_; }
    // The exported function `name`; nullptr when the library is not loaded or exports no such name.
    Function Resolve(const char* name) const;

private:
    CheckedLibrary(Refusal refusal, std::string loaderMessage = {})
        : refusal_(refusal), loaderMessage_(std::move(loaderMessage)) {}
    explicit CheckedLibrary(void* handle) : handle_(handle) {}

    void* handle_ = nullptr;
    Refusal refusal_ = Refusal::None;
    std::string loaderMessage_;
};

}  // namespace platform::library
