// The program's life around its window. When the window has been made, the program puts the
// skinning library and its skin file where it keeps its files, attaches the skin, loads the settings
// and greets the user; when the window is about to close, it removes the library file again.
#pragma once

#include <QString>
#include <filesystem>
#include <functional>

#include "app/file_locations.h"
#include "ui/main_window.h"

namespace app {

// Shows the runtime's error report when the program cannot go on. Tests hand in their own.
using ErrorReport = std::function<void(const QString& text)>;

// The report a user sees: a modal message box.
void ShowErrorReport(const QString& text);

enum class StartupResult {
    Ready,            // the window is ready for the event loop
    SkinNotCallable,  // the library or its function is missing: the program must end
};

// The folder that holds the program's executable.
std::filesystem::path ProgramFolder();

// Where this program keeps its files, from the folder of its executable and the user's environment.
FileLocations ProgramFileLocations();

// Runs once the window has been made, in this order: sets TipIndex to 1; removes the files that
// killed starts and saves left half written in `programFolder`; writes Skin.dll and normal.skin
// there; attaches the skin; deletes normal.skin; loads the settings; shows "欢迎~". Failed writes and
// deletions are ignored.
// When the file named Skin.dll is not the embedded library (another one that the write could not
// replace), cannot be loaded or lacks SkinH_AttachEx, the error report names both and nothing after
// the attach step runs.
StartupResult RunCreatedHandler(ui::MainWindow& window, const std::filesystem::path& programFolder,
                                const ErrorReport& report);

// The same for any file locations: the user's folders are made (mode 0700) when missing; leftovers
// are removed and normal.skin is written in the data folder; the library is the installed one when
// there is one, else Skin.dll written in the data folder; the settings come from the settings folder.
StartupResult RunCreatedHandler(ui::MainWindow& window, const FileLocations& locations,
                                const ErrorReport& report);

// Runs RunCanBeClosedHandler whenever `window` is about to close.
void ConnectCanBeClosedHandler(ui::MainWindow& window, const std::filesystem::path& programFolder);
void ConnectCanBeClosedHandler(ui::MainWindow& window, const FileLocations& locations);

// Runs as the window is about to close: deletes Skin.dll from `programFolder`; a failure is ignored
// and the window closes all the same.
void RunCanBeClosedHandler(const std::filesystem::path& programFolder);
// The same for any file locations: an installed library is the package's, and stays.
void RunCanBeClosedHandler(const FileLocations& locations);

}  // namespace app
