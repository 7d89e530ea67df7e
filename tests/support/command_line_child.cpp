// The command line in a process of its own, for tests that run several at once or kill one: it
// reaches the test's loopback search service through the connection rules it is given.
//
//   command_line_child FOLDER RULE... -- ARGUMENT...
//
// FOLDER stands for the program's folder; each RULE is a libcurl CONNECT_TO rule. Waits take no
// time, as in the in-process tests. Exits with the command line's exit status.
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "platform/http_connect_to.h"
#include "tests/support/fake_stop_request.h"

int main(int argc, char* argv[]) {
    const std::vector<std::string> words(argv + 1, argv + argc);
    if (words.empty()) {
        std::cerr << "usage: command_line_child FOLDER RULE... -- ARGUMENT...\n";
        return 64;
    }
    std::vector<std::string> rules;
    std::size_t i = 1;
    for (; i < words.size() && words[i] != "--"; ++i) {
        rules.push_back(words[i]);
    }
    const std::vector<std::string> arguments(
        words.begin() + static_cast<std::ptrdiff_t>(std::min(i + 1, words.size())), words.end());
    const platform::http::testing::ScopedConnectTo routing(rules);
    testsupport::FakeStopRequest stop;
    const app::CommandLineContext context{std::cout, std::cerr, words[0], stop};
    return app::RunCommandLine(arguments, context);
}
