// The evaluation of the raw response header block, line by line.
#include "web/response_headers.h"

#include "text/ascii_case.h"
#include "text/split.h"
#include "web/cookies.h"

namespace web {

namespace {

constexpr std::size_t kStatusTextStart = 9;

}  // namespace

std::string StatusTextOf(std::string_view rawHeaders) {
    if (rawHeaders.size() < kStatusTextStart) {
        return {};
    }
    std::size_t end = rawHeaders.find("\r\n", kStatusTextStart);
    if (end == std::string_view::npos) {
        return {};
    }
    return std::string(rawHeaders.substr(kStatusTextStart, end - kStatusTextStart));
}

void EvaluateResponseHeaders(std::string_view rawHeaders, const WebRequestOptions& options,
                             WebRequestOutputs& outputs, const ProcessPendingEvents& processEvents) {
    constexpr std::string_view kLocation = "Location: ";
    outputs.ResponseHeaders = std::string(rawHeaders);
    outputs.StatusText = StatusTextOf(rawHeaders);
    for (std::string_view line : text::SplitAtCrLf(rawHeaders)) {
        std::string cookie;
        if (CookieFromHeaderLine(line, cookie)) {
            outputs.ReturnedCookies += cookie + "; ";
        }
        if (text::StartsWithIgnoringCase(line, kLocation)) {
            outputs.RedirectLocation = std::string(line.substr(kLocation.size()));
        }
        if (processEvents) {
            processEvents();
        }
    }
    if (outputs.ReturnedCookies.ends_with("; ")) {
        outputs.ReturnedCookies.resize(outputs.ReturnedCookies.size() - 2);
    }
    if (options.MergeCookies && !options.SendCookies.empty()) {
        outputs.ReturnedCookies = MergeCookieText(options.SendCookies, outputs.ReturnedCookies);
    }
}

}  // namespace web
