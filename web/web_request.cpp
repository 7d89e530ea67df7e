// WebRequest: the steps of one request in their order, each failing with its own message. The
// handles live in the call and close in the order request, connection, session however it ends.
#include "web/web_request.h"

#include <climits>
#include <iterator>
#include <memory>
#include <optional>

#include "platform/codepage.h"
#include "platform/com.h"
#include "platform/http_request.h"
#include "platform/http_session.h"
#include "platform/http_url.h"
#include "regex/regex_matcher.h"
#include "web/header_block.h"
#include "web/page_charset.h"
#include "web/page_decoding.h"
#include "web/response_headers.h"
#include "web/web_messages.h"

namespace web {

namespace {

namespace http = platform::http;
namespace codepage = platform::codepage;

// How a call ends: through the end step, which processes pending events, or at once without them.
enum class Ending { ThroughEnd, AtOnce };

// The verbs in the order of RequestMethod's values.
const char* Verb(RequestMethod method) {
    static constexpr const char* kVerbs[] = {"GET",     "POST",   "HEAD",  "PUT",
                                             "OPTIONS", "DELETE", "TRACE", "CONNECT"};
    static_assert(std::size(kVerbs) == static_cast<std::size_t>(RequestMethod::Connect) + 1);
    const auto index = static_cast<std::size_t>(method);
    return index < std::size(kVerbs) ? kVerbs[index] : "GET";
}

int TimeoutMilliseconds(int timeoutSeconds) {
    int seconds = timeoutSeconds > 0 ? timeoutSeconds : kDefaultTimeoutSeconds;
    return seconds > INT_MAX / 1000 ? INT_MAX : seconds * 1000;
}

std::string_view UpToFirstZero(std::string_view bytes) {
    return bytes.substr(0, bytes.find('\0'));
}

// The text up to its first zero byte, in place.
std::string CutAtFirstZero(std::string text) {
    text.resize(UpToFirstZero(text).size());
    return text;
}

class RequestCall {
public:
    RequestCall(std::string_view url, const WebRequestOptions& options, WebRequestOutputs* outputs,
                const ProcessPendingEvents& processEvents, const GoOnWaiting& goOnWaiting,
                regex::RegexMatcher& matcher)
        : url_(url),
          options_(options),
          outputs_(outputs != nullptr ? *outputs : scratch_),
          callerReadsBytes_(outputs != nullptr && outputs->WantsResponseBytes),
          processEvents_(processEvents),
          goOnWaiting_(goOnWaiting),
          matcher_(matcher) {}

    // Every step from the platform check to the charset decoding; the first that fails ends the call
    // with its message.
    Ending Run();
    // The handles in the order request, connection, session.
    void Close() {
        request_.reset();
        connection_.reset();
        session_.reset();
    }
    std::string TakePageText() { return std::move(pageText_); }

private:
    Ending Fail(RequestFailure failure, Ending ending = Ending::ThroughEnd) {
        outputs_.Failure = failure;
        outputs_.StatusText = codepage::Utf8ToText(MessageOf(failure));
        return ending;
    }
    // The caller gave the request up: it ends at once, with no message.
    Ending Abandon() {
        outputs_.StatusText.clear();
        outputs_.Failure = RequestFailure::Abandoned;
        outputs_.Abandoned = true;
        return Ending::AtOnce;
    }
    bool OpenSession(bool secure);
    bool SetCredentials();
    bool SetCookieOption();
    std::string BuildHeaderBlock() const;
    std::string_view RequestBody() const;
    void ReadBody();
    void DecodeByDeclaredCharset();
    void KeepBodyAsResponseBytes();
    void ProcessEvents() const {
        if (processEvents_) {
            processEvents_();
        }
    }

    std::string_view url_;
    const WebRequestOptions& options_;
    WebRequestOutputs scratch_;
    WebRequestOutputs& outputs_;
    bool callerReadsBytes_;
    const ProcessPendingEvents& processEvents_;
    const GoOnWaiting& goOnWaiting_;
    regex::RegexMatcher& matcher_;
    std::unique_ptr<http::Session> session_;
    std::unique_ptr<http::Connection> connection_;
    std::unique_ptr<http::Request> request_;
    std::string body_;
    std::string pageText_;
};

Ending RequestCall::Run() {
    outputs_.Abandoned = false;
    outputs_.Failure = RequestFailure::None;
    outputs_.HttpStatus = 0;
    if (!http::CheckPlatform()) {
        return Fail(RequestFailure::NoPlatform, Ending::AtOnce);
    }
    std::optional<http::UrlComponents> parts = http::CrackUrl(codepage::TextToUtf8(url_));
    if (!parts) {
        return Fail(RequestFailure::BadUrl);
    }
    if (!OpenSession(parts->Secure)) {
        return Fail(RequestFailure::Session);
    }
    int timeoutMs = TimeoutMilliseconds(options_.TimeoutSeconds);
    if (!session_->SetTimeouts(timeoutMs, timeoutMs, timeoutMs, timeoutMs)) {
        return Fail(RequestFailure::Timeouts);
    }
    connection_ = http::Connection::Open(*session_, parts->Host, parts->Port);
    if (!connection_) {
        return Fail(RequestFailure::Connection);
    }
    // An empty path asks for "/" and leaves the extra information out.
    std::string objectName = parts->Path.empty() ? "/" : parts->Path + parts->ExtraInfo;
    request_ = http::Request::Open(*connection_, Verb(options_.Method), objectName, parts->Secure,
                                   options_.Connections);
    if (!request_) {
        return Fail(RequestFailure::RequestHandle);
    }
    if (!SetCredentials()) {
        return Fail(RequestFailure::Credentials, Ending::AtOnce);
    }
    if (!options_.VerifyCertificates &&
        !request_->SetOption(http::kOptionSecurityFlags, http::kSecurityIgnoreCertificateErrors)) {
        return Fail(RequestFailure::CertificateFlags, Ending::AtOnce);
    }
    if (!SetCookieOption()) {
        return Fail(RequestFailure::CookieOption, Ending::AtOnce);
    }
    if (options_.NoRedirect && !request_->SetOption(http::kOptionDisableFeature, http::kDisableRedirects)) {
        return Fail(RequestFailure::RedirectOption, Ending::AtOnce);
    }
    if (options_.DecodeContent) {
        request_->DecodeContent();
    }
    if (options_.OfferHttp2) {
        request_->OfferHttp2();
    }
    request_->UseHopHeaders(options_.HeadersPerHop);
    request_->LimitBody(options_.MostBodyBytes);
    if (!request_->AddHeaders(BuildHeaderBlock())) {
        return Fail(RequestFailure::Headers);
    }
    if (!request_->Send(RequestBody(), goOnWaiting_)) {
        return request_->Abandoned() ? Abandon() : Fail(RequestFailure::Send);
    }
    outputs_.VisitedUrls.clear();
    for (const std::string& url : request_->RequestedUrls()) {
        outputs_.VisitedUrls.push_back(codepage::Utf8ToText(url));
    }
    if (!request_->ReceiveResponse()) {
        return Fail(RequestFailure::Receive);
    }
    ReadBody();
    if (request_->BodyUndecodable() || request_->BodyCut()) {
        std::string().swap(body_);
        return Fail(RequestFailure::Read);
    }
    std::optional<std::string> rawHeaders = request_->QueryRawHeaders();
    if (!rawHeaders) {
        return Ending::ThroughEnd;
    }
    EvaluateResponseHeaders(*rawHeaders, options_, outputs_, processEvents_);
    // The answer's status line replaces a read failure's message, and so does its status.
    outputs_.Failure = RequestFailure::None;
    outputs_.HttpStatus = request_->StatusCode();
    DecodeByDeclaredCharset();
    return Ending::ThroughEnd;
}

bool RequestCall::OpenSession(bool secure) {
    if (options_.Proxy.empty()) {
        session_ = http::Session::Open(http::Session::Access::NoProxy, {});
    } else {
        // A plain-HTTP request names the proxy for its scheme only.
        std::string proxy = codepage::TextToUtf8(options_.Proxy);
        session_ = http::Session::Open(http::Session::Access::NamedProxy, secure ? proxy : "http=" + proxy);
    }
    return session_ != nullptr;
}

bool RequestCall::SetCredentials() {
    if (!options_.UserName.empty() && !options_.Password.empty() &&
        !request_->SetCredentials(http::AuthTarget::Server, http::kAuthSchemeBasic,
                                  codepage::TextToUtf8(options_.UserName),
                                  codepage::TextToUtf8(options_.Password))) {
        return false;
    }
    if (!options_.ProxyUserName.empty() && !options_.ProxyPassword.empty() &&
        !request_->SetCredentials(http::AuthTarget::Proxy, http::kAuthSchemeBasic,
                                  codepage::TextToUtf8(options_.ProxyUserName),
                                  codepage::TextToUtf8(options_.ProxyPassword))) {
        return false;
    }
    return true;
}

// The layer keeps its own cookie handling only when the caller sends cookies, and not when each
// hop's cookies come from the caller's store.
bool RequestCall::SetCookieOption() {
    if (options_.Cookies != nullptr) {
        request_->UseHopCookies(options_.Cookies);
        return request_->SetOption(http::kOptionDisableFeature, http::kDisableCookies);
    }
    if (options_.SendCookies.empty()) {
        return request_->SetOption(http::kOptionDisableFeature, http::kDisableCookies);
    }
    return request_->SetOption(http::kOptionEnableFeature, http::kEnableSslRevocation);
}

std::string RequestCall::BuildHeaderBlock() const {
    return web::BuildHeaderBlock({.ExtraHeaders = options_.ExtraHeaders,
                                  .SendCookies = options_.Cookies != nullptr
                                                     ? std::string_view()
                                                     : std::string_view(options_.SendCookies),
                                  .IsPost = options_.Method == RequestMethod::Post,
                                  .AddDefaultHeaders = options_.AddDefaultHeaders,
                                  .NormalizeHeaders = options_.NormalizeHeaders});
}

std::string_view RequestCall::RequestBody() const {
    return options_.BodyBytes.empty() ? std::string_view(options_.BodyText)
                                      : std::string_view(options_.BodyBytes);
}

// Chunks as large as the layer reports them; a failed read keeps what came before it.
void RequestCall::ReadBody() {
    std::size_t available = 0;
    while (request_->QueryDataAvailable(available) && available >= 1) {
        std::size_t read = 0;
        if (!request_->ReadData(body_, available, read)) {
            outputs_.StatusText = codepage::Utf8ToText(kMsgRead);
            return;
        }
    }
}

// The page text is the body up to its first zero byte; its start is searched for the declared
// charset. The whole body, not the page text, goes through the decoder; a name it does not know
// leaves the page text as it is. Without decoding the body itself becomes the page text. The body
// is copied only for a caller who reads ResponseBytes, and only when it is the page text as well;
// it is gone before the call's end step either way.
void RequestCall::DecodeByDeclaredCharset() {
    platform::com::Scope com;
    std::optional<std::string> charset = DeclaredCharset(matcher_, UpToFirstZero(body_));
    std::optional<std::string> decoded;
    if (charset && NeedsDecoding(*charset)) {
        decoded = DecodePage(body_, *charset);
    }
    if (decoded) {
        pageText_ = CutAtFirstZero(std::move(*decoded));
        KeepBodyAsResponseBytes();
    } else {
        if (callerReadsBytes_) {
            outputs_.ResponseBytes = body_;
        }
        pageText_ = CutAtFirstZero(std::move(body_));
    }
    if (charset) {
        ProcessEvents();
    }
}

void RequestCall::KeepBodyAsResponseBytes() {
    if (callerReadsBytes_) {
        outputs_.ResponseBytes = std::move(body_);
    }
    std::string().swap(body_);
}

}  // namespace

std::string WebRequest(std::string_view Url, const WebRequestOptions& options, WebRequestOutputs* outputs,
                       const ProcessPendingEvents& processEvents, const GoOnWaiting& goOnWaiting) {
    regex::RegexMatcher matcher;
    RequestCall call(Url, options, outputs, processEvents, goOnWaiting, matcher);
    if (call.Run() == Ending::ThroughEnd && processEvents) {
        processEvents();
    }
    call.Close();
    return call.TakePageText();
}

}  // namespace web
