// Where the program keeps its files: beside itself when run from a build or a copied folder, in the
// user's XDG folders when run from an install, decided by the layout the executable lies in.
#include "app/file_locations.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/scratch_folder.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Both relative members are joined to the prefix one level above the bin folder: with /usr/bin the
// library folder becomes /usr/lib/x86_64-linux-gnu/search-collector, as the installed test below
// expects.
const InstallLayout kLayout{"/usr/bin", "lib/x86_64-linux-gnu/search-collector",
                            "share/applications/net.shisuiji.SearchCollector.desktop"};

TEST(FileLocations, TheInstallFolderOrABinFolderBesideTheInstalledDataIsAnInstall) {
    testsupport::ScratchFolder folder{"file-locations"};
    // An unpacked tree whose bin lies beside a share folder that holds the desktop entry, so its
    // bin must count as installed.
    const fs::path unpacked = folder.Path() / "unpacked" / "usr";
    fs::create_directories(unpacked / "bin");
    fs::create_directories(unpacked / "share" / "applications");
    std::ofstream(unpacked / kLayout.DesktopEntry) << "[Desktop Entry]\n";
    // The copied tree has bin and share but no desktop entry, so its bin must count as portable.
    const fs::path bare = folder.Path() / "copied" / "bin";
    fs::create_directories(bare);
    fs::create_directories(folder.Path() / "copied" / "share");

    struct Case {
        fs::path ExecutableFolder;
        bool Installed;
    };
    // The spellings of /usr/bin, and the unpacked bin with a trailing separator, must all give the
    // same answer, so a trailing slash or a ./ step must not change it. A folder inside /usr/bin
    // is not /usr/bin itself.
    for (const Case& c : std::initializer_list<Case>{
             {"/usr/bin", true},
             {"/usr/bin/", true},
             {"/usr/./bin", true},
             {unpacked / "bin", true},
             {unpacked / "bin" / "", true},
             // A bin folder whose share/ lacks the program's data, or a build folder, is portable.
             {bare, false},
             {folder.Path() / "build" / "app", false},
             {"/usr/local/bin", false},
             {"/usr/bin/search-collector.d", false},
         }) {
        // Names the folder in any failure report, since every case runs inside one test.
        SCOPED_TRACE(c.ExecutableFolder);
        EXPECT_EQ(IsInstalledLayout(c.ExecutableFolder, kLayout), c.Installed);
    }
}

// A build folder under a home directory is no install, so the XDG values given are ignored and
// both folders are the executable's own folder.
TEST(FileLocations, PortableFilesStayBesideTheExecutableWhateverTheEnvironment) {
    const fs::path build = "/home/user/search-collector/build/app";
    const FileLocations locations =
        LocateFiles(build, UserEnvironment{"/home/user", "/home/user/cfg", "/home/user/data"}, kLayout);
    EXPECT_FALSE(locations.Installed);
    EXPECT_EQ(locations.SettingsFolder, build);
    EXPECT_EQ(locations.DataFolder, build);
    // A portable run names no installed library.
    EXPECT_FALSE(locations.InstalledLibrary);
}

// For /usr/bin each folder is an XDG base plus search-collector. With an absolute base of /cfg the
// settings go to /cfg/search-collector; unset, empty or relative, the base falls back to the home
// folder's .config for settings and .local/share for data.
TEST(FileLocations, AnInstalledProgramKeepsItsFilesInTheUsersXdgFolders) {
    struct Case {
        const char* What;
        UserEnvironment Environment;
        fs::path Settings;
        fs::path Data;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"unset",
              {"/home/u", "", ""},
              "/home/u/.config/search-collector",
              "/home/u/.local/share/search-collector"},
             {"absolute",
              {"/home/u", "/cfg", "/var/data"},
              "/cfg/search-collector",
              "/var/data/search-collector"},
             {"relative, which the rules say to ignore",
              {"/home/u", "cfg", "./data"},
              "/home/u/.config/search-collector",
              "/home/u/.local/share/search-collector"},
         }) {
        SCOPED_TRACE(c.What);
        const FileLocations locations = LocateFiles("/usr/bin", c.Environment, kLayout);
        EXPECT_TRUE(locations.Installed);
        EXPECT_EQ(locations.SettingsFolder, c.Settings);
        EXPECT_EQ(locations.DataFolder, c.Data);
        // The library path does not depend on the environment: it is /usr joined with
        // kLayout.LibraryFolder and Skin.dll.
        EXPECT_EQ(locations.InstalledLibrary,
                  fs::path("/usr/lib/x86_64-linux-gnu/search-collector/Skin.dll"));
    }
}

// Here the library path is taken under the unpacked prefix rather than /usr, so an unpacked
// package points at its own copy.
TEST(FileLocations, AnUnpackedPackageFindsItsLibraryBesideItself) {
    testsupport::ScratchFolder folder{"file-locations"};
    const fs::path unpacked = folder.Path() / "usr";
    fs::create_directories(unpacked / "bin");
    fs::create_directories(unpacked / "share" / "applications");
    std::ofstream(unpacked / kLayout.DesktopEntry) << "[Desktop Entry]\n";
    const FileLocations locations =
        LocateFiles(unpacked / "bin", UserEnvironment{"/home/u", "", ""}, kLayout);
    EXPECT_TRUE(locations.Installed);
    EXPECT_EQ(locations.InstalledLibrary, unpacked / kLayout.LibraryFolder / "Skin.dll");
}

}  // namespace
}  // namespace app
