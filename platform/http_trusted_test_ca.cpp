// The test authority, shared by every thread that makes requests.
#include "platform/http_trusted_test_ca.h"

#include <mutex>

#include "platform/http_trusted_test_ca_rules.h"

namespace platform::http {

namespace {

struct Authority {
    std::mutex Mutex;
    std::string Pem;
};

Authority& TheAuthority() {
    static Authority authority;
    return authority;
}

}  // namespace

std::string CurrentTestCa() {
    Authority& authority = TheAuthority();
    std::lock_guard lock(authority.Mutex);
    return authority.Pem;
}

namespace testing {

void TrustTestCa(std::string pem) {
    Authority& authority = TheAuthority();
    std::lock_guard lock(authority.Mutex);
    authority.Pem = std::move(pem);
}

}  // namespace testing

}  // namespace platform::http
