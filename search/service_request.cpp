// Requests to the service with the profile and the session's cookies.
#include "search/service_request.h"

#include "search/navigation_hops.h"
#include "search/request_profile.h"

namespace search {

namespace {

std::string Request(std::string_view url, Navigation navigation, ServiceSession& session,
                    web::WebRequestOutputs& outputs, const web::ProcessPendingEvents& processEvents,
                    const web::GoOnWaiting& goOnWaiting) {
    web::WebRequestOptions options;
    // The profile goes out as written: no default lines of the engine's, no names recapitalised.
    options.ExtraHeaders = ProfileHeaderBlock(navigation);
    NavigationHops hops(navigation);
    options.HeadersPerHop = &hops;
    options.AddDefaultHeaders = false;
    options.NormalizeHeaders = false;
    options.VerifyCertificates = true;
    options.DecodeContent = true;
    options.MostBodyBytes = kMostPageBytes;
    options.Connections = &session.Connections();
    options.OfferHttp2 = true;
    // Each hop gets the cookies the store holds for its address, and hands back what its answer set.
    options.Cookies = &session.CookieStore();
    options.MergeCookies = false;
    outputs.ReturnedCookies.clear();
    std::string text = web::WebRequest(url, options, &outputs, processEvents, goOnWaiting);
    session.SaveCookiesIfChanged();
    return text;
}

}  // namespace

std::string RequestFromService(std::string_view url, ServiceSession& session, web::WebRequestOutputs& outputs,
                               const web::ProcessPendingEvents& processEvents,
                               const web::GoOnWaiting& goOnWaiting) {
    return Request(url, Navigation::FromServicePage, session, outputs, processEvents, goOnWaiting);
}

void VisitHomePageIfDue(ServiceSession& session, const web::ProcessPendingEvents& processEvents,
                        const web::GoOnWaiting& goOnWaiting) {
    if (!session.HomeVisitDue()) {
        return;
    }
    web::WebRequestOutputs outputs;
    outputs.WantsResponseBytes = false;
    Request(kHomePageUrl, Navigation::HomeVisit, session, outputs, processEvents, goOnWaiting);
    if (!outputs.ResponseHeaders.empty()) {
        session.HomePageVisited();
    }
}

}  // namespace search
