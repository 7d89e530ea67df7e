// The harvest's requests to the search service through the web engine, as a browser makes them: each
// carries the request profile and the session's cookies, verifies the service's certificate, takes
// compressed answers, offers HTTP/2 and keeps the session's connection alive; the cookies its answer
// sets go back into the session.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "search/service_session.h"
#include "web/web_request.h"

namespace search {

// The longest page body the harvest reads, decoded; a longer answer fails as a broken read, so
// memory stays bounded whatever a server sends.
inline constexpr std::size_t kMostPageBytes = std::size_t{32} << 20;

// The service's home page, whose first visit sets the cookies a browser then sends along.
inline constexpr std::string_view kHomePageUrl = "https://www.baidu.com/";

// WebRequest of `url` as a page reached from the service's pages, with the profile headers and the
// session's cookies; its page text. The body is kept in ResponseBytes when `outputs` asks for it.
std::string RequestFromService(std::string_view url, ServiceSession& session, web::WebRequestOutputs& outputs,
                               const web::ProcessPendingEvents& processEvents,
                               const web::GoOnWaiting& goOnWaiting);

// Visits the home page when the session asks for it. A visit that got no answer, or was given up, is
// made again before the next page.
void VisitHomePageIfDue(ServiceSession& session, const web::ProcessPendingEvents& processEvents,
                        const web::GoOnWaiting& goOnWaiting);

}  // namespace search
