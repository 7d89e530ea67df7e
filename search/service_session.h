// What the harvest keeps between its requests to the search service, as a browser would: the cookies
// the service has set, whether its home page has been visited, and the pause between the pages of an
// automatic run with the random source that picks each pause. Whoever runs searches owns one (the
// main window for the program's life); nothing of it is written to disk.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "platform/http_connection_pool.h"
#include "search/pause_setting.h"

namespace search {

class ServiceSession {
public:
    ServiceSession();
    // A fixed seed makes the pauses repeatable.
    explicit ServiceSession(std::uint32_t seed);

    // "name=value; name=value", sent with every request to the service.
    const std::string& Cookies() const { return cookies_; }
    // Takes in the cookies an answer set (as the web engine reports them, unmerged): a newer value
    // replaces the kept one of the same name, "=deleted" removes it.
    void KeepCookies(std::string_view answerCookies);

    // The home page is visited before the first page request and again after a verification.
    bool HomeVisitDue() const { return homeVisitDue_; }
    void HomePageVisited() { homeVisitDue_ = false; }
    void VerificationMet() { homeVisitDue_ = true; }

    // The connection to the service that the session's requests keep alive between them.
    const platform::http::ConnectionPool& Connections() const { return connections_; }

    PauseRange Pause() const { return pause_; }
    void SetPause(PauseRange pause) { pause_ = pause; }
    // A pause picked at random from the range, in milliseconds.
    int NextPauseMilliseconds();

private:
    std::string cookies_;
    bool homeVisitDue_ = true;
    PauseRange pause_ = kDefaultPause;
    std::mt19937 random_;
    platform::http::ConnectionPool connections_;
};

}  // namespace search
