// One HTTP request over libcurl, taken in the steps the web engine above it was written for: opened
// on a connection with a verb and an object name, then credentials, options, headers, send, receive,
// query data available, read data and the raw response headers. Each step fails on its own, so the
// engine can tell which of its numbered messages a failure gets.
//
// The whole exchange, redirects included, runs during Send, waiting for the network in slices with
// the caller's hook between them. Send fails when nothing reached the first server, or when the hook
// gave the request up (Abandoned tells); ReceiveResponse fails when no final response head came back,
// also when the whole request took longer than its limit; ReadData fails after the chunks already
// received when the body broke off.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/http_connection_pool.h"
#include "platform/http_exchange.h"
#include "platform/http_hop_cookies.h"
#include "platform/http_hop_headers.h"
#include "platform/http_session.h"

namespace platform::http {

// Option numbers and values as the service numbers them.
inline constexpr int kOptionSecurityFlags = 31;
inline constexpr int kOptionDisableFeature = 63;
inline constexpr int kOptionEnableFeature = 79;
inline constexpr std::uint32_t kSecurityIgnoreUnknownCa = 0x100;
inline constexpr std::uint32_t kSecurityIgnoreWrongUsage = 0x200;
inline constexpr std::uint32_t kSecurityIgnoreCnInvalid = 0x1000;
inline constexpr std::uint32_t kSecurityIgnoreDateInvalid = 0x2000;
// Every certificate error the layer can ignore (0x3300): what the web engine asks for unless its
// caller wants the certificate verified, as the pages it fetches may have any certificate.
inline constexpr std::uint32_t kSecurityIgnoreCertificateErrors =
    kSecurityIgnoreUnknownCa | kSecurityIgnoreWrongUsage | kSecurityIgnoreCnInvalid |
    kSecurityIgnoreDateInvalid;
inline constexpr std::uint32_t kDisableCookies = 1;
inline constexpr std::uint32_t kDisableRedirects = 2;
inline constexpr std::uint32_t kDisableAuthentication = 4;
inline constexpr std::uint32_t kDisableKeepAlive = 8;
inline constexpr std::uint32_t kEnableSslRevocation = 1;

enum class AuthTarget { Server = 0, Proxy = 1 };
inline constexpr int kAuthSchemeBasic = 1;

// The most redirects one request follows.
inline constexpr int kMaxRedirects = 10;

class Request {
public:
    // nullptr when the verb holds blanks or control characters or libcurl has no handle. An empty
    // verb is "GET", an empty object name "/". Text is UTF-8 (the object name) or bytes. With a
    // pool, the request takes a kept connection when there is one, asks for it to be kept alive and
    // leaves it in the pool when it ends.
    static std::unique_ptr<Request> Open(const Connection& connection, std::string_view verb,
                                         std::string_view objectName, bool secure,
                                         const ConnectionPool* pool = nullptr);

    // Basic credentials for the server or the proxy; false for another scheme.
    bool SetCredentials(AuthTarget target, int scheme, std::string_view userName, std::string_view password);
    // False for an option or value the layer does not know.
    bool SetOption(int option, std::uint32_t value);
    // Header lines separated by CR LF; empty lines are skipped. False, adding nothing, when a line
    // has no ":" or no name, or holds a control character other than a tab.
    bool AddHeaders(std::string_view block);

    // Reads at most `bytes` of the response body; the rest is not downloaded.
    void LimitBody(std::size_t bytes) { first_.MostBodyBytes = bytes; }
    // A shorter limit on the whole request than WholeRequestLimit(), which stays the longest.
    void LimitWholeRequest(std::chrono::milliseconds limit) { wholeLimit_ = limit; }
    // Hands on bodies that come gzip, deflate, br or zstd encoded decoded; the limit counts decoded
    // bytes. A body that does not decode is dropped and reading it fails.
    void DecodeContent() { first_.DecodeContent = true; }
    // Each hop's Cookie header comes from `cookies`, in place of any Cookie line the headers hold,
    // and each answer's Set-Cookie values go to it; libcurl's own cookie engine stays off. A value
    // that holds a control character is not sent.
    void UseHopCookies(HopCookies* cookies);
    // Before each hop, `headers` may change the lines that hop sends (see HopHeaders); it outlives
    // the request.
    void UseHopHeaders(HopHeaders* headers) { hopHeaders_ = headers; }
    // Over https, offers HTTP/2 through ALPN; the server's choice holds.
    void OfferHttp2() { first_.OfferHttp2 = true; }

    bool Send(std::string_view body = {}, const BetweenSlices& betweenSlices = {});
    // True when the hook gave the request up during Send: nothing more was read.
    bool Abandoned() const { return stage_ == Stage::Abandoned; }
    // True when the final answer's body went on past the LimitBody bytes it kept.
    bool BodyCut() const { return stage_ == Stage::Received && response_.BodyCut; }
    // True when the final answer's body did not decode.
    bool BodyUndecodable() const {
        return stage_ == Stage::Received && response_.Outcome == ExchangeOutcome::Undecodable;
    }
    bool ReceiveResponse();
    // How many body bytes can be read now: the whole exchange has run, so everything received and
    // not read yet; 0 at the end of the body. False before a response was received.
    bool QueryDataAvailable(std::size_t& available);
    // Copies up to `size` of the available bytes. False when the body broke off here.
    bool ReadData(char* buffer, std::size_t size, std::size_t& read);
    // The same, appending to `body`; a first read of the whole body hands it over without a copy.
    bool ReadData(std::string& body, std::size_t size, std::size_t& read);
    // The final response's status line and header lines, each ending in CR LF; nullopt before a
    // response was received.
    std::optional<std::string> QueryRawHeaders() const;

    int StatusCode() const;
    // The first response header of that name (letter case ignored).
    std::optional<std::string> ResponseHeader(std::string_view name) const;
    // The URL of every exchange Send made, the first and then each redirect hop, in order, as sent
    // (UTF-8, escaped). A caller can tell from it where a redirect chain went on its way.
    const std::vector<std::string>& RequestedUrls() const { return requestedUrls_; }

private:
    explicit Request(const ConnectionPool* pool) : exchange_(pool) {}
    // The bytes the next read of `size` hands out; 0 before a response and at the body's end.
    std::size_t NextChunkSize(std::size_t size) const;
    bool EmptyReadSucceeds(std::size_t size) const;
    bool BodyFailed() const {
        return response_.Outcome == ExchangeOutcome::BodyBroken ||
               response_.Outcome == ExchangeOutcome::Undecodable;
    }
    // The exchange of one hop, with its header lines adjusted and its cookies asked for before, and
    // its cookies handed over after.
    ExchangeResult PerformHop(ExchangeRequest& hop, ExchangeWait& wait);

    ExchangeRequest first_;
    HopCookies* hopCookies_ = nullptr;
    HopHeaders* hopHeaders_ = nullptr;
    bool followRedirects_ = true;
    Exchange exchange_;
    enum class Stage { Opened, Sent, ReceiveFailed, Received, Abandoned } stage_ = Stage::Opened;
    ExchangeResult response_;
    std::size_t readOffset_ = 0;
    std::vector<std::string> requestedUrls_;
    std::optional<std::chrono::milliseconds> wholeLimit_;
};

}  // namespace platform::http
