// The request header block: name normalisation, the default lines and the Connection and Cookie
// rules.
#include "web/header_block.h"

#include <gtest/gtest.h>

namespace {

using web::BuildHeaderBlock;
using web::CapitalizeFirst;
using web::HeaderBlockSettings;
using web::HeaderValue;
using web::NormalizeHeaderNames;

// kDefaults is what BuildHeaderBlock gives for default settings: five lines joined by CR LF, with
// none after the last. Most other expectations add text before or after it, so changing a default
// line changes many cases.
const std::string kDefaults =
    "User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)\r\n"
    "Accept: text/html, application/xhtml+xml, */*\r\n"
    "Accept-Encoding: gbk, GB2312\r\n"
    "Accept-Language: zh-cn\r\n"
    "Cache-Control: no-cache";

// Only an ASCII lower-case letter in the first place is raised. Empty input stays empty, and a
// digit, a capital or a high byte passes through untouched.
TEST(HeaderBlock, CapitalizeFirstTouchesOnlyALeadingLowerCaseLetter) {
    EXPECT_EQ(CapitalizeFirst(""), "");
    EXPECT_EQ(CapitalizeFirst("abc"), "Abc");
    EXPECT_EQ(CapitalizeFirst("Abc"), "Abc");
    EXPECT_EQ(CapitalizeFirst("1bc"), "1bc");
    EXPECT_EQ(CapitalizeFirst("\xD6\xD0"), "\xD6\xD0");
}

TEST(HeaderBlock, NormalizesNamesAndDropsLinesWithoutColon) {
    // Only the name before the first colon is normalised: its first letter and each letter after a
    // hyphen are raised, as in x--y- becoming X--Y-. Lines with no colon, empty ones included, are
    // dropped. The kept lines are joined by CR LF with no trailing CR LF. A bare LF does not split
    // a line, so " b: 2" stays inside the value of A.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"user-agent: x", "User-Agent: x"},
        {"x-forwarded-for: a-b-c", "X-Forwarded-For: a-b-c"},
        {"x--y-: v", "X--Y-: v"},
        {"ALL-CAPS: v", "ALL-CAPS: v"},
        {"a: 1\r\n\r\nno colon\r\nb: 2\r\n", "A: 1\r\nB: 2"},
        {"\r\n\r\n", ""},
        {"only garbage", ""},
        {": empty name", ": empty name"},
        {"name:value:with:colons", "Name:value:with:colons"},
        {"a: 1\r\n", "A: 1"},
        {"a: 1\n b: 2", "A: 1\n b: 2"},
        {"\xD6\xD0-x: v", "\xD6\xD0-X: v"},
    };
    for (const auto& [block, expected] : cases) {
        SCOPED_TRACE(block);
        EXPECT_EQ(NormalizeHeaderNames(block), expected);
    }
}

// The key searched for includes the blank. "Connection:close" therefore yields an empty value, and
// in "Connection: a Connection: b" only the last key counts, giving b.
TEST(HeaderBlock, HeaderValueIsTheTextAfterTheLastConnectionKey) {
    EXPECT_EQ(HeaderValue("Connection: keep-alive"), "keep-alive");
    EXPECT_EQ(HeaderValue("Connection: a Connection: b"), "b");
    EXPECT_EQ(HeaderValue("Connection:close"), "");
}

TEST(HeaderBlock, BuildsTheBlockInTheEnginesOrder) {
    struct Case {
        const char* name;
        HeaderBlockSettings settings;
        std::string expected;
    };
    // The caller's lines come first, then each default whose key does not occur in them. The key
    // match ignores letter case and finds keys inside longer names, which is why X-Accept keeps
    // the Accept default out. A POST adds Content-Type before Cache-Control. Cookies are appended
    // as a CR LF, a Cookie line and a CR LF, unless the caller already sent a Cookie line.
    // SendCookies that already hold a cookie key are used as they stand.
    const Case cases[] = {
        {"defaults only", {}, kDefaults},
        {"post adds content type",
         {.IsPost = true},
         "User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)\r\n"
         "Accept: text/html, application/xhtml+xml, */*\r\n"
         "Accept-Encoding: gbk, GB2312\r\n"
         "Accept-Language: zh-cn\r\n"
         "Content-Type: application/x-www-form-urlencoded\r\n"
         "Cache-Control: no-cache"},
        {"post with the caller's content type",
         {.ExtraHeaders = "content-type: a/b", .IsPost = true},
         "Content-Type: a/b\r\n" + kDefaults},
        {"lower-case user agent keeps the default out",
         {.ExtraHeaders = "user-agent: me"},
         "User-Agent: me\r\nAccept: text/html, application/xhtml+xml, */*\r\nAccept-Encoding: gbk, "
         "GB2312\r\nAccept-Language: zh-cn\r\nCache-Control: no-cache"},
        {"a key inside another name counts",
         {.ExtraHeaders = "X-Accept: 1"},
         "X-Accept: 1\r\nUser-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; "
         "Trident/5.0)\r\n"
         "Accept-Encoding: gbk, GB2312\r\nAccept-Language: zh-cn\r\nCache-Control: no-cache"},
        {"no defaults", {.ExtraHeaders = "a: 1", .AddDefaultHeaders = false}, "A: 1"},
        {"nothing at all", {.AddDefaultHeaders = false}, ""},
        {"no normalisation keeps the final CR LF",
         {.ExtraHeaders = "x-a: 1", .AddDefaultHeaders = false, .NormalizeHeaders = false},
         "x-a: 1\r\n"},
        {"keep-alive line removed", {.ExtraHeaders = "Connection: keep-alive"}, kDefaults},
        {"keep-alive as the last line stays",
         {.ExtraHeaders = "Connection: keep-alive", .AddDefaultHeaders = false},
         "Connection: keep-alive"},
        {"other connection values stay",
         {.ExtraHeaders = "Connection: close", .AddDefaultHeaders = false},
         "Connection: close"},
        {"cookies become a Cookie line",
         {.SendCookies = "a=1; b=2", .AddDefaultHeaders = false},
         "\r\nCookie: a=1; b=2\r\n"},
        {"cookies that carry their own key",
         {.SendCookies = "cookie: a=1", .AddDefaultHeaders = false},
         "\r\ncookie: a=1\r\n"},
        {"the caller's Cookie line wins",
         {.ExtraHeaders = "COOKIE: mine", .SendCookies = "a=1", .AddDefaultHeaders = false},
         "COOKIE: mine"},
        {"cookies after an unnormalised block leave an empty line",
         {.ExtraHeaders = "x: 1",
          .SendCookies = "a=1",
          .AddDefaultHeaders = false,
          .NormalizeHeaders = false},
         "x: 1\r\n\r\nCookie: a=1\r\n"},
    };
    // SCOPED_TRACE puts the case name on any failure, so a broken expectation points to its row in
    // the table.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BuildHeaderBlock(c.settings), c.expected);
    }
}

TEST(HeaderBlock, CallersContentTypeInAnyLetterCaseKeepsTheDefaultOut) {
    // Normalisation only raises the first letter of each word.
    const std::pair<std::string, std::string> names[] = {{"Content-Type", "Content-Type"},
                                                         {"content-type", "Content-Type"},
                                                         {"CONTENT-TYPE", "CONTENT-TYPE"},
                                                         {"cOnTeNt-tYpE", "COnTeNt-TYpE"}};
    // Each spelling keeps the default Content-Type out even though normalisation leaves
    // CONTENT-TYPE and the mixed form unmatched to Content-Type. So the key lookup itself ignores
    // case. For example, cOnTeNt-tYpE is sent as COnTeNt-TYpE.
    for (const auto& [name, sent] : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(BuildHeaderBlock({.ExtraHeaders = name + ": text/plain", .IsPost = true}),
                  sent + ": text/plain\r\n" + kDefaults);
    }
    // The key has no blank: a line named Content-Type with no value keeps it out too, while a GET
    // never adds it.
    EXPECT_EQ(BuildHeaderBlock({.ExtraHeaders = "Content-Type:", .IsPost = true}),
              "Content-Type:\r\n" + kDefaults);
    // Without IsPost no Content-Type default exists, so an unrelated caller line simply precedes
    // the defaults.
    EXPECT_EQ(BuildHeaderBlock({.ExtraHeaders = "X-A: 1", .IsPost = false}), "X-A: 1\r\n" + kDefaults);
}

TEST(HeaderBlock, KeepAliveRuleLooksAtTheFirstConnectionLineOnly) {
    struct Case {
        const char* name;
        HeaderBlockSettings settings;
        std::string expected;
    };
    // A keep-alive line goes only when the first Connection line has exactly the value keep-alive
    // and the line ends in CR LF. Then every such line goes. A Connection line last in the block
    // has no CR LF and stays. Without normalisation, a lower-case name is not matched, and the
    // caller's trailing CR LF carries through, so the block ends in CR LF after the defaults.
    const Case cases[] = {
        {"every keep-alive line removed",
         {.ExtraHeaders = "Connection: keep-alive\r\nX: 1\r\nConnection: keep-alive"},
         "X: 1\r\n" + kDefaults},
        {"lower-case name normalised, then removed", {.ExtraHeaders = "connection: keep-alive"}, kDefaults},
        {"lower-case name without normalisation stays",
         {.ExtraHeaders = "connection: keep-alive", .NormalizeHeaders = false},
         "connection: keep-alive\r\n" + kDefaults + "\r\n"},
        {"another value first keeps every line",
         {.ExtraHeaders = "Connection: close\r\nConnection: keep-alive"},
         "Connection: close\r\nConnection: keep-alive\r\n" + kDefaults},
        {"value in another letter case stays",
         {.ExtraHeaders = "Connection: Keep-Alive"},
         "Connection: Keep-Alive\r\n" + kDefaults},
        {"a name that merely ends in Connection is no Connection line",
         {.ExtraHeaders = "X-Connection: keep-alive"},
         "X-Connection: keep-alive\r\n" + kDefaults},
        {"the last line has no CR LF and stays",
         {.ExtraHeaders = "X: 1\r\nConnection: keep-alive", .AddDefaultHeaders = false},
         "X: 1\r\nConnection: keep-alive"},
        {"removed before the cookies are added",
         {.ExtraHeaders = "Connection: keep-alive", .SendCookies = "a=1"},
         kDefaults + "\r\nCookie: a=1\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BuildHeaderBlock(c.settings), c.expected);
    }
}

TEST(HeaderBlock, HugeAndHighByteBlocksComeOutWhole) {
    // A hundred thousand keep-alive lines go in one pass, not one pass each.
    std::string many;
    // Each line is 24 bytes, so the block is 2,400,000 bytes. A removal that rescanned the block
    // once per line would make this case very slow.
    for (int i = 0; i < 100000; ++i) {
        many += "Connection: keep-alive\r\n";
    }
    EXPECT_EQ(BuildHeaderBlock({.ExtraHeaders = many + "X: 1"}), "X: 1\r\n" + kDefaults);

    // A 1 MiB value of one high byte must pass through normalisation unchanged, while only the
    // name becomes X-Big.
    const std::string big(1 << 20, '\xD6');
    EXPECT_EQ(BuildHeaderBlock({.ExtraHeaders = "x-big: " + big, .AddDefaultHeaders = false}),
              "X-Big: " + big);
    // High bytes at the start of a name are not lower-case letters and stay as they are, yet the
    // letter after the hyphen is still raised.
    EXPECT_EQ(BuildHeaderBlock({.ExtraHeaders = "\xD6\xD0-name: \x80\xFF", .AddDefaultHeaders = false}),
              "\xD6\xD0-Name: \x80\xFF");
    // The explicit length keeps the embedded NUL bytes, which a plain C string would cut at the
    // first NUL. Both the input and the expectation are built the same way.
    EXPECT_EQ(
        BuildHeaderBlock({.ExtraHeaders = std::string("a: \0\r\n\0: b", 9), .AddDefaultHeaders = false}),
        std::string("A: \0\r\n\0: b", 9));
}

}  // namespace
