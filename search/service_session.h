// What the harvest keeps between its requests to the search service, as a browser would: the cookies
// the service and the sites it leads to have set, whether its home page has been visited, and the
// pause between the pages of an automatic run with the random source that picks each pause. Whoever
// runs searches owns one (the main window for the program's life). Given a settings folder, the
// session keeps its cookies in cookies.txt there from one start to the next.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "platform/http_connection_pool.h"
#include "search/pause_setting.h"
#include "web/cookie_store.h"

namespace search {

// The service's visitor cookie: once it is held, the home page has nothing more to give.
inline constexpr std::string_view kVisitorCookie = "BAIDUID";

class ServiceSession {
public:
    ServiceSession();
    // A fixed seed makes the pauses repeatable.
    explicit ServiceSession(std::uint32_t seed);

    // Reads the cookies kept in `settingsFolder` and keeps them there from now on.
    void KeepCookiesIn(const std::filesystem::path& settingsFolder);

    web::CookieStore& CookieStore() { return cookies_; }
    // After each answer: writes the kept cookies when the answer changed them.
    void SaveCookiesIfChanged();

    // The home page is visited before the first page request and again after a verification, unless
    // the visitor cookie is held already.
    bool HomeVisitDue() const;
    void HomePageVisited() { homeVisitDue_ = false; }
    // The service took the session for a robot: its cookies are dropped, the kept ones too.
    void VerificationMet();

    // The connection to the service that the session's requests keep alive between them.
    const platform::http::ConnectionPool& Connections() const { return connections_; }

    PauseRange Pause() const { return pause_; }
    void SetPause(PauseRange pause) { pause_ = pause; }
    // A pause picked at random from the range, in milliseconds.
    int NextPauseMilliseconds();

private:
    web::CookieStore cookies_;
    std::optional<std::filesystem::path> cookieFolder_;
    std::string savedText_;
    bool homeVisitDue_ = true;
    PauseRange pause_ = kDefaultPause;
    std::mt19937 random_;
    platform::http::ConnectionPool connections_;
};

}  // namespace search
