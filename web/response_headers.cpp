// The evaluation of the raw response header block, line by line.
#include "web/response_headers.h"

#include "text/ascii_case.h"
#include "text/blanks.h"
#include "text/split.h"
#include "web/cookies.h"

namespace web {

namespace {

// "HTTP/1.1 200 OK": the status starts at the tenth character.
constexpr std::size_t kStatusTextStart = 9;
// "HTTP/2 200": a version without a minor number is two characters shorter, and libcurl writes no
// reason phrase, only a blank, after the status.
constexpr std::string_view kMajorOnlyVersions[] = {"HTTP/2 ", "HTTP/3 "};

}  // namespace

std::string StatusTextOf(std::string_view rawHeaders) {
    std::size_t start = kStatusTextStart;
    for (std::string_view version : kMajorOnlyVersions) {
        if (rawHeaders.starts_with(version)) {
            start = version.size();
        }
    }
    if (rawHeaders.size() < start) {
        return {};
    }
    std::size_t end = rawHeaders.find("\r\n", start);
    if (end == std::string_view::npos) {
        return {};
    }
    std::string_view status = rawHeaders.substr(start, end - start);
    if (start != kStatusTextStart) {
        status = text::TrimEnd(status, text::kSpaceAndTab);
    }
    return std::string(status);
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
