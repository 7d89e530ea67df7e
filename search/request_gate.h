// Whether a request of the harvest goes on while it waits for the network. The window handles its
// events between the slices of the wait, so a press of "Stop" or a close is seen at once; the request
// is then given up when the window was closed, or when the automatic run that asked for the page
// was stopped since the request began. A request that began while its run was already stopping is
// left to finish, as the page in progress is then completed.
#pragma once

#include <functional>

#include "search/window_controls.h"
#include "web/web_request.h"

namespace search {

// Whether the automatic run that asked for a page still goes on; empty for a page of no run.
using RunGoesOn = std::function<bool()>;

class RequestGate {
public:
    enum class Verdict { GoOn, WindowClosed, RunStopped };

    RequestGate(WindowControls& window, RunGoesOn runGoesOn);

    // The hook for the next request; the gate must outlive it.
    web::GoOnWaiting ForRequest();
    // Why the last request was given up; GoOn when it was not.
    Verdict LastVerdict() const { return verdict_; }

private:
    WindowControls& window_;
    RunGoesOn runGoesOn_;
    Verdict verdict_ = Verdict::GoOn;
};

}  // namespace search
