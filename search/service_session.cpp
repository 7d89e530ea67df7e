// The session's cookies, kept on disk when it has a folder, and its pauses.
#include "search/service_session.h"

#include "search/kept_cookies.h"
#include "search/service_request.h"
#include "web/cookie_file.h"

namespace search {

ServiceSession::ServiceSession() : random_(std::random_device{}()) {}

ServiceSession::ServiceSession(std::uint32_t seed) : random_(seed) {}

void ServiceSession::KeepCookiesIn(const std::filesystem::path& settingsFolder) {
    cookieFolder_ = settingsFolder;
    LoadKeptCookies(cookies_, settingsFolder);
    cookies_.MarkSaved();
    savedText_ = web::CookieFileText(cookies_.Cookies());
}

// A change to session cookies alone leaves the file's text as it was, and the file untouched.
void ServiceSession::SaveCookiesIfChanged() {
    if (!cookies_.Changed()) {
        return;
    }
    cookies_.MarkSaved();
    if (!cookieFolder_) {
        return;
    }
    std::string text = web::CookieFileText(cookies_.Cookies());
    if (text != savedText_ && SaveKeptCookies(cookies_, *cookieFolder_)) {
        savedText_ = std::move(text);
    }
}

bool ServiceSession::HomeVisitDue() const {
    return homeVisitDue_ && !cookies_.Holds(kVisitorCookie, kHomePageUrl);
}

void ServiceSession::VerificationMet() {
    homeVisitDue_ = true;
    cookies_.Clear();
    cookies_.MarkSaved();
    if (cookieFolder_) {
        ForgetKeptCookies(*cookieFolder_);
        savedText_ = web::CookieFileText({});
    }
}

int ServiceSession::NextPauseMilliseconds() {
    return std::uniform_int_distribution<int>(pause_.MinMilliseconds, pause_.MaxMilliseconds)(random_);
}

}  // namespace search
