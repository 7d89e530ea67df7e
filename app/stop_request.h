// What ends a search without a window early, as closing the window ends the window's: Ctrl-C and
// termination requests in the program, a test's own stand-in in the tests.
#pragma once

#include "platform/stop_signals.h"

namespace app {

class StopRequest {
public:
    virtual ~StopRequest() = default;

    // The signal that asked the search to stop, 0 while none has.
    virtual int Signal() = 0;
    // Waits `milliseconds`, less when a stop is asked meanwhile.
    virtual void Wait(int milliseconds) = 0;
};

// Ctrl-C (SIGINT) and termination requests (SIGTERM). Make it first in main, before any thread.
class SignalStopRequest : public StopRequest {
public:
    int Signal() override { return signals_.Received(); }
    void Wait(int milliseconds) override { signals_.Wait(milliseconds); }

private:
    platform::stop::StopSignals signals_;
};

}  // namespace app
