// The request handle: option and header checks, the exchange with its redirects, and the body
// handed out chunk by chunk.
#include "platform/http_request.h"

#include <algorithm>
#include <cstring>

#include "platform/http_request_limit.h"
#include "platform/http_url.h"
#include "text/ascii_case.h"
#include "text/blanks.h"
#include "text/split.h"

namespace platform::http {

namespace {

// Bytes below 0x20 other than the tab count as control characters, and so does DEL. A CR or LF
// inside a line therefore counts, so no checked text can start a line of its own.
bool IsControl(char c) {
    auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && c != '\t') || byte == 0x7F;
}

// An empty verb passes, since Open turns it into "GET". A verb holding a blank or a control
// character fails, and Open then returns nullptr.
bool IsValidVerb(std::string_view verb) {
    return std::none_of(verb.begin(), verb.end(),
                        [](char c) { return c == ' ' || c == '\t' || IsControl(c); });
}

// A header line fit for the wire: a name before the first ":", no control character but tabs.
bool IsValidHeaderLine(std::string_view line) {
    std::size_t colon = line.find(':');
    // The third test rejects a name made only of blanks, as in "  : x", where the first character
    // that is not a blank is the colon itself.
    if (colon == std::string_view::npos || colon == 0 || line.find_first_not_of(" \t") == colon) {
        return false;
    }
    return std::none_of(line.begin(), line.end(), IsControl);
}

// These verbs carry a body even when it is empty, so the request sends a zero-length body rather
// than none.
bool SendsBodyAlways(std::string_view verb) {
    return verb == "POST" || verb == "PUT";
}

std::string UrlPart(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, CURLU_DEFAULT_PORT) != CURLUE_OK || text == nullptr) {
        return {};
    }
    std::string copy(text);
    curl_free(text);
    return copy;
}

enum class RedirectStep { None, Follow, Fail };

// What a response means for the request: the final answer, a hop to `hop`, or a redirect that
// cannot be followed (a Location that does not resolve, or to a scheme other than http or https).
RedirectStep NextHop(ExchangeRequest& hop, const ExchangeResult& response, std::string_view location) {
    // Any other status is the final answer, and so is one of these that has no Location.
    static constexpr int kFollowed[] = {301, 302, 303, 307, 308};
    if (std::find(std::begin(kFollowed), std::end(kFollowed), response.Status) == std::end(kFollowed) ||
        location.empty()) {
        return RedirectStep::None;
    }
    CurlUrl url(curl_url());
    std::string target = EscapeUnsafe(location);
    // The current hop's address goes in first, so that setting the Location over it below resolves
    // a relative Location against it; an absolute one replaces it.
    if (!url || curl_url_set(url.get(), CURLUPART_URL, hop.Url.c_str(), 0) != CURLUE_OK) {
        return RedirectStep::Fail;
    }
    std::string oldScheme = UrlPart(url.get(), CURLUPART_SCHEME);
    // Host and port are joined, so a move to another port on the same host counts as another
    // server below.
    std::string oldHost = UrlPart(url.get(), CURLUPART_HOST) + ":" + UrlPart(url.get(), CURLUPART_PORT);
    if (curl_url_set(url.get(), CURLUPART_URL, target.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        return RedirectStep::Fail;
    }
    std::string newScheme = UrlPart(url.get(), CURLUPART_SCHEME);
    if (newScheme != "http" && newScheme != "https") {
        return RedirectStep::Fail;
    }
    // A secure page does not hand the user over to a plain one; its 3xx answer is the response.
    if (oldScheme == "https" && newScheme == "http") {
        return RedirectStep::None;
    }
    // The fragment is cleared because it never goes on the wire. hop.Url then holds the next hop's
    // address as it will be sent.
    curl_url_set(url.get(), CURLUPART_FRAGMENT, nullptr, 0);
    std::string newHost = UrlPart(url.get(), CURLUPART_HOST) + ":" + UrlPart(url.get(), CURLUPART_PORT);
    hop.Url = UrlPart(url.get(), CURLUPART_URL);
    if (hop.Url.empty()) {
        return RedirectStep::Fail;
    }
    // Server credentials stay with the server they were given for.
    if (newHost != oldHost || newScheme != oldScheme) {
        hop.UserName.clear();
        hop.Password.clear();
    }
    // A 303 turns any verb but HEAD into a GET without a body. A 301 or 302 does so only for POST,
    // so a PUT answered with 302 is repeated as a PUT with its body. A 307 or 308 keeps both the
    // verb and the body.
    bool toGet = (response.Status == 303 && hop.Verb != "HEAD") ||
                 ((response.Status == 301 || response.Status == 302) && hop.Verb == "POST");
    if (toGet) {
        hop.Verb = "GET";
        hop.Body = {};
        hop.SendsBody = false;
    }
    return RedirectStep::Follow;
}

// Matches any Cookie line, whatever the letter case of its name.
bool IsCookieLine(const std::string& line) {
    return IsHeaderLineOf(line, "Cookie");
}

// Headers are searched in the order they came, so the first of several headers with the same name
// wins.
std::optional<std::string> FindHeader(const ExchangeResult& response, std::string_view name) {
    for (const auto& [headerName, value] : response.Headers) {
        if (text::EqualsIgnoringCase(headerName, name)) {
            return value;
        }
    }
    return std::nullopt;
}

}  // namespace

std::unique_ptr<Request> Request::Open(const Connection& connection, std::string_view verb,
                                       std::string_view objectName, bool secure, const ConnectionPool* pool) {
    if (!IsValidVerb(verb)) {
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<Request> request(new Request(pool));
    if (!request->exchange_.Valid()) {
        return nullptr;
    }
    // Port 0 on the connection means the scheme's default: 443 over https and 80 over http.
    int port = connection.Port() != 0 ? connection.Port() : (secure ? 443 : 80);
    ExchangeRequest& first = request->first_;
    first.Verb = verb.empty() ? "GET" : std::string(verb);
    first.Url = ComposeUrl(secure, connection.Host(), port, objectName.empty() ? "/" : objectName);
    first.Proxy = connection.GetSession().ProxyFor(secure);
    first.Timeouts = connection.GetSession().GetTimeouts();
    // libcurl's cookie engine stays on until UseHopCookies or the disable-cookies option turns it
    // off.
    first.CookieEngine = true;
    // Connections are asked to stay open only when a pool is there to keep them.
    first.KeepAlive = pool != nullptr;
    return request;
}

void Request::UseHopCookies(HopCookies* cookies) {
    hopCookies_ = cookies;
    // A null store leaves the cookie engine as it was; it does not turn the engine back on.
    if (cookies != nullptr) {
        first_.CookieEngine = false;
    }
}

ExchangeResult Request::PerformHop(ExchangeRequest& hop, ExchangeWait& wait) {
    // hop.HeaderLines carries over from hop to hop, so each adjustment starts from the lines the
    // previous hop sent. Lines the adjuster leaves invalid are dropped before the exchange.
    if (hopHeaders_ != nullptr) {
        hopHeaders_->AdjustForHop(hop.Url, hop.HeaderLines);
        std::erase_if(hop.HeaderLines, [](const std::string& line) { return !IsValidHeaderLine(line); });
    }
    if (hopCookies_ == nullptr) {
        return exchange_.Perform(hop, wait);
    }
    // Every Cookie line is removed before the store is asked, so neither a caller's line nor the
    // previous hop's line reaches this hop.
    std::erase_if(hop.HeaderLines, IsCookieLine);
    const std::string cookies = hopCookies_->CookieHeaderFor(hop.Url);
    // A value holding a control character would break the header, so in that case the hop goes out
    // without a Cookie line.
    if (!cookies.empty() && std::none_of(cookies.begin(), cookies.end(), IsControl)) {
        hop.HeaderLines.push_back("Cookie: " + cookies);
    }
    ExchangeResult result = exchange_.Perform(hop, wait);
    // Status 0 means no response head came, and an abandoned exchange hands nothing over.
    // Otherwise the store hears from every answer, in the order its Set-Cookie values came, and
    // gets an empty list when the answer set no cookie.
    if (result.Status != 0 && result.Outcome != ExchangeOutcome::Abandoned) {
        std::vector<std::string> setCookies;
        for (const auto& [name, value] : result.Headers) {
            if (text::EqualsIgnoringCase(name, "Set-Cookie")) {
                setCookies.push_back(value);
            }
        }
        hopCookies_->TakeSetCookies(hop.Url, setCookies);
    }
    return result;
}

bool Request::SetCredentials(AuthTarget target, int scheme, std::string_view userName,
                             std::string_view password) {
    // Only Basic is accepted, and only while the stage is still Opened.
    if (scheme != kAuthSchemeBasic || stage_ != Stage::Opened) {
        return false;
    }
    if (target == AuthTarget::Server) {
        first_.UserName = std::string(userName);
        first_.Password = std::string(password);
        return true;
    }
    if (target == AuthTarget::Proxy) {
        first_.ProxyUserName = std::string(userName);
        first_.ProxyPassword = std::string(password);
        return true;
    }
    return false;
}

bool Request::SetOption(int option, std::uint32_t value) {
    constexpr std::uint32_t kKnownDisable =
        kDisableCookies | kDisableRedirects | kDisableAuthentication | kDisableKeepAlive;
    switch (option) {
        case kOptionSecurityFlags:
            // Any bit beyond the four certificate flags (0x3300) makes this fail. Of the four, the
            // unknown-CA flag turns off peer checks and the invalid-name flag turns off host
            // checks.
            if ((value & ~kSecurityIgnoreCertificateErrors) != 0) {
                return false;
            }
            first_.VerifyPeer = (value & kSecurityIgnoreUnknownCa) == 0;
            first_.VerifyHost = (value & kSecurityIgnoreCnInvalid) == 0;
            return true;
        case kOptionDisableFeature:
            if ((value & ~kKnownDisable) != 0) {
                return false;
            }
            if ((value & kDisableCookies) != 0) {
                first_.CookieEngine = false;
            }
            if ((value & kDisableRedirects) != 0) {
                followRedirects_ = false;
            }
            return true;
        case kOptionEnableFeature:
            return value == kEnableSslRevocation;
        default:
            return false;
    }
}

bool Request::AddHeaders(std::string_view block) {
    std::vector<std::string> lines;
    // All lines are checked before any is added, so one bad line leaves the request's headers as
    // they were.
    for (std::string_view line : text::SplitAtCrLf(block)) {
        if (line.empty()) {
            continue;
        }
        if (!IsValidHeaderLine(line)) {
            return false;
        }
        lines.emplace_back(line);
    }
    first_.HeaderLines.insert(first_.HeaderLines.end(), lines.begin(), lines.end());
    return true;
}

bool Request::Send(std::string_view body, const BetweenSlices& betweenSlices) {
    if (stage_ != Stage::Opened) {
        return false;
    }
    // The exchange runs within this call, so the caller's bytes outlive every use of them.
    first_.Body = body;
    // POST and PUT still send a body when it is empty.
    first_.SendsBody = !body.empty() || SendsBodyAlways(first_.Verb);
    // One deadline for every hop.
    const std::chrono::milliseconds limit =
        std::min(WholeRequestLimit(), wholeLimit_.value_or(WholeRequestLimit()));
    // The deadline is fixed once here and shared by every hop through wait.
    ExchangeWait wait{betweenSlices, Clock::now() + limit};
    // Redirects edit this copy, so first_ keeps the request as it was opened.
    ExchangeRequest hop = first_;
    requestedUrls_.push_back(hop.Url);
    ExchangeResult result = PerformHop(hop, wait);
    // Only a failure to reach the first server makes Send return false. The same outcome on a
    // later hop is handled in the loop as a failed receive.
    if (result.Outcome == ExchangeOutcome::SendFailed) {
        return false;
    }
    // followed counts the redirects already followed. Redirects 1 to 10 go ahead and an eleventh
    // fails, so RequestedUrls holds at most 11 addresses.
    for (int followed = 0;; ++followed) {
        if (result.Outcome == ExchangeOutcome::Abandoned) {
            stage_ = Stage::Abandoned;
            return false;
        }
        if (result.Outcome == ExchangeOutcome::SendFailed ||
            result.Outcome == ExchangeOutcome::ReceiveFailed ||
            result.Outcome == ExchangeOutcome::OutOfTime) {
            stage_ = Stage::ReceiveFailed;
            // Send still returns true here; ReceiveResponse is the call that reports the failure.
            return true;
        }
        RedirectStep step = followRedirects_
                                ? NextHop(hop, result, FindHeader(result, "Location").value_or(""))
                                : RedirectStep::None;
        // With redirects turned off, any 3xx answer is the final response.
        if (step == RedirectStep::None) {
            break;
        }
        if (step == RedirectStep::Fail || followed == kMaxRedirects) {
            stage_ = Stage::ReceiveFailed;
            return true;
        }
        requestedUrls_.push_back(hop.Url);
        result = PerformHop(hop, wait);
    }
    response_ = std::move(result);
    stage_ = Stage::Received;
    return true;
}

bool Request::ReceiveResponse() {
    return stage_ == Stage::Received;
}

bool Request::QueryDataAvailable(std::size_t& available) {
    available = 0;
    if (stage_ != Stage::Received) {
        return false;
    }
    available = response_.Body.size() - readOffset_;
    // For example, once all the bytes of a broken body have been read, this announces 1. The next
    // ReadData of 1 byte then reads 0 bytes and gets false from EmptyReadSucceeds.
    if (available == 0 && BodyFailed()) {
        // The body stopped short: one more byte is announced and reading it fails.
        available = 1;
    }
    return true;
}

std::size_t Request::NextChunkSize(std::size_t size) const {
    return stage_ == Stage::Received ? std::min(size, response_.Body.size() - readOffset_) : 0;
}

// Reading nothing succeeds at the end of a whole body and fails after a broken one.
bool Request::EmptyReadSucceeds(std::size_t size) const {
    return stage_ == Stage::Received && (size == 0 || !BodyFailed());
}

bool Request::ReadData(char* buffer, std::size_t size, std::size_t& read) {
    read = NextChunkSize(size);
    if (read == 0) {
        return EmptyReadSucceeds(size);
    }
    // `buffer` must have room for `read` bytes, which is at most `size`.
    std::memcpy(buffer, response_.Body.data() + readOffset_, read);
    readOffset_ += read;
    return true;
}

bool Request::ReadData(std::string& body, std::size_t size, std::size_t& read) {
    read = NextChunkSize(size);
    if (read == 0) {
        return EmptyReadSucceeds(size);
    }
    // A single read of the whole body into an empty string moves it instead of copying it.
    // Clearing the body and the offset leaves 0 bytes to read, so the next read reports the end.
    if (body.empty() && readOffset_ == 0 && read == response_.Body.size()) {
        body = std::move(response_.Body);
        response_.Body.clear();
        readOffset_ = 0;
        return true;
    }
    // Otherwise the bytes from readOffset_ on are appended to `body`.
    body.append(response_.Body, readOffset_, read);
    readOffset_ += read;
    return true;
}

std::optional<std::string> Request::QueryRawHeaders() const {
    if (stage_ != Stage::Received) {
        return std::nullopt;
    }
    return response_.RawHeaders;
}

int Request::StatusCode() const {
    // 0 also after a failed receive or an abandoned Send.
    return stage_ == Stage::Received ? response_.Status : 0;
}

std::optional<std::string> Request::ResponseHeader(std::string_view name) const {
    if (stage_ != Stage::Received) {
        return std::nullopt;
    }
    return FindHeader(response_, name);
}

}  // namespace platform::http
