// The command line in a process of its own, for tests that run several at once or kill one: it
// reaches the test's loopback search service through the connection rules it is given, and trusts
// the test's certificate authority as the test process does.
//
//   command_line_child FOLDER CA_FILE RULE... -- ARGUMENT...
//
// FOLDER stands for the program's folder; CA_FILE holds the authority's certificate (PEM); each RULE
// is a libcurl CONNECT_TO rule. Waits take no
// time, as in the in-process tests. Exits with the command line's exit status.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "platform/http_connect_to.h"
#include "platform/http_trusted_test_ca.h"
#include "tests/support/fake_stop_request.h"

int main(int argc, char* argv[]) {
    const std::vector<std::string> words(argv + 1, argv + argc);
    if (words.size() < 2) {
        std::cerr << "usage: command_line_child FOLDER CA_FILE RULE... -- ARGUMENT...\n";
        return 64;
    }
    std::ostringstream ca;
    ca << std::ifstream(words[1]).rdbuf();
    std::vector<std::string> rules;
    std::size_t i = 2;
    for (; i < words.size() && words[i] != "--"; ++i) {
        rules.push_back(words[i]);
    }
    const std::vector<std::string> arguments(
        words.begin() + static_cast<std::ptrdiff_t>(std::min(i + 1, words.size())), words.end());
    const platform::http::testing::ScopedConnectTo routing(rules);
    const platform::http::testing::ScopedTrustedTestCa trust(ca.str());
    testsupport::FakeStopRequest stop;
    const app::CommandLineContext context{std::cout, std::cerr, words[0], stop};
    return app::RunCommandLine(arguments, context);
}
