// A stop request for the command line's tests: the test sends the signal when it likes, and the
// waits take no time but move a fake clock on.
#pragma once

#include <functional>
#include <vector>

#include "app/stop_request.h"

namespace testsupport {

class FakeStopRequest : public app::StopRequest {
public:
    int Signal() override { return signal_; }
    void Wait(int milliseconds) override {
        waits_.push_back(milliseconds);
        clockMilliseconds_ += milliseconds;
        if (onWait_) {
            onWait_(clockMilliseconds_);
        }
    }

    void Send(int signal) { signal_ = signal; }
    // Runs `action` at every wait with the fake clock's time after it.
    void OnEachWait(std::function<void(int clockMilliseconds)> action) { onWait_ = std::move(action); }
    const std::vector<int>& Waits() const { return waits_; }
    int ClockMilliseconds() const { return clockMilliseconds_; }

private:
    int signal_ = 0;
    int clockMilliseconds_ = 0;
    std::vector<int> waits_;
    std::function<void(int)> onWait_;
};

}  // namespace testsupport
