// One libcurl transfer and the bookkeeping that tells its failures apart: a callback before the
// request is sent marks the connection as made, the header callback marks the head as complete, and
// the progress callback enforces "no progress for the send or receive timeout". A multi handle drives
// the transfer on the caller's thread, waiting for the sockets a slice at a time.
#include "platform/http_exchange.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>

#include "platform/http_connect_to_rules.h"
#include "platform/http_trusted_test_ca_rules.h"
#include "text/ascii_case.h"
#include "text/blanks.h"
#include "text/decimal_digits.h"

namespace platform::http {

namespace {

bool HasHeaderNamed(const std::vector<std::string>& lines, std::string_view name) {
    return std::any_of(lines.begin(), lines.end(), [name](const std::string& line) {
        std::size_t colon = line.find_first_of(":;");
        std::string_view lineName = std::string_view(line).substr(0, colon);
        return text::EqualsIgnoringCase(text::TrimEnd(lineName, text::kSpaceAndTab), name);
    });
}

std::string_view WithoutLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) {
        line.remove_suffix(1);
    }
    return line;
}

// Room for the announced body, so that it is not copied as it grows; a larger announcement than
// the cap is not trusted with memory before the bytes arrive.
void ReserveForBody(ExchangeResult& result) {
    constexpr std::uint64_t kMostReserved = 64ull << 20;
    for (const auto& [name, value] : result.Headers) {
        if (text::EqualsIgnoringCase(name, "Content-Length")) {
            std::uint64_t length = 0;
            auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
            if (error == std::errc() && end == value.data() + value.size()) {
                result.Body.reserve(static_cast<std::size_t>(std::min(length, kMostReserved)));
            }
            return;
        }
    }
}

// What the callbacks learn during one transfer.
struct Progress {
    const Timeouts* Limits = nullptr;
    curl_off_t BodySize = 0;
    bool Connected = false;
    bool HeadComplete = false;
    bool InHead = false;
    bool UploadDone = false;
    bool RequestSent = false;
    bool BodyCut = false;
    std::size_t MostBodyBytes = std::numeric_limits<std::size_t>::max();
    curl_off_t LastDown = -1;
    curl_off_t LastUp = -1;
    Clock::time_point LastProgress = Clock::now();
    ExchangeResult* Result = nullptr;
};

int OnConnected(void* user, char*, char*, int, int) {
    auto* progress = static_cast<Progress*>(user);
    progress->Connected = true;
    progress->LastProgress = Clock::now();
    return CURL_PREREQFUNC_OK;
}

// The head starts anew at every status line, so 1xx answers and anything before the final head are
// dropped; lines after the final head (trailers) are not part of it.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* progress = static_cast<Progress*>(user);
    std::string_view line(data, size * count);
    ExchangeResult& result = *progress->Result;
    progress->LastProgress = Clock::now();
    if (line.starts_with("HTTP/")) {
        result.RawHeaders.assign(WithoutLineEnd(line));
        result.RawHeaders += "\r\n";
        result.Headers.clear();
        // A status code has three digits; libcurl passes on no status line with other than three.
        constexpr std::size_t kStatusDigits = 3;
        std::size_t space = line.find(' ');
        std::string_view afterVersion = space == std::string_view::npos ? "" : line.substr(space + 1);
        result.Status = static_cast<int>(text::ReadDigits(afterVersion, kStatusDigits).Value);
        progress->InHead = true;
        progress->HeadComplete = false;
        return size * count;
    }
    if (!progress->InHead) {
        return size * count;
    }
    std::string_view content = WithoutLineEnd(line);
    if (content.empty()) {
        progress->InHead = false;
        progress->HeadComplete = result.Status >= 200;
        if (progress->HeadComplete) {
            ReserveForBody(result);
        }
        return size * count;
    }
    result.RawHeaders.append(content);
    result.RawHeaders += "\r\n";
    std::size_t colon = content.find(':');
    if (colon != std::string_view::npos) {
        result.Headers.emplace_back(text::Trim(content.substr(0, colon), text::kSpaceAndTab),
                                    text::Trim(content.substr(colon + 1), text::kSpaceAndTab));
    }
    return size * count;
}

// Past the most body bytes wanted, the short count makes libcurl end the transfer.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* progress = static_cast<Progress*>(user);
    progress->LastProgress = Clock::now();
    std::string& body = progress->Result->Body;
    const std::size_t wanted = std::min(size * count, progress->MostBodyBytes - body.size());
    body.append(data, wanted);
    if (wanted < size * count) {
        progress->BodyCut = true;
        return 0;
    }
    return size * count;
}

// Gives up when neither direction has moved for the timeout of the current phase: sending until the
// body is out, receiving after.
int OnTransferInfo(void* user, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded) {
    auto* progress = static_cast<Progress*>(user);
    Clock::time_point now = Clock::now();
    if (downloaded != progress->LastDown || uploaded != progress->LastUp) {
        progress->LastDown = downloaded;
        progress->LastUp = uploaded;
        progress->LastProgress = now;
    }
    if (uploaded >= progress->BodySize) {
        progress->UploadDone = true;
    }
    if (!progress->Connected) {
        return 0;
    }
    int limitMs = progress->UploadDone ? progress->Limits->ReceiveMs : progress->Limits->SendMs;
    bool stalled = limitMs > 0 && now - progress->LastProgress > std::chrono::milliseconds(limitMs);
    return stalled ? 1 : 0;
}

// libcurl adds some headers of its own; those the caller did not give are switched off, so the
// wire carries Host and then exactly the caller's lines (a kept-alive request's Connection line
// first).
std::vector<std::string> WireHeaderLines(const ExchangeRequest& request) {
    std::vector<std::string> lines;
    lines.reserve(request.HeaderLines.size() + 4);
    if (request.KeepAlive && !HasHeaderNamed(request.HeaderLines, "Connection")) {
        lines.emplace_back("Connection: keep-alive");
    }
    for (const std::string& line : request.HeaderLines) {
        // "Name:" alone would tell libcurl to drop the header; "Name;" sends it with no value.
        std::size_t colon = line.find(':');
        bool noValue = text::Trim(std::string_view(line).substr(colon + 1), text::kSpaceAndTab).empty();
        lines.push_back(noValue ? line.substr(0, colon) + ";" : line);
    }
    for (const char* own : {"Accept", "Expect", "Content-Type", "Accept-Encoding"}) {
        if (!HasHeaderNamed(request.HeaderLines, own)) {
            lines.push_back(std::string(own) + ":");
        }
    }
    return lines;
}

void SetVerb(CURL* easy, const ExchangeRequest& request) {
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, nullptr);
    curl_easy_setopt(easy, CURLOPT_NOBODY, 0L);
    if (request.Verb == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        return;
    }
    if (request.SendsBody) {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.Body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.Body.data());
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    if (request.Verb != (request.SendsBody ? "POST" : "GET")) {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.Verb.c_str());
    }
}

// Null pointers clear what an earlier hop set.
void SetCredentials(CURL* easy, const ExchangeRequest& request) {
    bool server = !request.UserName.empty() || !request.Password.empty();
    curl_easy_setopt(easy, CURLOPT_USERNAME, server ? request.UserName.c_str() : nullptr);
    curl_easy_setopt(easy, CURLOPT_PASSWORD, server ? request.Password.c_str() : nullptr);
    curl_easy_setopt(easy, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
    bool proxy = !request.ProxyUserName.empty() || !request.ProxyPassword.empty();
    curl_easy_setopt(easy, CURLOPT_PROXYUSERNAME, proxy ? request.ProxyUserName.c_str() : nullptr);
    curl_easy_setopt(easy, CURLOPT_PROXYPASSWORD, proxy ? request.ProxyPassword.c_str() : nullptr);
    curl_easy_setopt(easy, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC));
}

void SetTimeouts(CURL* easy, const Timeouts& timeouts) {
    // Resolving and connecting are one phase for libcurl; it gets the longer of the two limits.
    long connectMs = std::max(timeouts.ResolveMs, timeouts.ConnectMs);
    if (connectMs > 0) {
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
    } else {
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, 0L);
    }
}

ExchangeOutcome Classify(CURLcode code, const Progress& progress, const ExchangeRequest& request) {
    if ((code == CURLE_OK || progress.BodyCut) && progress.HeadComplete) {
        return ExchangeOutcome::Complete;
    }
    if (code == CURLE_BAD_CONTENT_ENCODING && progress.HeadComplete) {
        return ExchangeOutcome::Undecodable;
    }
    if (!progress.Connected || !progress.RequestSent) {
        return ExchangeOutcome::SendFailed;
    }
    if (!progress.HeadComplete) {
        bool bodyStuck = request.SendsBody && !progress.UploadDone && !request.Body.empty();
        return bodyStuck ? ExchangeOutcome::SendFailed : ExchangeOutcome::ReceiveFailed;
    }
    return ExchangeOutcome::BodyBroken;
}

// Runs the transfer until it ends, and hands the caller's hook a turn whenever a slice has passed.
// The time the hook takes moves the deadline and the "no progress" limit on: the server was not the
// one keeping the transfer waiting then. nullopt when the transfer ended by itself.
std::optional<ExchangeOutcome> Transfer(CURLM* multi, CURL* easy, Progress& progress, ExchangeWait& wait) {
    if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
        return ExchangeOutcome::SendFailed;
    }
    Clock::time_point& deadline = wait.Deadline;
    Clock::time_point sliceStart = Clock::now();
    for (;;) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK || running == 0) {
            return std::nullopt;
        }
        Clock::time_point now = Clock::now();
        if (now >= deadline) {
            return ExchangeOutcome::OutOfTime;
        }
        if (now - sliceStart >= kSlice) {
            if (wait.Hook) {
                const bool goOn = wait.Hook();
                const Clock::duration spent = Clock::now() - now;
                if (!goOn) {
                    return ExchangeOutcome::Abandoned;
                }
                deadline = deadline == Clock::time_point::max() ? deadline : deadline + spent;
                progress.LastProgress += spent;
                now += spent;
            }
            sliceStart = now;
        }
        const Clock::duration untilSliceEnd = sliceStart + kSlice - now;
        const Clock::duration untilDeadline = deadline - now;
        const auto waitMs =
            std::chrono::ceil<std::chrono::milliseconds>(std::min(untilSliceEnd, untilDeadline)).count();
        curl_multi_poll(multi, nullptr, 0, static_cast<int>(std::max<std::int64_t>(waitMs, 1)), nullptr);
    }
}

// How libcurl ended the transfer; a failure code when it has not said.
CURLcode DoneCode(CURLM* multi, CURL* easy) {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
            return message->data.result;
        }
    }
    return CURLE_FAILED_INIT;
}

}  // namespace

Exchange::Exchange(const ConnectionPool* pool)
    : ownMulti_(pool != nullptr && pool->Valid() ? nullptr : curl_multi_init()),
      multi_(ownMulti_ ? ownMulti_.get() : pool->Multi()),
      easy_(curl_easy_init()) {
    if (easy_ && !ownMulti_) {
        curl_easy_setopt(easy_.get(), CURLOPT_SHARE, pool->Share());
    }
}

ExchangeResult Exchange::Perform(const ExchangeRequest& request, ExchangeWait& wait) {
    ExchangeResult result;
    if (!Valid()) {
        return result;
    }
    // Every option is set on every call, so nothing of an earlier hop lingers. (curl_easy_reset is
    // avoided: with the cookie engine on it leaks libcurl's list of cookie files.)
    CURL* easy = easy_.get();

    Progress progress;
    progress.Limits = &request.Timeouts;
    progress.BodySize = request.SendsBody ? static_cast<curl_off_t>(request.Body.size()) : 0;
    progress.Result = &result;
    progress.MostBodyBytes = request.MostBodyBytes;

    CurlList headers(WireHeaderLines(request));
    CurlList connectTo(CurrentConnectToRules());

    curl_easy_setopt(easy, CURLOPT_URL, request.Url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    const long version = request.OfferHttp2 ? CURL_HTTP_VERSION_2TLS : CURL_HTTP_VERSION_1_1;
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, version);
    curl_easy_setopt(easy, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_PROXY, request.Proxy.c_str());
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, request.VerifyPeer ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, request.VerifyHost ? 2L : 0L);
    curl_easy_setopt(easy, CURLOPT_PROXY_SSL_VERIFYPEER, request.VerifyPeer ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_PROXY_SSL_VERIFYHOST, request.VerifyHost ? 2L : 0L);
    const std::string testCa = CurrentTestCa();
    curl_blob testCaBlob{const_cast<char*>(testCa.data()), testCa.size(), CURL_BLOB_COPY};
    curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, testCa.empty() ? nullptr : &testCaBlob);
    // "" lets libcurl decode every encoding it knows; the caller's own line names them on the wire.
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, request.DecodeContent ? "" : nullptr);
    // The engine, once started, keeps its jar for the handle's life.
    if (request.CookieEngine && !cookieEngineStarted_) {
        curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
        cookieEngineStarted_ = true;
    }
    SetVerb(easy, request);
    SetCredentials(easy, request);
    SetTimeouts(easy, request.Timeouts);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers.Get());
    curl_easy_setopt(easy, CURLOPT_CONNECT_TO, connectTo.Get());
    curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &OnConnected);
    curl_easy_setopt(easy, CURLOPT_PREREQDATA, &progress);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &progress);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &progress);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &OnTransferInfo);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &progress);

    const std::optional<ExchangeOutcome> cutShort = Transfer(multi_, easy, progress, wait);
    const CURLcode code = DoneCode(multi_, easy);
    curl_multi_remove_handle(multi_, easy);
    curl_off_t uploaded = 0;
    if (curl_easy_getinfo(easy, CURLINFO_SIZE_UPLOAD_T, &uploaded) == CURLE_OK &&
        uploaded >= progress.BodySize) {
        progress.UploadDone = true;
    }
    // libcurl refuses a request head above its own limit after connecting; nothing was sent then.
    long requestSize = 0;
    progress.RequestSent =
        curl_easy_getinfo(easy, CURLINFO_REQUEST_SIZE, &requestSize) == CURLE_OK && requestSize > 0;
    result.Outcome = cutShort ? *cutShort : Classify(code, progress, request);
    result.BodyCut = progress.BodyCut;
    if (result.Outcome == ExchangeOutcome::Undecodable) {
        std::string().swap(result.Body);
    }
    // The handle keeps pointers to the lists; they go when this call ends.
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, nullptr);
    curl_easy_setopt(easy, CURLOPT_CONNECT_TO, nullptr);
    return result;
}

}  // namespace platform::http
