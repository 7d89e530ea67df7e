// The program's entry. Without arguments: the GUI runtime, the main window and its start-up, the
// event loop, and the clean-up when the user closes the window. With arguments:
// the same search from the command line, without a window or a display.
#include <QApplication>
#include <QCoreApplication>
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/startup.h"
#include "platform/broken_pipe.h"
#include "platform/com.h"
#include "ui/main_window.h"

namespace {

int RunWindow(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // The GUI thread's initialisation lasts for the process; the program's own pairs nest in it.
    const platform::com::Scope guiThread;

    // Matches the installed menu entry, so that desktops show its name and icon for the window.
    QApplication::setDesktopFileName(QStringLiteral(SEARCH_COLLECTOR_APP_ID));
    const app::FileLocations locations = app::ProgramFileLocations();
    ui::MainWindow window(locations.SettingsFolder);
    app::ConnectCanBeClosedHandler(window, locations);
    if (app::RunCreatedHandler(window, locations, app::ShowErrorReport) != app::StartupResult::Ready) {
        return 1;
    }
    window.show();
    QApplication::exec();
    return 0;
}

// No GUI runtime: the core application object alone, for the program's folder, needs no display.
int RunWithoutWindow(int argc, char* argv[]) {
    // Before anything else, so every thread started later holds the stop signals back too.
    app::SignalStopRequest stop;
    // `... | head` that stops reading makes the write of the rows fail with status 1 and a message.
    const platform::stop::BrokenPipeAsFailedWrite brokenPipe;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    QCoreApplication core(argc, argv);
    const platform::com::Scope mainThread;
    const app::CommandLineContext context{std::cout, std::cerr, app::ProgramFileLocations().SettingsFolder,
                                          stop};
    return app::RunCommandLine(arguments, context);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc > 1) {
        return RunWithoutWindow(argc, argv);
    }
    return RunWindow(argc, argv);
}
