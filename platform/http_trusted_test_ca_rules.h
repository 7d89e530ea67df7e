// The test authority in force, as every handle of the HTTP layer reads it when it starts a transfer.
// Set only through platform/http_trusted_test_ca.h.
#pragma once

#include <string>

namespace platform::http {

// Empty when no test has set one.
std::string CurrentTestCa();

}  // namespace platform::http
