// The limit in force, shared by every thread that makes requests.
#include "platform/http_request_limit.h"

#include <mutex>
#include <optional>

namespace platform::http {

namespace {

// The override and its lock live together in one function-local static, built on first use; C++
// makes that first construction thread-safe.
struct Limit {
    std::mutex Mutex;
    std::optional<std::chrono::milliseconds> Override;
};

Limit& TheLimit() {
    static Limit limit;
    return limit;
}

}  // namespace

std::chrono::milliseconds WholeRequestLimit() {
    Limit& limit = TheLimit();
    std::lock_guard lock(limit.Mutex);
    // With no override in place, the constant limit holds.
    return limit.Override.value_or(kWholeRequestLimit);
}

namespace testing {

ScopedWholeRequestLimit::ScopedWholeRequestLimit(std::chrono::milliseconds limit) {
    Limit& current = TheLimit();
    std::lock_guard lock(current.Mutex);
    current.Override = limit;
}

ScopedWholeRequestLimit::~ScopedWholeRequestLimit() {
    Limit& current = TheLimit();
    std::lock_guard lock(current.Mutex);
    // The override is cleared rather than set back to an earlier one, so these scopes cannot nest.
    current.Override.reset();
}

}  // namespace testing
}  // namespace platform::http
