/*
 * Decides whether the running executable sits in an install and, from that, where settings and
 * data go. LocateFiles asks IsInstalledLayout, which matches the executable's folder against the
 * configured bin folder (first by file identity, then by normalised text), or else looks for the
 * menu entry below a "bin" folder's parent. A non-install keeps both folders on the executable's
 * folder. An install puts each folder in the program's subfolder of an XDG home, with a
 * home-relative fallback, and points at the skin library under the prefix.
 * UserEnvironment::OfThisProcess and InstallLayout::OfThisBuild supply the inputs, which callers
 * may also build themselves.
 */
#include "app/file_locations.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace app {

namespace fs = std::filesystem;

namespace {

constexpr char kFolderName[] = "search-collector";
constexpr char kSkinLibraryName[] = "Skin.dll";

// getenv gives null for an unset variable; that becomes an empty string, so unset and empty look
// the same to callers.
std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

std::string AccountHome() {
    // The passwd entry of the effective user; an account without an entry or without a home field
    // gives an empty string.
    const passwd* account = ::getpwuid(::geteuid());
    return account == nullptr || account->pw_dir == nullptr ? std::string() : account->pw_dir;
}

// The folder an XDG variable names, or `fallback` below the home folder when it is unset, empty or
// relative.
fs::path XdgFolder(const std::string& value, const std::string& home, const char* fallback) {
    // An empty or relative value is passed over; e.g. XDG_CONFIG_HOME="cfg" with home "/home/a"
    // gives "/home/a/.config". With an empty home the fallback alone is returned, as a relative
    // path.
    if (!value.empty() && fs::path(value).is_absolute()) {
        return fs::path(value);
    }
    return fs::path(home) / fallback;
}

// The folder as written, without "." and ".." and a trailing separator, for comparing layouts.
fs::path Plain(const fs::path& folder) {
    // lexically_normal keeps a trailing separator as an empty filename: "/opt/x/bin/" stays
    // "/opt/x/bin/", has no filename, and its parent "/opt/x/bin" is taken; the root "/" is left
    // as it is.
    fs::path plain = folder.lexically_normal();
    if (!plain.has_filename() && plain.has_parent_path() && plain != plain.root_path()) {
        plain = plain.parent_path();
    }
    return plain;
}

bool SameFolder(const fs::path& one, const fs::path& other) {
    // The error_code form of equivalent returns false instead of throwing when a path does not
    // exist, so an absent bin folder can still match by its text.
    std::error_code error;
    if (fs::equivalent(one, other, error)) {
        return true;
    }
    return Plain(one) == Plain(other);
}

}  // namespace

UserEnvironment UserEnvironment::OfThisProcess() {
    UserEnvironment environment;
    // HOME comes first; the account's home is looked up only when HOME is unset or empty.
    environment.Home = EnvironmentValue("HOME");
    if (environment.Home.empty()) {
        environment.Home = AccountHome();
    }
    environment.XdgConfigHome = EnvironmentValue("XDG_CONFIG_HOME");
    environment.XdgDataHome = EnvironmentValue("XDG_DATA_HOME");
    return environment;
}

InstallLayout InstallLayout::OfThisBuild() {
    // All three values come from build-time definitions; the menu entry is the data root plus
    // "applications/<app id>.desktop".
    return InstallLayout{fs::path(SEARCH_COLLECTOR_INSTALL_BINDIR), fs::path(SEARCH_COLLECTOR_INSTALL_LIBDIR),
                         fs::path(SEARCH_COLLECTOR_INSTALL_DATAROOTDIR) / "applications" /
                             (std::string(SEARCH_COLLECTOR_APP_ID) + ".desktop")};
}

bool IsInstalledLayout(const fs::path& executableFolder, const InstallLayout& layout) {
    if (SameFolder(executableFolder, layout.BinFolder)) {
        return true;
    }
    // For "/tmp/pkg/usr/bin" the entry is looked for at "/tmp/pkg/usr" joined with the relative
    // DesktopEntry, such as "share/applications/<app id>.desktop".
    const fs::path folder = Plain(executableFolder);
    // A missing or unreadable entry makes is_regular_file return false through `error` rather than
    // throw.
    std::error_code error;
    return folder.filename() == "bin" &&
           fs::is_regular_file(folder.parent_path() / layout.DesktopEntry, error);
}

FileLocations LocateFiles(const fs::path& executableFolder, const UserEnvironment& environment,
                          const InstallLayout& layout) {
    FileLocations locations;
    // Installed stays false and InstalledLibrary stays empty in this case.
    if (!IsInstalledLayout(executableFolder, layout)) {
        locations.SettingsFolder = executableFolder;
        locations.DataFolder = executableFolder;
        return locations;
    }
    locations.Installed = true;
    locations.SettingsFolder =
        XdgFolder(environment.XdgConfigHome, environment.Home, ".config") / kFolderName;
    locations.DataFolder = XdgFolder(environment.XdgDataHome, environment.Home, ".local/share") / kFolderName;
    // The prefix is the parent of the executable's folder: "/opt/x/bin" with library folder "lib"
    // gives "/opt/x/lib/Skin.dll". The path is set without checking that the file exists.
    locations.InstalledLibrary =
        Plain(executableFolder).parent_path() / layout.LibraryFolder / kSkinLibraryName;
    return locations;
}

}  // namespace app
