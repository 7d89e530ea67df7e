// The evaluation of a raw response header block: status text, cookies, redirect target, events.
#include "web/response_headers.h"

#include <gtest/gtest.h>

namespace {

// The status text is taken from after the version's blank up to the first CRLF. Without a CRLF the
// result is empty. "HTTP/1.1 20\r\n0 OK" gives "20" because only the first line counts. A trailing
// blank, as in the HTTP/2 lines, is dropped.
TEST(ResponseHeaders, StatusTextStartsAfterTheVersion) {
    const std::pair<std::string, std::string> cases[] = {
        {"HTTP/1.1 200 OK\r\n", "200 OK"},
        {"HTTP/1.1 404 Not Found\r\nA: b\r\n", "404 Not Found"},
        {"HTTP/1.0 302\r\n", "302"},
        {"HTTP/1.1 200 OK", ""},
        {"HTTP/1.1 \r\n", ""},
        {"short\r\n", ""},
        {"", ""},
        {"HTTP/1.1 20\r\n0 OK\r\n", "20"},
        // libcurl's status line of an HTTP/2 answer has no minor version and no reason phrase.
        {"HTTP/2 200 \r\n", "200"},
        {"HTTP/2 302 \r\nlocation: /x\r\n", "302"},
        {"HTTP/3 404 \r\n", "404"},
        {"HTTP/2\r\n", ""},
    };
    for (const auto& [raw, status] : cases) {
        SCOPED_TRACE(raw);
        EXPECT_EQ(web::StatusTextOf(raw), status);
    }
}

// Header names are compared regardless of case, and "Location:/no-blank" is ignored because the
// name must be followed by ": ". That leaves "/second" as the last Location kept. Cookies are
// appended after the "old=0; " already present, keeping only name=value before the first ";". The
// callback fires once per line, status line included: 6 in total.
TEST(ResponseHeaders, FillsTheOutputsLineByLine) {
    const std::string raw =
        "HTTP/1.1 302 Found\r\nSet-Cookie: a=1; path=/\r\nlocation: /first\r\nSet-Cookie: b=2\r\n"
        "LOCATION: /second\r\nLocation:/no-blank\r\n";
    web::WebRequestOptions options;
    web::WebRequestOutputs out;
    out.ReturnedCookies = "old=0; ";
    int events = 0;
    web::EvaluateResponseHeaders(raw, options, out, [&events] { ++events; });
    EXPECT_EQ(out.ResponseHeaders, raw);
    EXPECT_EQ(out.StatusText, "302 Found");
    EXPECT_EQ(out.ReturnedCookies, "old=0; a=1; b=2");
    EXPECT_EQ(out.RedirectLocation, "/second");
    EXPECT_EQ(events, 6);
}

// Sent cookies are appended after the returned ones unless the response already set the same name.
// Here b=2 is dropped because b=3 came back. With MergeCookies off, only the returned cookies
// remain.
TEST(ResponseHeaders, MergesTheSentCookiesUnlessSwitchedOff) {
    const std::string raw = "HTTP/1.1 200 OK\r\nSet-Cookie: b=3\r\n";
    web::WebRequestOptions options;
    options.SendCookies = "a=1; b=2";
    web::WebRequestOutputs merged;
    web::EvaluateResponseHeaders(raw, options, merged, {});
    EXPECT_EQ(merged.ReturnedCookies, "b=3; a=1");
    options.MergeCookies = false;
    web::WebRequestOutputs unmerged;
    web::EvaluateResponseHeaders(raw, options, unmerged, {});
    EXPECT_EQ(unmerged.ReturnedCookies, "b=3");
}

// Lines must end in CRLF; with bare line feeds nothing after the status line is read. Zero bytes
// and high bytes are kept as they are, and megabyte values are kept whole. A header with an empty
// value, or without a blank after its colon, adds nothing.
TEST(ResponseHeaders, LinesOfAnyShapeGiveAClearResult) {
    const std::string big(1 << 20, 'x');
    struct Case {
        const char* name;
        std::string raw;
        std::string cookies;
        std::string location;
    };
    const Case cases[] = {
        {"empty block", "", "", ""},
        {"status line alone", "HTTP/1.1 200 OK", "", ""},
        {"empty Set-Cookie", "HTTP/1.1 200 OK\r\nSet-Cookie: \r\n", "", ""},
        {"Set-Cookie without =", "HTTP/1.1 200 OK\r\nSet-Cookie: flag\r\n", "flag", ""},
        {"Set-Cookie without blank is no cookie", "HTTP/1.1 200 OK\r\nSet-Cookie:a=1\r\n", "", ""},
        {"megabyte cookie", "HTTP/1.1 200 OK\r\nSet-Cookie: k=" + big + "; path=/\r\n", "k=" + big, ""},
        {"empty Location", "HTTP/1.1 302 Found\r\nLocation: \r\n", "", ""},
        {"Location without blank is none", "HTTP/1.1 302 Found\r\nLocation:/x\r\n", "", ""},
        {"megabyte Location", "HTTP/1.1 302 Found\r\nLocation: /" + big + "\r\n", "", "/" + big},
        {"high bytes",
         "HTTP/1.1 200 \xB3\xC9\xB9\xA6\r\nLocation: /\xD6\xD0\x80\xFF\r\nSet-Cookie: \xC3\xFB=\xFF\r\n",
         "\xC3\xFB=\xFF", "/\xD6\xD0\x80\xFF"},
        {"bare line feeds", "HTTP/1.1 200 OK\nSet-Cookie: a=1\nLocation: /x\n", "", ""},
        {"zero bytes", std::string("HTTP/1.1 200 OK\r\nSet-Cookie: a\0b=1\r\nLocation: /\0\r\n", 50),
         std::string("a\0b=1", 5), std::string("/\0", 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        web::WebRequestOutputs out;
        web::EvaluateResponseHeaders(c.raw, {}, out, {});
        EXPECT_EQ(out.ResponseHeaders, c.raw);
        EXPECT_EQ(out.ReturnedCookies, c.cookies);
        EXPECT_EQ(out.RedirectLocation, c.location);
    }
}

// All 20000 cookies keep their order, joined by "; ". The sent c0 is dropped because c0 came back,
// and extra=1 is appended. Events number 20001: one per cookie line plus the status line.
TEST(ResponseHeaders, KeepsThousandsOfCookiesInTheirOrder) {
    constexpr int kCookies = 20000;
    std::string raw = "HTTP/1.1 200 OK\r\n";
    std::string expected;
    for (int i = 0; i < kCookies; ++i) {
        raw += "Set-Cookie: c" + std::to_string(i) + "=" + std::to_string(i) + "; path=/\r\n";
        expected += (i == 0 ? "c" : "; c") + std::to_string(i) + "=" + std::to_string(i);
    }
    web::WebRequestOptions options;
    options.SendCookies = "c0=sent; extra=1";
    web::WebRequestOutputs out;
    int events = 0;
    web::EvaluateResponseHeaders(raw, options, out, [&events] { ++events; });
    EXPECT_EQ(out.ReturnedCookies, expected + "; extra=1");
    EXPECT_EQ(events, kCookies + 1);
}

}  // namespace
