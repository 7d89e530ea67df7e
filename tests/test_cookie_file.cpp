// The cookie file's text: what is written for which cookie, and what a file with damaged or
// outdated lines still gives.
#include "web/cookie_file.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono;
using web::StoredCookie;

// Checks the cookie file text in both directions. CookieFileText writes a header and one
// tab-separated line per persistent cookie. ReadCookieFileText parses such text back, keeping only
// lines that parse fully and have not expired at the time given. kNow is that time, and kLater,
// one day past it, is the expiry the written cookies share.
const sys_seconds kNow = sys_days{2026y / 12 / 13};
const sys_seconds kLater = kNow + 24h;  // 1797206400

TEST(CookieFile, PersistentCookiesAreWrittenInSevenFieldsAfterTheHeader) {
    const std::vector<StoredCookie> cookies{
        {.Name = "BAIDUID",
         .Value = "AB:FG=1",
         .Domain = "baidu.com",
         .Path = "/",
         .HostOnly = false,
         .Persistent = true,
         .Expiry = kLater},
        {.Name = "sid",
         .Value = "",
         .Domain = "www.baidu.com",
         .Path = "/s",
         .HostOnly = true,
         .Secure = true,
         .HttpOnly = true,
         .Persistent = true,
         .Expiry = kLater},
        {.Name = "session", .Value = "gone", .Domain = "www.baidu.com", .Path = "/"},
    };
    const std::string text = web::CookieFileText(cookies);
    EXPECT_TRUE(text.starts_with("# Netscape HTTP Cookie File\n")) << text;
    // A cookie for subdomains gets a leading dot and TRUE in the second field, and a host-only
    // cookie gets neither. HttpOnly becomes a #HttpOnly_ prefix on the domain, and an empty value
    // leaves the line ending in a tab.
    EXPECT_TRUE(
        text.ends_with("\n"
                       ".baidu.com\tTRUE\t/\tFALSE\t1797206400\tBAIDUID\tAB:FG=1\n"
                       "#HttpOnly_www.baidu.com\tFALSE\t/s\tTRUE\t1797206400\tsid\t\n"))
        << text;
    // The third cookie is not persistent, so nothing of it is written.
    EXPECT_EQ(text.find("session"), std::string::npos);
}

TEST(CookieFile, WhatIsWrittenIsReadBack) {
    const std::vector<StoredCookie> cookies{
        {.Name = "a",
         .Value = "1 2",
         .Domain = "example.com",
         .Path = "/",
         .HostOnly = false,
         .Persistent = true,
         .Expiry = kLater},
        {.Name = "b",
         .Value = "x=y",
         .Domain = "www.example.com",
         .Path = "/p/q",
         .HostOnly = true,
         .Secure = true,
         .HttpOnly = true,
         .Persistent = true,
         .Expiry = kLater + 1s},
    };
    // Both expiries fall after kNow, so neither cookie is dropped on reading.
    std::vector<StoredCookie> read = web::ReadCookieFileText(web::CookieFileText(cookies), kNow);
    ASSERT_EQ(read.size(), 2u);
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].Name, cookies[i].Name);
        EXPECT_EQ(read[i].Value, cookies[i].Value);
        EXPECT_EQ(read[i].Domain, cookies[i].Domain);
        EXPECT_EQ(read[i].Path, cookies[i].Path);
        EXPECT_EQ(read[i].HostOnly, cookies[i].HostOnly);
        EXPECT_EQ(read[i].Secure, cookies[i].Secure);
        EXPECT_EQ(read[i].HttpOnly, cookies[i].HttpOnly);
        // The cookies read back here come back marked persistent.
        EXPECT_TRUE(read[i].Persistent);
        EXPECT_EQ(read[i].Expiry, cookies[i].Expiry);
    }
}

TEST(CookieFile, AFileWithBadLinesIsReadForItsGoodOnes) {
    const std::string text =
        "# Netscape HTTP Cookie File\r\n"
        "\r\n"
        ".example.com\tTRUE\t/\tFALSE\t1797206400\tgood1\tv1\r\n"
        "# .example.com\tTRUE\t/\tFALSE\t1797206400\tcommented\tv\n"
        ".example.com\tTRUE\t/\tFALSE\t1797206400\tsix-fields\n"
        ".example.com\tTRUE\t/\tFALSE\t1797206400\teight\tv\textra\n"
        ".example.com\tMAYBE\t/\tFALSE\t1797206400\tbadflag\tv\n"
        ".example.com\tTRUE\t/\tno\t1797206400\tbadsecure\tv\n"
        ".example.com\tTRUE\t/\tFALSE\tsoon\tbadexpiry\tv\n"
        ".example.com\tTRUE\t/\tFALSE\t-5\tnegative\tv\n"
        ".example.com\tTRUE\t/\tFALSE\t0\tsession\tv\n"
        ".example.com\tTRUE\t/\tFALSE\t1797120000\texpired-now\tv\n"
        ".example.com\tTRUE\trelative\tFALSE\t1797206400\tbadpath\tv\n"
        "\tTRUE\t/\tFALSE\t1797206400\tnodomain\tv\n"
        ".example.com\tTRUE\t/\tFALSE\t1797206400\tHost: evil.test\tv\n"
        ".example.com\tTRUE\t/\tFALSE\t1797206400\tctl\tv\x01v\n"
        "garbage without tabs\n"
        "#HttpOnly_Www.Example.com\tfalse\t/x\ttrue\t1797206401\tgood2\t\n"
        "www.example.com\tFALSE\t/\tFALSE\t1797206400\tgood3\tlast-line-without-newline";
    // Only three lines survive: good1 despite its CRLF ending, good2 with its #HttpOnly_ prefix,
    // lowercase flags and mixed-case domain, and good3 on a last line with no newline. The refused
    // lines are a commented line, six or eight fields, a flag other than TRUE or FALSE, a
    // non-numeric, negative or zero expiry, an expiry equal to kNow, a path not starting with a
    // slash, an empty domain, a name containing a colon and space, a control byte in a value, and
    // a line without tabs.
    std::vector<StoredCookie> read = web::ReadCookieFileText(text, kNow);
    // On a wrong count, the first and last names read are printed.
    ASSERT_EQ(read.size(), 3u) << (read.empty() ? "" : read[0].Name + " " + read.back().Name);
    EXPECT_EQ(read[0].Name, "good1");
    EXPECT_EQ(read[0].Domain, "example.com");
    EXPECT_FALSE(read[0].HostOnly);
    EXPECT_EQ(read[1].Name, "good2");
    // The domain is stored lowercased.
    EXPECT_EQ(read[1].Domain, "www.example.com");
    EXPECT_TRUE(read[1].HostOnly);
    EXPECT_TRUE(read[1].HttpOnly);
    EXPECT_TRUE(read[1].Secure);
    EXPECT_EQ(read[1].Value, "");
    EXPECT_EQ(read[2].Value, "last-line-without-newline");
}

}  // namespace
