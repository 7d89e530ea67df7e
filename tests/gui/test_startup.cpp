// Start-up and shut-down in a temporary program folder: the files written, attached and deleted,
// the settings loaded, the welcome text, TipIndex; the error report and early end when the skinning
// library cannot be called; and a copy of the real program started in a folder of its own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "app/embedded_files.h"
#include "app/file_locations.h"
#include "app/startup.h"
#include "tests/support/local_users.h"
#include "ui/tip_index.h"

namespace app {

using search::Control;
using search::DateTime;

namespace {

namespace fs = std::filesystem;

class Startup : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        ui::TipIndex = 0;
    }

    QString PathOf(const char* name) const { return folder_.filePath(QString::fromUtf8(name)); }
    fs::path Folder() const { return fs::path(folder_.path().toStdU16String()); }

    void WriteFile(const char* name, const std::string& bytes) const {
        std::ofstream(Folder() / name, std::ios::binary) << bytes;
    }

    StartupResult Start() {
        ConnectCanBeClosedHandler(window_, Folder());
        return RunCreatedHandler(window_, Folder(),
                                 [this](const QString& text) { reports_.push_back(text); });
    }

    QTemporaryDir folder_;
    ui::MainWindow window_{fs::path(folder_.path().toStdU16String())};
    std::vector<QString> reports_;
};

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(Startup, FirstStartLeavesTheLibraryAloneBesideTheProgramAndGreets) {
    ASSERT_EQ(Start(), StartupResult::Ready);
    EXPECT_TRUE(reports_.empty());
    EXPECT_EQ(ui::TipIndex, 1);
    EXPECT_EQ(ReadAll(PathOf("Skin.dll")),
              QByteArray(EmbeddedSkinLibrary().data(), static_cast<qsizetype>(EmbeddedSkinLibrary().size())));
    EXPECT_TRUE(QFile::permissions(PathOf("Skin.dll")).testFlag(QFile::WriteOwner));
    EXPECT_FALSE(QFile::exists(PathOf("normal.skin")));
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Skin.dll"})
        << "no temporary file is left behind";
    EXPECT_EQ(window_.StatusText(), "\xbb\xb6\xd3\xad~");
    // The skin is the program's own style sheet, attached to the running application.
    EXPECT_EQ(qApp->styleSheet().toUtf8(),
              QByteArray(EmbeddedSkinFile().data(), static_cast<qsizetype>(EmbeddedSkinFile().size())));
}

TEST_F(Startup, ClosingTheWindowDeletesTheLibrary) {
    ASSERT_EQ(Start(), StartupResult::Ready);
    window_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    window_.close();
    EXPECT_FALSE(QFile::exists(PathOf("Skin.dll")));
    EXPECT_TRUE(window_.WindowClosed());
}

TEST_F(Startup, StoredSettingsReachTheControls) {
    // "广告" in program text.
    WriteFile("config.ini",
              "[system]\r\npingbi=\xb9\xe3\xb8\xe6\r\nclean=false\r\n"
              "[date]\r\n1=true\r\n2=false\r\n3=false\r\n4=false\r\n5=true\r\n6=false\r\n"
              "from=2024\xc4\xea"
              "3\xd4\xc2"
              "5\xc8\xd5\r\n");
    ASSERT_EQ(Start(), StartupResult::Ready);
    EXPECT_EQ(window_.Text(Control::编辑框3), "\xb9\xe3\xb8\xe6");
    EXPECT_FALSE(window_.IsSelected(Control::选择框1));
    // Several time options may be selected at once after loading.
    EXPECT_TRUE(window_.IsSelected(Control::单选框1));
    EXPECT_TRUE(window_.IsSelected(Control::单选框5));
    EXPECT_FALSE(window_.IsSelected(Control::单选框6));
    EXPECT_EQ(window_.DateValue(Control::日期框_起始), (DateTime{2024, 3, 5, 0, 0, 0}));
    EXPECT_EQ(ui::TipIndex, 1) << "whatever the settings are";
}

TEST_F(Startup, AnOldSkinFileIsReplacedUsedAndDeleted) {
    WriteFile("normal.skin", "QWidget { color: red; }");
    ASSERT_EQ(Start(), StartupResult::Ready);
    EXPECT_FALSE(QFile::exists(PathOf("normal.skin")));
    EXPECT_FALSE(qApp->styleSheet().contains("color: red"));
}

TEST_F(Startup, AReadOnlyLibraryLeftByAnEarlierRunIsReplacedAndMadeWritable) {
    WriteFile("Skin.dll", "left over");
    QFile::setPermissions(PathOf("Skin.dll"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    ASSERT_EQ(Start(), StartupResult::Ready);
    EXPECT_EQ(ReadAll(PathOf("Skin.dll")).size(), static_cast<qsizetype>(EmbeddedSkinLibrary().size()));
    EXPECT_TRUE(QFile::permissions(PathOf("Skin.dll")).testFlag(QFile::WriteOwner));
}

// A second link to the old file stands for another running copy that has it mapped: that copy's
// file keeps its bytes, and only the name points at the new library.
TEST_F(Startup, TheLibraryIsReplacedByNameWithoutTouchingTheOldFile) {
    WriteFile("Skin.dll", "old library");
    fs::create_hard_link(Folder() / "Skin.dll", Folder() / "held");
    ASSERT_EQ(Start(), StartupResult::Ready);
    EXPECT_EQ(ReadAll(PathOf("held")), QByteArray("old library"));
    EXPECT_EQ(ReadAll(PathOf("Skin.dll")).size(), static_cast<qsizetype>(EmbeddedSkinLibrary().size()));
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"held", "Skin.dll"}))
        << "no partly written file is left behind";
}

TEST_F(Startup, AFailedWriteLeavesNoPartlyWrittenFileBehind) {
    ASSERT_TRUE(QDir(folder_.path()).mkdir("Skin.dll"));
    ASSERT_TRUE(QDir(folder_.path()).mkdir("normal.skin"));
    EXPECT_EQ(Start(), StartupResult::SkinNotCallable);
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

TEST_F(Startup, ALibraryThatCannotBeWrittenOrLoadedEndsTheProgramBeforeTheSettings) {
    // A folder where the library should go: the write fails and nothing loadable is there.
    ASSERT_TRUE(QDir(folder_.path()).mkdir("Skin.dll"));
    WriteFile("config.ini", "[system]\r\npingbi=changed\r\n");
    EXPECT_EQ(Start(), StartupResult::SkinNotCallable);
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_TRUE(reports_[0].contains("Skin.dll"));
    EXPECT_TRUE(reports_[0].contains("SkinH_AttachEx"));
    EXPECT_EQ(window_.Text(Control::编辑框3), "\xc0\xac\xbb\xf8|\xd0\xe9\xbc\xd9|\xbc\xd9\xc3\xb0")
        << "settings are not loaded";
    EXPECT_EQ(window_.StatusText(), "");
    EXPECT_EQ(ui::TipIndex, 1);
}

// Another user's Skin.dll in a folder others may write to, where the program's own write cannot
// replace it (here a folder stands in the way of the partly written file): it is never loaded.
TEST_F(Startup, ALibraryThatIsNotTheEmbeddedOneIsNeverLoaded) {
    const std::string embedded(EmbeddedSkinLibrary());
    const fs::path elsewhere = Folder() / "elsewhere";
    fs::create_directory(elsewhere);
    std::ofstream(elsewhere / "Skin.dll", std::ios::binary) << embedded;
    struct Case {
        const char* what;
        std::function<void()> plant;
        bool needsRoot;
    } cases[] = {
        // Still a library that would load and attach.
        {"a library with one byte more", [&] { WriteFile("Skin.dll", embedded + "x"); }, false},
        {"a link to the embedded bytes",
         [&] { fs::create_symlink(elsewhere / "Skin.dll", Folder() / "Skin.dll"); }, false},
        {"the embedded bytes in another user's file",
         [&] {
             WriteFile("Skin.dll", embedded);
             fs::permissions(Folder() / "Skin.dll", fs::perms::owner_read | fs::perms::owner_write |
                                                        fs::perms::group_read | fs::perms::others_read);
             testsupport::GiveToAnotherUser(Folder() / "Skin.dll");
         },
         true},
    };
    const QString partial = PathOf("Skin.dll.part") + QString::number(QCoreApplication::applicationPid());
    ASSERT_TRUE(QDir().mkdir(partial));
    WriteFile("config.ini", "[system]\r\npingbi=changed\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && !testsupport::CanGiveFilesAway()) {
            continue;
        }
        fs::remove(Folder() / "Skin.dll");
        c.plant();
        const std::string planted = ReadAll(PathOf("Skin.dll")).toStdString();
        reports_.clear();
        EXPECT_EQ(Start(), StartupResult::SkinNotCallable);
        ASSERT_EQ(reports_.size(), 1u);
        EXPECT_TRUE(reports_[0].contains("Skin.dll"));
        EXPECT_TRUE(reports_[0].contains("SkinH_AttachEx"));
        EXPECT_EQ(ReadAll(PathOf("Skin.dll")).toStdString(), planted) << "the planted file stays as it was";
        EXPECT_FALSE(testsupport::MapsFileFrom(Folder())) << "nothing from the folder is loaded";
        EXPECT_EQ(window_.Text(Control::编辑框3), "\xc0\xac\xbb\xf8|\xd0\xe9\xbc\xd9|\xbc\xd9\xc3\xb0")
            << "settings are not loaded";
    }
}

// A user whose files are group-writable by default still gets a library the start-up will take.
TEST_F(Startup, TheLibraryIsWrittenForItsOwnerAloneWhateverTheUmask) {
    const mode_t former = ::umask(0);
    EXPECT_EQ(Start(), StartupResult::Ready);
    ::umask(former);
    EXPECT_TRUE(reports_.empty());
    const QFile::Permissions permissions = QFile::permissions(PathOf("Skin.dll"));
    EXPECT_FALSE(permissions.testFlag(QFile::WriteGroup));
    EXPECT_FALSE(permissions.testFlag(QFile::WriteOther));
}

TEST_F(Startup, FilesLeftHalfWrittenByEndedProcessesAreRemoved) {
    const std::string ended = std::to_string(testsupport::EndedProcessId());
    // Process 1 runs as long as the system does.
    const std::vector<std::string> names = {"Skin.dll.part" + ended, "normal.skin.part" + ended,
                                            "config.ini.tmp-" + ended + "-0", "Skin.dll.part1",
                                            "config.ini.tmp-1-0"};
    for (const std::string& name : names) {
        WriteFile(name.c_str(), "half written");
    }
    ASSERT_EQ(Start(), StartupResult::Ready);
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"Skin.dll", "Skin.dll.part1", "config.ini.tmp-1-0"}));
}

// The real program, copied into a folder that holds nothing else.
TEST_F(Startup, TheCopiedProgramWritesItsLibraryAndDropsTheSkinFile) {
    const QString program = PathOf("search-collector");
    ASSERT_TRUE(QFile::copy(SEARCH_COLLECTOR_EXECUTABLE, program));
    // A skin file already there goes only once the skin is attached, so its absence marks the end
    // of start-up.
    WriteFile("normal.skin", "QWidget { color: red; }");
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, {});
    ASSERT_TRUE(process.waitForStarted(30000));

    const bool settled = QTest::qWaitFor(
        [&] {
            return QFile::exists(PathOf("Skin.dll")) && !QFile::exists(PathOf("normal.skin")) &&
                   ReadAll(PathOf("Skin.dll")).size() == static_cast<qsizetype>(EmbeddedSkinLibrary().size());
        },
        60000);
    EXPECT_TRUE(settled);
    EXPECT_EQ(process.state(), QProcess::Running) << "the program keeps running with its window";
    process.kill();
    process.waitForFinished(30000);
}

// An installed program: the package's library loaded where it lies, the skin file written and dropped
// in the user's data folder, the settings read from the user's configuration folder, both folders
// made for the user alone, and nothing written beside the executable or deleted from the install.
class InstalledStartup : public Startup {
protected:
    void SetUp() override {
        Startup::SetUp();
        const InstallLayout layout = InstallLayout::OfThisBuild();
        locations_.Installed = true;
        locations_.SettingsFolder = Folder() / "home" / ".config" / "search-collector";
        locations_.DataFolder = Folder() / "home" / ".local" / "share" / "search-collector";
        locations_.InstalledLibrary = Folder() / "usr" / layout.LibraryFolder / "Skin.dll";
        fs::create_directories(locations_.InstalledLibrary->parent_path());
        std::ofstream(*locations_.InstalledLibrary, std::ios::binary) << EmbeddedSkinLibrary();
        fs::permissions(*locations_.InstalledLibrary, fs::perms(0644));
    }

    StartupResult StartInstalled() {
        ConnectCanBeClosedHandler(window_, locations_);
        return RunCreatedHandler(window_, locations_,
                                 [this](const QString& text) { reports_.push_back(text); });
    }

    static unsigned ModeOf(const fs::path& path) {
        return static_cast<unsigned>(fs::status(path).permissions()) & 07777;
    }

    FileLocations locations_;
};

TEST_F(InstalledStartup, TheUsersFoldersAreMadeAndTheInstalledLibraryIsTaken) {
    ASSERT_EQ(StartInstalled(), StartupResult::Ready);
    EXPECT_TRUE(reports_.empty());
    EXPECT_EQ(qApp->styleSheet().toUtf8(),
              QByteArray(EmbeddedSkinFile().data(), static_cast<qsizetype>(EmbeddedSkinFile().size())));
    EXPECT_TRUE(testsupport::MapsFileFrom(locations_.InstalledLibrary->parent_path()));
    for (const fs::path& folder : {locations_.SettingsFolder, locations_.DataFolder}) {
        EXPECT_EQ(ModeOf(folder), 0700u) << folder;
    }
    EXPECT_TRUE(fs::is_empty(locations_.DataFolder)) << "the skin file is dropped, no library written";
    EXPECT_EQ(window_.StatusText(), "\xbb\xb6\xd3\xad~");

    window_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    window_.close();
    EXPECT_TRUE(fs::exists(*locations_.InstalledLibrary)) << "the package's library stays";
}

TEST_F(InstalledStartup, SettingsComeFromTheUsersConfigurationFolder) {
    fs::create_directories(locations_.SettingsFolder);
    // "广告" in program text.
    std::ofstream(locations_.SettingsFolder / "config.ini") << "[system]\r\npingbi=\xb9\xe3\xb8\xe6\r\n";
    WriteFile("config.ini", "[system]\r\npingbi=x\r\n");
    ASSERT_EQ(StartInstalled(), StartupResult::Ready);
    EXPECT_EQ(window_.Text(Control::编辑框3), "\xb9\xe3\xb8\xe6");
}

TEST_F(InstalledStartup, AConfigInTheUsersFolderLinkedToAnotherUsersFileIsLeftAlone) {
    if (!testsupport::CanGiveFilesAway()) {
        GTEST_SKIP() << "only root can plant another user's link";
    }
    fs::create_directories(locations_.SettingsFolder);
    const fs::path planted = Folder() / "planted.ini";
    const std::string plantedBytes = "[system]\r\npingbi=\xb9\xe3\xb8\xe6\r\n";
    std::ofstream(planted) << plantedBytes;
    fs::create_symlink(planted, locations_.SettingsFolder / "config.ini");
    ASSERT_TRUE(testsupport::GiveToAnotherUser(locations_.SettingsFolder / "config.ini"));
    ASSERT_EQ(StartInstalled(), StartupResult::Ready);
    EXPECT_NE(window_.Text(Control::编辑框3), "\xb9\xe3\xb8\xe6");
    std::ifstream in(planted, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), plantedBytes);
}

// The real program laid out as the package installs it, unpacked in a folder of its own.
TEST_F(InstalledStartup, TheUnpackedProgramWritesNothingBesideItself) {
    const InstallLayout layout = InstallLayout::OfThisBuild();
    const fs::path prefix = Folder() / "usr";
    fs::create_directories(prefix / "bin");
    fs::create_directories((prefix / layout.DesktopEntry).parent_path());
    std::ofstream(prefix / layout.DesktopEntry) << "[Desktop Entry]\n";
    const QString program = QString::fromStdU16String((prefix / "bin" / "search-collector").u16string());
    ASSERT_TRUE(QFile::copy(SEARCH_COLLECTOR_EXECUTABLE, program));
    // A skin file already there goes only once the skin is attached, so its absence marks the end of
    // start-up.
    fs::create_directories(locations_.DataFolder);
    std::ofstream(locations_.DataFolder / "normal.skin") << "QWidget { color: red; }";

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("HOME", QString::fromStdU16String((Folder() / "home").u16string()));
    environment.remove("XDG_CONFIG_HOME");
    environment.remove("XDG_DATA_HOME");
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, {});
    ASSERT_TRUE(process.waitForStarted(30000));
    const bool settled = QTest::qWaitFor(
        [&] {
            return fs::exists(locations_.SettingsFolder) &&
                   !fs::exists(locations_.DataFolder / "normal.skin");
        },
        60000);
    EXPECT_TRUE(settled);
    EXPECT_EQ(process.state(), QProcess::Running) << "the program keeps running with its window";
    process.kill();
    process.waitForFinished(30000);
    EXPECT_EQ(ModeOf(locations_.SettingsFolder), 0700u);
    EXPECT_EQ(
        QDir(QString::fromStdU16String((prefix / "bin").u16string())).entryList(QDir::Files | QDir::Hidden),
        QStringList{"search-collector"});
}

}  // namespace

}  // namespace app
