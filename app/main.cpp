// The program's entry. Without arguments: the GUI runtime, the main window with its created handler,
// the event loop, and the can-be-closed handler when the user closes the window. With arguments:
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

    const std::filesystem::path programFolder = app::ProgramFolder();
    ui::MainWindow window(programFolder);
    app::ConnectCanBeClosedHandler(window, programFolder);
    if (app::RunCreatedHandler(window, programFolder, app::ShowErrorReport) != app::StartupResult::Ready) {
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
    const app::CommandLineContext context{std::cout, std::cerr, app::ProgramFolder(), stop};
    return app::RunCommandLine(arguments, context);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc > 1) {
        return RunWithoutWindow(argc, argv);
    }
    return RunWindow(argc, argv);
}
