// One request and its response over a libcurl easy handle, with no redirect followed. It says which
// step a failure belongs to: nothing reached the server (send), no complete response head came back
// (receive), or the body broke after the head (read; the chunks received so far are kept).
//
// The transfer runs on the caller's thread and waits for the network in slices, so the caller can
// handle what else is pending between them and give the transfer up.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/http_connection_pool.h"
#include "platform/http_curl_handles.h"
#include "platform/http_session.h"

namespace platform::http {

using Clock = std::chrono::steady_clock;

// The longest a transfer waits for the network before the caller hears from it again.
inline constexpr std::chrono::milliseconds kSlice{50};

// Runs whenever a slice of the wait has passed and says whether the transfer goes on; false gives
// it up at once. Time spent inside it counts neither against the deadline nor as a time without
// progress (only libcurl's own limit on connecting runs on meanwhile).
using BetweenSlices = std::function<bool()>;

struct ExchangeRequest {
    std::string Url;  // absolute and escaped
    std::string Verb;
    std::string_view Body;
    bool SendsBody = false;                // POST and PUT always, other verbs when a body is given
    std::vector<std::string> HeaderLines;  // "Name: value", on the wire in this order
    std::string Proxy;                     // libcurl's form; empty goes straight to the host
    std::string UserName, Password;        // basic credentials for the server; empty: none
    std::string ProxyUserName, ProxyPassword;
    bool VerifyPeer = true;
    bool VerifyHost = true;
    bool CookieEngine = false;
    // Bodies that come gzip, deflate, br or zstd encoded are handed on decoded; otherwise as received.
    bool DecodeContent = false;
    // "Connection: keep-alive" goes first after Host, as a browser that keeps its connection says.
    bool KeepAlive = false;
    // Over https, HTTP/2 is offered through ALPN beside HTTP/1.1 and the server picks; plain http
    // stays HTTP/1.1.
    bool OfferHttp2 = false;
    http::Timeouts Timeouts;
    // Reading stops once this many body bytes have come (decoded, when decoding); the answer then
    // counts as complete.
    std::size_t MostBodyBytes = std::numeric_limits<std::size_t>::max();
};

// How the exchanges of one request wait: between slices, the caller's hook (none: they just wait),
// and never past the deadline, which the time spent in the hook moves on.
struct ExchangeWait {
    BetweenSlices Hook;
    Clock::time_point Deadline = Clock::time_point::max();
};

enum class ExchangeOutcome {
    Complete,
    SendFailed,
    ReceiveFailed,
    BodyBroken,
    Undecodable,  // the body did not decode; nothing of it is kept
    OutOfTime,    // the deadline passed first
    Abandoned,    // the caller's hook gave the transfer up
};

struct ExchangeResult {
    ExchangeOutcome Outcome = ExchangeOutcome::SendFailed;
    int Status = 0;
    std::string RawHeaders;                                    // status line and header lines, CR LF each
    std::vector<std::pair<std::string, std::string>> Headers;  // name and value, blanks trimmed
    std::string Body;                                          // every body byte the transfer delivered
    bool BodyCut = false;  // more body came than the request's MostBodyBytes; Body holds that many
};

class Exchange {
public:
    // With a pool, the transfers run on its multi handle and leave their connections in it for the
    // pool's next requests; without one, on a multi handle of the exchange's own.
    explicit Exchange(const ConnectionPool* pool = nullptr);
    bool Valid() const { return easy_ != nullptr && multi_ != nullptr; }

    // Connections and, when switched on, cookies carry over from one call to the next.
    ExchangeResult Perform(const ExchangeRequest& request, ExchangeWait& wait);

private:
    // Declared first so the easy handle goes before it.
    CurlMulti ownMulti_;
    // Drives the easy handle and keeps the connections between calls: the pool's or the own one.
    CURLM* multi_ = nullptr;
    CurlEasy easy_;
    bool cookieEngineStarted_ = false;
};

}  // namespace platform::http
