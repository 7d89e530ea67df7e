// Where the program keeps its files. Run from the folder it was installed to, it is one program of
// many users: each keeps the settings, cookies and saved pages in their own configuration folder and
// what start-up writes in their own data folder, and nothing is written beside the executable. Run
// from anywhere else (its build folder, a copied folder) it keeps everything beside itself.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace app {

// The parts of the environment that name the user's folders; empty when unset.
struct UserEnvironment {
    std::string Home;
    std::string XdgConfigHome;
    std::string XdgDataHome;

    // This process's environment; the account's home folder when HOME is unset or empty.
    static UserEnvironment OfThisProcess();
};

// Where an install of this build puts its files.
struct InstallLayout {
    std::filesystem::path BinFolder;      // absolute, the configured install folder
    std::filesystem::path LibraryFolder;  // relative to the prefix: the program's private libraries
    std::filesystem::path DesktopEntry;   // relative to the prefix: the installed menu entry

    static InstallLayout OfThisBuild();
};

struct FileLocations {
    bool Installed = false;
    std::filesystem::path SettingsFolder;  // config.ini and the files kept beside it
    std::filesystem::path DataFolder;      // what start-up writes
    // The skinning library the package installed, loaded where it lies; without it start-up writes
    // its own copy into DataFolder.
    std::optional<std::filesystem::path> InstalledLibrary;
};

// Whether the executable in `executableFolder` runs from an install: the configured install folder,
// or a `bin` folder whose sibling `share/` holds the program's installed data (a package unpacked
// elsewhere). Never judged by what may be written where: root may write anywhere.
bool IsInstalledLayout(const std::filesystem::path& executableFolder, const InstallLayout& layout);

// The folders for an executable in `executableFolder`. Relative or empty XDG variables are ignored,
// as the XDG rules ask.
FileLocations LocateFiles(const std::filesystem::path& executableFolder, const UserEnvironment& environment,
                          const InstallLayout& layout);

}  // namespace app
