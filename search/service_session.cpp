// The session's cookies and pauses.
#include "search/service_session.h"

#include "web/cookies.h"

namespace search {

ServiceSession::ServiceSession() : random_(std::random_device{}()) {}

ServiceSession::ServiceSession(std::uint32_t seed) : random_(seed) {}

void ServiceSession::KeepCookies(std::string_view answerCookies) {
    if (!answerCookies.empty()) {
        cookies_ = web::MergeCookieText(cookies_, answerCookies);
    }
}

int ServiceSession::NextPauseMilliseconds() {
    return std::uniform_int_distribution<int>(pause_.MinMilliseconds, pause_.MaxMilliseconds)(random_);
}

}  // namespace search
