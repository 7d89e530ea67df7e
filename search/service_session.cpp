// The session's cookies, kept on disk when it has a folder, and its pauses.
#include "search/service_session.h"

#include "search/kept_cookies.h"
#include "search/service_request.h"
#include "text/split.h"
#include "web/cookie_file.h"
#include "web/cookies.h"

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

std::string ServiceSession::Cookies() {
    return cookies_.CookieHeaderFor(kHomePageUrl);
}

void ServiceSession::KeepCookies(std::string_view answerCookies) {
    constexpr std::string_view kDeleted = "deleted";
    for (std::string_view item : text::SplitAt(answerCookies, "; ")) {
        std::string name = web::CookieName(item);
        std::string_view value = item.substr(std::min(item.size(), item.find('=') + 1));
        cookies_.TakeSetCookie(kHomePageUrl, value == kDeleted ? name + "=; Max-Age=0" : std::string(item));
    }
    SaveCookiesIfChanged();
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
