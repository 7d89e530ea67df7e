// The limit on a whole request, all its redirect hops together, on top of the time-outs of each
// phase: a server that keeps sending a byte now and then cannot hold a request for ever. Tests may
// shorten it for a scope; nothing a user can set reaches that.
#pragma once

#include <chrono>

namespace platform::http {

inline constexpr std::chrono::milliseconds kWholeRequestLimit = std::chrono::seconds(120);

// kWholeRequestLimit, or what a test has put in its place.
std::chrono::milliseconds WholeRequestLimit();

namespace testing {

// Another limit for the lifetime of the scope; at most one is open at a time.
class ScopedWholeRequestLimit {
public:
    explicit ScopedWholeRequestLimit(std::chrono::milliseconds limit);
    ~ScopedWholeRequestLimit();
    ScopedWholeRequestLimit(const ScopedWholeRequestLimit&) = delete;
    ScopedWholeRequestLimit& operator=(const ScopedWholeRequestLimit&) = delete;
};

}  // namespace testing
}  // namespace platform::http
