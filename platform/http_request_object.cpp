// The scriptable request object over the layer's session, connection and request handles. Options
// and timeouts may come before Open, as the automation object allows, so they are kept and applied
// when the handles are made.
#include "platform/http_request_object.h"

#include <vector>

#include "platform/codepage.h"
#include "platform/http_request.h"
#include "platform/http_url.h"

namespace platform::http {

// Flags, timeouts, pool, decoding, HTTP/2 and the cookie store are set at any time and survive
// Open. Open makes the header lines, the response body and the handles afresh.
struct RequestObject::State {
    bool FollowRedirects = true;
    std::uint32_t SecurityFlags = 0;
    http::Timeouts Timeouts;
    const ConnectionPool* Pool = nullptr;
    bool DecodeContent = false;
    bool OfferHttp2 = false;
    HopCookies* Cookies = nullptr;
    std::vector<std::string> HeaderLines;
    std::unique_ptr<http::Session> Session;
    std::unique_ptr<http::Connection> Connection;
    std::unique_ptr<http::Request> Request;
    bool Sent = false;
    std::string ResponseBody;
};

RequestObject::RequestObject() : state_(std::make_unique<State>()) {}

// The handles go in the order request, connection, session.
RequestObject::~RequestObject() {
    state_->Request.reset();
    state_->Connection.reset();
    state_->Session.reset();
}

bool RequestObject::SetOption(int option, int value) {
    switch (option) {
        case kOptionSslErrorIgnoreFlags:
            // Kept as given and checked only at Send: a value with a bit outside 0x3300 makes
            // Request::SetOption fail, and with it Send.
            state_->SecurityFlags = static_cast<std::uint32_t>(value);
            return true;
        case kOptionEnableRedirects:
            state_->FollowRedirects = value != 0;
            return true;
        default:
            return false;
    }
}

void RequestObject::SetTimeouts(const Timeouts& timeouts) {
    state_->Timeouts = timeouts;
}

void RequestObject::UsePool(const ConnectionPool* pool) {
    state_->Pool = pool;
}

void RequestObject::DecodeContent(bool decode) {
    state_->DecodeContent = decode;
}

void RequestObject::OfferHttp2(bool offer) {
    state_->OfferHttp2 = offer;
}

void RequestObject::UseHopCookies(HopCookies* cookies) {
    state_->Cookies = cookies;
}

bool RequestObject::Open(std::string_view method, std::string_view url) {
    State& state = *state_;
    // A second Open drops the earlier handles and headers, so nothing of an earlier request
    // carries over.
    state.Request.reset();
    state.Connection.reset();
    state.Session.reset();
    state.HeaderLines.clear();
    state.Sent = false;
    state.ResponseBody.clear();

    // The URL is converted to UTF-8 before it is split into its parts.
    std::optional<UrlComponents> parts = CrackUrl(codepage::TextToUtf8(url));
    if (!parts || !CheckPlatform()) {
        return false;
    }
    const Timeouts& timeouts = state.Timeouts;
    // The session always goes without a proxy.
    state.Session = Session::Open(Session::Access::NoProxy, {});
    if (!state.Session || !state.Session->SetTimeouts(timeouts.ResolveMs, timeouts.ConnectMs, timeouts.SendMs,
                                                      timeouts.ReceiveMs)) {
        return false;
    }
    state.Connection = Connection::Open(*state.Session, parts->Host, parts->Port);
    if (!state.Connection) {
        return false;
    }
    // An empty path becomes "/"; otherwise the extra part, such as the query, follows the path.
    std::string objectName = parts->Path.empty() ? "/" : parts->Path + parts->ExtraInfo;
    state.Request = Request::Open(*state.Connection, method, objectName, parts->Secure, state.Pool);
    if (!state.Request) {
        return false;
    }
    // These are applied now because they live in the request handle, which only Open makes.
    if (state.DecodeContent) {
        state.Request->DecodeContent();
    }
    if (state.OfferHttp2) {
        state.Request->OfferHttp2();
    }
    return true;
}

bool RequestObject::SetRequestHeader(std::string_view name, std::string_view value) {
    // Headers are taken only after Open and before a successful Send. Lines are checked only when
    // Send passes them to AddHeaders, so a line holding a control character makes Send fail there.
    if (!state_->Request || state_->Sent || name.empty()) {
        return false;
    }
    state_->HeaderLines.push_back(std::string(name) + ": " + std::string(value));
    return true;
}

void RequestObject::LimitResponseBody(std::size_t bytes) {
    // Without a request the limit is dropped, and a later Open makes a new request, so this call
    // must come after Open.
    if (state_->Request) {
        state_->Request->LimitBody(bytes);
    }
}

void RequestObject::LimitWholeRequest(std::chrono::milliseconds limit) {
    if (state_->Request) {
        state_->Request->LimitWholeRequest(limit);
    }
}

bool RequestObject::Send(std::string_view body, const BetweenSlices& betweenSlices) {
    State& state = *state_;
    if (!state.Request) {
        return false;
    }
    Request& request = *state.Request;
    std::string block;
    for (const std::string& line : state.HeaderLines) {
        block += line + "\r\n";
    }
    // libcurl's own cookies are always off. Cookies come only from the hop store, and with no
    // store set no Cookie is sent and none is kept.
    std::uint32_t disabled = kDisableCookies | (state.FollowRedirects ? 0 : kDisableRedirects);
    request.UseHopCookies(state.Cookies);
    // The steps run in order and the first one to fail makes Send return false. Sent then stays
    // false, so Status and the header queries read as empty.
    if (!request.SetOption(kOptionSecurityFlags, state.SecurityFlags) ||
        !request.SetOption(kOptionDisableFeature, disabled) || !request.AddHeaders(block) ||
        !request.Send(body, betweenSlices) || !request.ReceiveResponse()) {
        return false;
    }
    std::size_t available = 0;
    // Reads until the body ends, and the first read into an empty ResponseBody takes the whole
    // body without a copy. A broken body announces one more byte whose read fails, so Send returns
    // false.
    while (request.QueryDataAvailable(available) && available > 0) {
        std::size_t read = 0;
        if (!request.ReadData(state.ResponseBody, available, read)) {
            return false;
        }
    }
    // From here on Status and the header queries answer from the final response.
    state.Sent = true;
    return true;
}

bool RequestObject::Abandoned() const {
    return state_->Request && state_->Request->Abandoned();
}

int RequestObject::Status() const {
    return state_->Sent ? state_->Request->StatusCode() : 0;
}

std::string RequestObject::ResponseBody() const {
    return state_->ResponseBody;
}

std::optional<std::string> RequestObject::GetResponseHeader(std::string_view name) const {
    if (!state_->Sent) {
        return std::nullopt;
    }
    return state_->Request->ResponseHeader(name);
}

std::string RequestObject::GetAllResponseHeaders() const {
    if (!state_->Sent) {
        return {};
    }
    // For "HTTP/1.1 200 OK\r\nA: b\r\n" this gives "A: b\r\n"; the status line is dropped, and a
    // block with no CR LF gives an empty string.
    std::string block = state_->Request->QueryRawHeaders().value_or("");
    const std::size_t statusLineEnd = block.find("\r\n");
    return statusLineEnd == std::string::npos ? std::string() : block.substr(statusLineEnd + 2);
}

}  // namespace platform::http
