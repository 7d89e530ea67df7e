// The gate's hook. A run started by a press inside the hook has ended by the time the hook returns,
// so the run's state read after the events is that of the run that made the request.
#include "search/request_gate.h"

namespace search {

RequestGate::RequestGate(WindowControls& window, RunGoesOn runGoesOn)
    : window_(window), runGoesOn_(std::move(runGoesOn)) {}

web::GoOnWaiting RequestGate::ForRequest() {
    verdict_ = Verdict::GoOn;
    const bool runWentOn = runGoesOn_ && runGoesOn_();
    return [this, runWentOn] {
        window_.ProcessEventsDuringRequest();
        if (window_.WindowClosed()) {
            verdict_ = Verdict::WindowClosed;
        } else if (runWentOn && !runGoesOn_()) {
            verdict_ = Verdict::RunStopped;
        }
        return verdict_ == Verdict::GoOn;
    };
}

}  // namespace search
