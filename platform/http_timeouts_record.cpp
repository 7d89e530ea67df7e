// The open record, shared by every thread that makes requests.
#include "platform/http_timeouts_record.h"

#include <mutex>
#include <optional>

namespace platform::http {

namespace {

// The vector exists only while a ScopedTimeoutsRecord is open; the mutex guards it against threads
// that make requests at the same time.
struct Record {
    std::mutex Mutex;
    std::optional<std::vector<Timeouts>> Given;
};

// A function-local static, built on first use, so every caller shares one record.
Record& TheRecord() {
    static Record record;
    return record;
}

}  // namespace

void NoteSessionTimeouts(const Timeouts& timeouts) {
    Record& record = TheRecord();
    std::lock_guard lock(record.Mutex);
    // With no record open, the time-outs are simply dropped.
    if (record.Given) {
        record.Given->push_back(timeouts);
    }
}

namespace testing {

ScopedTimeoutsRecord::ScopedTimeoutsRecord() {
    Record& record = TheRecord();
    std::lock_guard lock(record.Mutex);
    // Opening starts an empty list.
    record.Given.emplace();
}

ScopedTimeoutsRecord::~ScopedTimeoutsRecord() {
    Record& record = TheRecord();
    std::lock_guard lock(record.Mutex);
    record.Given.reset();
}

std::vector<Timeouts> ScopedTimeoutsRecord::Given() const {
    Record& record = TheRecord();
    std::lock_guard lock(record.Mutex);
    return record.Given.value_or(std::vector<Timeouts>{});
}

}  // namespace testing
}  // namespace platform::http
