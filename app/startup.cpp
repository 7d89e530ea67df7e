// Start-up and shut-down around the main window.
#include "app/startup.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <string>
#include <string_view>
#include <system_error>

#include "app/embedded_files.h"
#include "platform/checked_library.h"
#include "platform/leftover_files.h"
#include "platform/private_folder.h"
#include "search/settings_file.h"
#include "ui/program_text.h"
#include "ui/tip_index.h"

namespace app {

using search::LoadSettings;
using search::RemoveSettingsLeftovers;

namespace {

constexpr char kLibraryName[] = "Skin.dll";
constexpr char kSkinFileName[] = "normal.skin";
constexpr char kAttachFunction[] = "SkinH_AttachEx";
// An embedded file is written under its name, this marker and the process id, then renamed.
constexpr char kPartialMarker[] = ".part";

using SkinAttach = int (*)(const char* skinPath, const char* password);

QString PathOf(const std::filesystem::path& programFolder, const char* name) {
    return QString::fromStdU16String((programFolder / name).u16string());
}

// Written whole to a file of this process beside the target and renamed over it, so a copy of the
// program that has the old library mapped keeps running on the old file. Nothing is synced to the
// disk: both files are written afresh at every start, and a sync can cost more than the rest of the
// start-up on a busy disk. Only the owner may write the file, whatever the umask: the library is
// loaded from no other kind of file.
void WriteEmbeddedFile(const std::filesystem::path& target, std::string_view bytes) {
    std::filesystem::path partial = target;
    partial += kPartialMarker + std::to_string(QCoreApplication::applicationPid());
    const QString partialPath = QString::fromStdU16String(partial.u16string());
    // A file of that name can only be left over by a process that ended long ago.
    QFile::remove(partialPath);
    QFile file(partialPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther)) {
        return;
    }
    const bool written =
        file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
    file.close();
    std::error_code error;
    if (!written || file.error() != QFileDevice::NoError) {
        std::filesystem::remove(partial, error);
        return;
    }
    std::filesystem::rename(partial, target, error);
    if (error) {
        std::filesystem::remove(partial, error);
    }
}

// Where the library would be marked hidden and nothing else, this platform has no hidden attribute:
// what remains is that the file is no longer read-only, so the next start can replace it. A link is
// left as it is: its target is not the program's file.
void ClearReadOnly(const QString& path) {
    if (QFileInfo(path).isSymLink()) {
        return;
    }
    const QFile::Permissions permissions = QFile::permissions(path);
    if (permissions != QFile::Permissions()) {
        QFile::setPermissions(path, permissions | QFile::WriteOwner | QFile::WriteUser);
    }
}

// Why a file under the library's name was not taken, for the error report.
QString RefusalText(const platform::library::CheckedLibrary& library) {
    using platform::library::Refusal;
    switch (library.Why()) {
        case Refusal::None:
            return QStringLiteral("库中没有该函数。");
        case Refusal::Missing:
            return QStringLiteral("找不到该文件。");
        case Refusal::NotARegularFile:
            return QStringLiteral("该名称不是普通文件。");
        case Refusal::ForeignOwner:
            return QStringLiteral("该文件属于其他用户。");
        case Refusal::WritableByOthers:
            return QStringLiteral("其他用户可以修改该文件。");
        case Refusal::DifferentBytes:
            return QStringLiteral("该文件不是程序自带的库。");
        case Refusal::NotLoadable:
            return QString::fromLocal8Bit(library.LoaderMessage());
    }
    return {};
}

// Loads the library from its full path, but only when the file there is the embedded library itself
// (a file of that name that the program's own write could not replace may be anyone's), and calls
// its attach function; the library stays loaded until the process ends.
bool AttachSkin(const std::filesystem::path& libraryFile, const QString& skinPath,
                const ErrorReport& report) {
    const auto library = platform::library::CheckedLibrary::Load(libraryFile, EmbeddedSkinLibrary());
    auto attach = reinterpret_cast<SkinAttach>(library.Resolve(kAttachFunction));
    if (attach == nullptr) {
        report(QStringLiteral("无法调用库 %1 中的函数 %2。\n\n%3")
                   .arg(QString::fromStdU16String(libraryFile.u16string()),
                        QString::fromLatin1(kAttachFunction), RefusalText(library)));
        return false;
    }
    attach(QFile::encodeName(skinPath).constData(), "");
    return true;
}

// Partly written files of earlier starts and saves whose process was killed on the way.
void RemoveLeftovers(const FileLocations& locations) {
    const std::string libraryPart = std::string(kLibraryName) + kPartialMarker;
    const std::string skinPart = std::string(kSkinFileName) + kPartialMarker;
    platform::leftovers::RemoveLeftovers(locations.DataFolder, {libraryPart, skinPart});
    RemoveSettingsLeftovers(locations.SettingsFolder);
}

// The files of a program run from anywhere but an install: all beside it.
FileLocations PortableLocations(const std::filesystem::path& programFolder) {
    return FileLocations{false, programFolder, programFolder, std::nullopt};
}

// The user's folders of an installed program, made on its first start. A failure shows later, as a
// settings file that cannot be saved.
void CreateUserFolders(const FileLocations& locations) {
    if (locations.Installed) {
        platform::files::CreatePrivateFolder(locations.SettingsFolder);
        platform::files::CreatePrivateFolder(locations.DataFolder);
    }
}

}  // namespace

void ShowErrorReport(const QString& text) {
    QMessageBox::critical(nullptr, QStringLiteral("拾穗集搜索采集器"), text);
}

std::filesystem::path ProgramFolder() {
    return std::filesystem::path(QCoreApplication::applicationDirPath().toStdU16String());
}

FileLocations ProgramFileLocations() {
    return LocateFiles(ProgramFolder(), UserEnvironment::OfThisProcess(), InstallLayout::OfThisBuild());
}

StartupResult RunCreatedHandler(ui::MainWindow& window, const std::filesystem::path& programFolder,
                                const ErrorReport& report) {
    return RunCreatedHandler(window, PortableLocations(programFolder), report);
}

StartupResult RunCreatedHandler(ui::MainWindow& window, const FileLocations& locations,
                                const ErrorReport& report) {
    ui::TipIndex = 1;
    CreateUserFolders(locations);
    RemoveLeftovers(locations);
    std::filesystem::path library = locations.DataFolder / kLibraryName;
    if (locations.InstalledLibrary) {
        library = *locations.InstalledLibrary;
    } else {
        WriteEmbeddedFile(library, EmbeddedSkinLibrary());
        ClearReadOnly(QString::fromStdU16String(library.u16string()));
    }
    WriteEmbeddedFile(locations.DataFolder / kSkinFileName, EmbeddedSkinFile());
    if (!AttachSkin(library, PathOf(locations.DataFolder, kSkinFileName), report)) {
        return StartupResult::SkinNotCallable;
    }
    QFile::remove(PathOf(locations.DataFolder, kSkinFileName));
    LoadSettings(window, locations.SettingsFolder);
    window.SetStatusText(ui::ToProgramText(QStringLiteral("欢迎~")));
    return StartupResult::Ready;
}

void RunCanBeClosedHandler(const std::filesystem::path& programFolder) {
    RunCanBeClosedHandler(PortableLocations(programFolder));
}

void RunCanBeClosedHandler(const FileLocations& locations) {
    if (!locations.InstalledLibrary) {
        QFile::remove(PathOf(locations.DataFolder, kLibraryName));
    }
}

void ConnectCanBeClosedHandler(ui::MainWindow& window, const std::filesystem::path& programFolder) {
    ConnectCanBeClosedHandler(window, PortableLocations(programFolder));
}

void ConnectCanBeClosedHandler(ui::MainWindow& window, const FileLocations& locations) {
    QObject::connect(&window, &ui::MainWindow::closing, &window,
                     [locations] { RunCanBeClosedHandler(locations); });
}

}  // namespace app
