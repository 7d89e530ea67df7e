// A request object for a single exchange: options and timeouts first, then open, request headers,
// send, and response headers by name, each a call that says whether it worked. Used where the
// program resolves one link without following its redirect. Texts are program text; header values
// come back as the server sent their bytes.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/http_connection_pool.h"
#include "platform/http_exchange.h"
#include "platform/http_hop_cookies.h"
#include "platform/http_session.h"

namespace platform::http {

class RequestObject {
public:
    // Option indexes as the automation object numbers them.
    static constexpr int kOptionSslErrorIgnoreFlags = 4;
    static constexpr int kOptionEnableRedirects = 6;

    RequestObject();
    ~RequestObject();
    RequestObject(const RequestObject&) = delete;
    RequestObject& operator=(const RequestObject&) = delete;

    // False for an option the object does not know.
    bool SetOption(int option, int value);
    // Resolve, connect, send and receive timeouts; until this call, a session's defaults.
    void SetTimeouts(const Timeouts& timeouts);
    // Like options, these hold for every later Open: connections kept in `pool` (which outlives
    // the object), decoded bodies, and each hop's cookies from `cookies` (see Request).
    void UsePool(const ConnectionPool* pool);
    void DecodeContent(bool decode);
    // Over https, HTTP/2 is offered beside HTTP/1.1 (see Request::OfferHttp2).
    void OfferHttp2(bool offer);
    void UseHopCookies(HopCookies* cookies);
    // Only synchronous requests exist; false for a URL that cannot be parsed.
    bool Open(std::string_view method, std::string_view url);
    // Headers go out in the order they are set, after the ones the object adds itself.
    bool SetRequestHeader(std::string_view name, std::string_view value);
    // After Open: keeps at most `bytes` of the response body and downloads no more. Each Open starts
    // again with the whole body.
    void LimitResponseBody(std::size_t bytes);
    // After Open: ends the request after `limit` in all, redirects and trickling answers included,
    // when that is shorter than the limit every request has.
    void LimitWholeRequest(std::chrono::milliseconds limit);
    // False when the request fails (name resolution, connection, timeouts, the limit on the whole
    // request) or `betweenSlices` gave it up while it waited for the network.
    bool Send(std::string_view body = {}, const BetweenSlices& betweenSlices = {});
    // True when the last Send was given up by its hook.
    bool Abandoned() const;

    int Status() const;
    std::string ResponseBody() const;
    // The first response header of that name (letter case ignored); nullopt when absent or before
    // a successful Send.
    std::optional<std::string> GetResponseHeader(std::string_view name) const;
    // Every header line of the response, each ending in CR LF, without the status line; empty
    // before a successful Send. A header sent several times (Set-Cookie) is there each time.
    std::string GetAllResponseHeaders() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform::http
