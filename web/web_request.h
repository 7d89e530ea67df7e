// WebRequest: one synchronous HTTP request with browser-like default headers. It reads the whole
// body and the raw response headers, decodes the page by the charset its meta tag declares, and
// returns the page as program text. A failure gives the empty text (or the part read before a read
// error) and a numbered message in StatusText; nothing is thrown and nothing is shown. A request that
// has not finished after two minutes, all its redirects together, fails as a server that does not
// answer.
#pragma once

#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "web/request_failure.h"

namespace platform::http {
class ConnectionPool;
class HopCookies;
class HopHeaders;
}  // namespace platform::http

namespace web {

// Lets the window process pending events at the engine's fixed points. Empty: nothing to process.
using ProcessPendingEvents = std::function<void()>;

// Runs while the request waits for the network, at least every 50 milliseconds of the wait: lets the
// window process pending events and says whether the request goes on. False gives it up at once.
// Empty: the request just waits.
using GoOnWaiting = std::function<bool()>;

// The verb of the request. A value outside these goes out as GET.
enum class RequestMethod {
    Get = 0,
    Post = 1,
    Head = 2,
    Put = 3,
    Options = 4,
    Delete = 5,
    Trace = 6,
    Connect = 7
};

// The timeout of each phase when the caller gives none.
inline constexpr int kDefaultTimeoutSeconds = 30;

// The optional arguments, each with the value it takes when the caller leaves it out.
struct WebRequestOptions {
    RequestMethod Method = RequestMethod::Get;
    std::string BodyText;      // request body, when BodyBytes is empty
    std::string SendCookies;   // "name=value; name=value"
    std::string ExtraHeaders;  // caller's header lines, CR LF between them
    bool NoRedirect = false;   // read a 3xx answer instead of following it
    std::string UserName;      // basic authentication with the server
    std::string Password;
    std::string Proxy;  // "host:port"; empty: straight to the host
    std::string ProxyUserName;
    std::string ProxyPassword;
    int TimeoutSeconds = 0;         // per phase; 0 or less means kDefaultTimeoutSeconds
    bool MergeCookies = true;       // merge SendCookies into ReturnedCookies
    bool AddDefaultHeaders = true;  // add the default header lines the caller did not give
    std::string BodyBytes;          // raw request body; wins over BodyText
    bool NormalizeHeaders = true;   // capitalise header names, drop lines without ":"

    // What a browser does for the sites it keeps a session with; off unless a caller asks.
    // The server's certificate must verify against the trust store; a failed verification fails
    // the send, and nothing goes to that server.
    bool VerifyCertificates = false;
    // Bodies that come gzip, deflate, br or zstd encoded are decoded before the charset step; a body
    // that does not decode fails the read, with no page text.
    bool DecodeContent = false;
    // A body longer than this fails the read: nothing of it is kept, and no more of it is downloaded.
    std::size_t MostBodyBytes = std::numeric_limits<std::size_t>::max();
    // The connection is taken from and left in this pool, which outlives the call.
    const platform::http::ConnectionPool* Connections = nullptr;
    // Each hop's cookies come from here and each answer's go to it; SendCookies is not used and the
    // layer's own cookie handling stays off.
    platform::http::HopCookies* Cookies = nullptr;
    // Before each hop of a redirected request, the header lines may change for that hop's address.
    platform::http::HopHeaders* HeadersPerHop = nullptr;
    // Over https, HTTP/2 is offered beside HTTP/1.1, as a browser offers it; the server picks.
    bool OfferHttp2 = false;
};

// The outputs. ReturnedCookies is read as well as written: the response's cookies are appended to
// what it holds.
struct WebRequestOutputs {
    std::string ReturnedCookies;
    std::string ResponseHeaders;   // status line and header lines, each ending in CR LF
    std::string RedirectLocation;  // the Location header's value
    std::string StatusText;        // "200 OK", or one of the engine's messages
    // What StatusText says, as values: the failure (None once an answer came) and the answer's HTTP
    // status (0 without an answer). Callers decide by these, never by the text.
    RequestFailure Failure = RequestFailure::None;
    int HttpStatus = 0;
    std::string ResponseBytes;  // the body as received
    // Every address the request went to: its own URL and then each redirect hop it followed, in
    // order, as sent on the wire. Filled once the request reached its first server.
    std::vector<std::string> VisitedUrls;
    // True when the caller's GoOnWaiting gave the request up: the result is empty, StatusText too,
    // and the call returned at once, without letting the window process events one last time.
    bool Abandoned = false;

    // Set by the caller: false when it does not read ResponseBytes, which then stays as it is, and
    // the page is not copied for it.
    bool WantsResponseBytes = true;
};

std::string WebRequest(std::string_view Url, const WebRequestOptions& options = {},
                       WebRequestOutputs* outputs = nullptr, const ProcessPendingEvents& processEvents = {},
                       const GoOnWaiting& goOnWaiting = {});

}  // namespace web
