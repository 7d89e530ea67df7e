// Requests to the service with the profile and the session's cookies.
#include "search/service_request.h"

#include "search/request_profile.h"
#include "web/set_cookie.h"

namespace search {

std::string RequestFromService(std::string_view url, ServiceSession& session, web::WebRequestOutputs& outputs,
                               const web::ProcessPendingEvents& processEvents,
                               const web::GoOnWaiting& goOnWaiting) {
    web::WebRequestOptions options;
    options.ExtraHeaders = ProfileHeaderBlock();
    options.Cookies = &session.CookieStore();
    // Until the engine asks the store hop by hop: the cookies of the address asked for go along, and
    // those the final answer set come back from its head. Taking them twice changes nothing.
    options.SendCookies = session.CookieStore().CookieHeaderFor(url);
    options.MergeCookies = false;
    outputs.ReturnedCookies.clear();
    std::string text = web::WebRequest(url, options, &outputs, processEvents, goOnWaiting);
    if (!outputs.VisitedUrls.empty()) {
        session.CookieStore().TakeSetCookies(outputs.VisitedUrls.back(),
                                             web::SetCookieValuesOf(outputs.ResponseHeaders));
    }
    session.SaveCookiesIfChanged();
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
