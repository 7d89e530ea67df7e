// Requests to the service with the profile and the session's cookies.
#include "search/service_request.h"

#include "search/request_profile.h"

namespace search {

std::string RequestFromService(std::string_view url, ServiceSession& session, web::WebRequestOutputs& outputs,
                               const web::ProcessPendingEvents& processEvents,
                               const web::GoOnWaiting& goOnWaiting) {
    web::WebRequestOptions options;
    options.ExtraHeaders = ProfileHeaderBlock();
    options.SendCookies = session.Cookies();
    // The answer's own cookies, "=deleted" ones included, so the session can apply them.
    options.MergeCookies = false;
    outputs.ReturnedCookies.clear();
    std::string text = web::WebRequest(url, options, &outputs, processEvents, goOnWaiting);
    session.KeepCookies(outputs.ReturnedCookies);
    return text;
}

void VisitHomePageIfDue(ServiceSession& session, const web::ProcessPendingEvents& processEvents,
                        const web::GoOnWaiting& goOnWaiting) {
    if (!session.HomeVisitDue()) {
        return;
    }
    web::WebRequestOutputs outputs;
    outputs.WantsResponseBytes = false;
    RequestFromService(kHomePageUrl, session, outputs, processEvents, goOnWaiting);
    if (!outputs.ResponseHeaders.empty()) {
        session.HomePageVisited();
    }
}

}  // namespace search
