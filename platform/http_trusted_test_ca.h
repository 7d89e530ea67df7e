// Test-only trust: a certificate authority whose certificates requests that verify the server take as
// valid, beside the system's trust store. Tests sign their loopback servers' certificates with it, so
// the program's own verification runs against them unchanged. Nothing a user can set reaches it;
// only test and benchmark code calls it.
#pragma once

#include <string>

namespace platform::http::testing {

// The authority's certificate in PEM form; an empty text trusts no more than the system does.
void TrustTestCa(std::string pem);

// The authority for the lifetime of the scope.
class ScopedTrustedTestCa {
public:
    explicit ScopedTrustedTestCa(std::string pem) { TrustTestCa(std::move(pem)); }
    ~ScopedTrustedTestCa() { TrustTestCa({}); }
    ScopedTrustedTestCa(const ScopedTrustedTestCa&) = delete;
    ScopedTrustedTestCa& operator=(const ScopedTrustedTestCa&) = delete;
};

}  // namespace platform::http::testing
