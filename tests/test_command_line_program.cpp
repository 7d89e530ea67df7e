// The built program run as a child process, where nothing reaches beyond this machine: --help and
// bad arguments, and a run with no display and no usable Qt platform, which a termination request
// pending from the start ends before its search.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <string>
#include <vector>

#include "app/command_line_options.h"
#include "search/result_csv.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scratch_folder.h"

extern char** environ;

namespace app {
namespace {

namespace fs = std::filesystem;

struct Finished {
    int ExitCode = -1;  // -1 when a signal ended it
    std::string Out;
    std::string Err;
};

// This environment without a display, with `extra` added.
std::vector<std::string> EnvironmentWithoutDisplay(const std::vector<std::string>& extra) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        if (!text.starts_with("DISPLAY=") && !text.starts_with("WAYLAND_DISPLAY=") &&
            !text.starts_with("QT_QPA_PLATFORM=")) {
            environment.push_back(text);
        }
    }
    environment.insert(environment.end(), extra.begin(), extra.end());
    return environment;
}

class CommandLineProgram : public ::testing::Test {
protected:
    // Runs the program with `arguments` in `environment`, standard output and error into files; with
    // `terminationPending` a SIGTERM waits, held back, for the program when it starts; with
    // `outToClosedPipe` standard output is a pipe that nobody reads any more, and SIGPIPE acts as
    // it does by default.
    Finished RunProgram(const std::vector<std::string>& arguments,
                        const std::vector<std::string>& environment, bool terminationPending = false,
                        bool outToClosedPipe = false) {
        const fs::path outFile = folder_.Path() / "stdout";
        const fs::path errFile = folder_.Path() / "stderr";
        std::vector<std::string> argumentTexts = {SEARCH_COLLECTOR_EXECUTABLE};
        argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& text : argumentTexts) {
            argv.push_back(text.data());
        }
        argv.push_back(nullptr);
        std::vector<std::string> environmentTexts = environment;
        std::vector<char*> envp;
        for (std::string& text : environmentTexts) {
            envp.push_back(text.data());
        }
        envp.push_back(nullptr);

        int pipeEnds[2] = {-1, -1};
        if (outToClosedPipe && ::pipe(pipeEnds) != 0) {
            ADD_FAILURE() << "no pipe";
            return {};
        }
        const pid_t child = ::fork();
        if (child == 0) {
            if (outToClosedPipe) {
                ::close(pipeEnds[0]);
                ::signal(SIGPIPE, SIG_DFL);
            }
            const int out =
                outToClosedPipe ? pipeEnds[1] : ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (out < 0 || err < 0 || ::dup2(out, STDOUT_FILENO) < 0 || ::dup2(err, STDERR_FILENO) < 0 ||
                ::chdir(folder_.Path().c_str()) != 0) {
                ::_exit(126);
            }
            if (terminationPending) {
                sigset_t termination;
                sigemptyset(&termination);
                sigaddset(&termination, SIGTERM);
                // Held back and pending; both survive the exec.
                sigprocmask(SIG_BLOCK, &termination, nullptr);
                ::raise(SIGTERM);
            }
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        if (outToClosedPipe) {
            ::close(pipeEnds[0]);
            ::close(pipeEnds[1]);
        }
        Finished finished;
        int status = 0;
        if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) {
            finished.ExitCode = WEXITSTATUS(status);
        }
        finished.Out = testsupport::FileBytes(outFile);
        finished.Err = testsupport::FileBytes(errFile);
        return finished;
    }

    testsupport::ScratchFolder folder_{"command-line-program"};
};

TEST_F(CommandLineProgram, HelpPrintsTheUsage) {
    const Finished finished = RunProgram({"--help"}, EnvironmentWithoutDisplay({}));
    EXPECT_EQ(finished.ExitCode, 0);
    EXPECT_EQ(finished.Out, UsageText());
    EXPECT_EQ(finished.Err, "");
}

TEST_F(CommandLineProgram, BadArgumentsEndWithTwoAndTheUsage) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--keyword"}, std::vector<std::string>{"--keyword", "k", "--bogus"},
          std::vector<std::string>{"-platform", "offscreen"}}) {
        SCOPED_TRACE(arguments.front());
        const Finished finished = RunProgram(arguments, EnvironmentWithoutDisplay({}));
        EXPECT_EQ(finished.ExitCode, 2);
        EXPECT_EQ(finished.Out, "");
        EXPECT_TRUE(finished.Err.starts_with("search-collector: ")) << finished.Err;
        EXPECT_TRUE(finished.Err.ends_with(ShortUsageText())) << finished.Err;
    }
}

// The termination request waiting from the start keeps the search from starting, so nothing leaves
// this machine; the arguments are read, the rows (none) written and the status is 128 + SIGTERM. The
// window could not start in these environments at all.
// `search-collector ... | head` with head gone: the write of the rows fails as any failed write does,
// with a message and status 1 (which wins over the stop's 143), instead of a death by SIGPIPE.
TEST_F(CommandLineProgram, AClosedStandardOutputIsAFailedWrite) {
    const Finished finished = RunProgram({"--keyword", "kw"}, EnvironmentWithoutDisplay({}), true, true);
    EXPECT_EQ(finished.ExitCode, 1);
    EXPECT_EQ(finished.Err, "search-collector: cannot write the rows to standard output\n");
}

TEST_F(CommandLineProgram, ARunNeedsNoDisplay) {
    // config.ini beside the program, which a run without --settings leaves as it finds it.
    const fs::path settings = fs::path(SEARCH_COLLECTOR_EXECUTABLE).parent_path() / "config.ini";
    const bool settingsThere = fs::exists(settings);
    const std::string settingsBefore = testsupport::FileBytes(settings);
    for (const std::vector<std::string>& platform :
         {std::vector<std::string>{}, std::vector<std::string>{"QT_QPA_PLATFORM=invalid"},
          std::vector<std::string>{"QT_QPA_PLATFORM=xcb"}}) {
        SCOPED_TRACE(platform.empty() ? "no platform named" : platform.front());
        const Finished finished = RunProgram({"--keyword", "kw", "--output", "rows.csv"},
                                             EnvironmentWithoutDisplay(platform), true);
        EXPECT_EQ(finished.ExitCode, 128 + SIGTERM) << finished.Err;
        EXPECT_EQ(finished.Err, "");
        EXPECT_EQ(testsupport::FileBytes(folder_.Path() / "rows.csv"), search::ResultCsv().Bytes());
        EXPECT_EQ(fs::exists(settings), settingsThere);
        EXPECT_EQ(testsupport::FileBytes(settings), settingsBefore);
    }
}

}  // namespace
}  // namespace app
