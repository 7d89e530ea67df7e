// Test-only: a record of the time-outs every session is given while the record is open, so a test
// can see the limits a request runs with without waiting for one to pass. Nothing a user can set
// reaches it; only test code opens one.
#pragma once

#include <vector>

#include "platform/http_session.h"

namespace platform::http {

// Called by the session whenever it takes new time-outs; notes them in the open record, if any.
void NoteSessionTimeouts(const Timeouts& timeouts);

namespace testing {

// At most one record is open at a time.
class ScopedTimeoutsRecord {
public:
    ScopedTimeoutsRecord();
    ~ScopedTimeoutsRecord();
    ScopedTimeoutsRecord(const ScopedTimeoutsRecord&) = delete;
    ScopedTimeoutsRecord& operator=(const ScopedTimeoutsRecord&) = delete;

    // The time-outs sessions were given since the record was opened, in order.
    std::vector<Timeouts> Given() const;
};

}  // namespace testing
}  // namespace platform::http
