// The tests' fake search service as a program of its own, for checks of a built program that has no
// test hooks: it listens on 127.0.0.1 ports 80 (http) and 443 (https, a certificate of the test
// authority), where the caller's /etc/hosts sends www.baidu.com and wappass.baidu.com, and the caller
// puts the authority in the trust store that program reads.
//
//   fake_service_program CA_FILE RECORD_FILE
//
// Writes the authority's certificate (PEM) to CA_FILE and prints "ready" once it listens. On SIGTERM
// or SIGINT it writes the requests it got to RECORD_FILE, one a line in the order they came, with
// tabs between scheme, method, target and Cookie header, and ends with status 0; status 1 when it
// cannot start or cannot write the record.
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/own_files.h"
#include "platform/stop_signals.h"
#include "tests/support/fake_search_service.h"
#include "tests/support/test_certificates.h"

namespace {

constexpr int kHttpPort = 80;
constexpr int kHttpsPort = 443;

std::string RecordText(const std::vector<testsupport::ServiceRequest>& requests) {
    std::string text;
    for (const testsupport::ServiceRequest& received : requests) {
        text += received.Scheme + '\t' + received.Request.Method + '\t' + received.Request.Target + '\t' +
                received.Request.Header("Cookie") + '\n';
    }
    return text;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::cerr << "usage: fake_service_program CA_FILE RECORD_FILE\n";
        return 64;
    }
    const std::filesystem::path caFile = argv[1];
    const std::filesystem::path recordFile = argv[2];
    // Before the servers' threads start, so that they hold the signals back too.
    platform::stop::StopSignals signals;

    const std::string caPem = testsupport::TestCaPem();
    if (caPem.empty()) {
        std::cerr << "fake_service_program: cannot make the test authority\n";
        return 1;
    }
    if (const std::error_code error = platform::files::ReplaceFile(caFile, caPem)) {
        std::cerr << "fake_service_program: cannot write " << caFile << ": " << error.message() << '\n';
        return 1;
    }
    testsupport::FakeSearchService service({.Http = kHttpPort, .Https = kHttpsPort});
    if (service.Port() != kHttpPort || service.TlsPort() != kHttpsPort) {
        std::cerr << "fake_service_program: cannot listen on 127.0.0.1 ports 80 and 443\n";
        return 1;
    }
    std::cout << "ready" << std::endl;

    while (signals.Received() == 0) {
        signals.Wait(60'000);
    }
    if (const std::error_code error =
            platform::files::ReplaceFile(recordFile, RecordText(service.ServiceRequests()))) {
        std::cerr << "fake_service_program: cannot write " << recordFile << ": " << error.message() << '\n';
        return 1;
    }
    return 0;
}
