// URL cracking, escaping, the URL handed to libcurl, and hosts on a domain.
#include "platform/http_url.h"

#include <gtest/gtest.h>

namespace {

using platform::http::ComposeUrl;
using platform::http::CrackUrl;
using platform::http::EscapeUnsafe;
using platform::http::HostIsOnDomain;

TEST(HttpUrl, CracksTheComponentsAsWritten) {
    struct Case {
        std::string url;
        bool secure;
        std::string host;
        int port;
        std::string path;
        std::string extra;
    };
    // The scheme is matched in any case, and ports 80 and 443 are filled in when none is written.
    // ExtraInfo is everything from the first '?' or '#'. "%20" and ".." stay undecoded, user info
    // is dropped, and an IPv6 host keeps its brackets.
    const Case cases[] = {
        {"http://www.baidu.com/s?wd=x&pn=0", false, "www.baidu.com", 80, "/s", "?wd=x&pn=0"},
        {"https://h/", true, "h", 443, "/", ""},
        {"HTTPS://H:8443", true, "H", 8443, "", ""},
        {"http://h?x=1", false, "h", 80, "", "?x=1"},
        {"http://h#top", false, "h", 80, "", "#top"},
        {"http://h/a%20b/../c?q#f", false, "h", 80, "/a%20b/../c", "?q#f"},
        {"http://user:pw@h:81/p", false, "h", 81, "/p", ""},
        {"http://[::1]:8080/x", false, "[::1]", 8080, "/x", ""},
        {"http://[::1]/x", false, "[::1]", 80, "/x", ""},
        {"http://h:65535/", false, "h", 65535, "/", ""},
        {"http://h/中 文", false, "h", 80, "/中 文", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto parts = CrackUrl(c.url);
        ASSERT_TRUE(parts.has_value());
        EXPECT_EQ(parts->Secure, c.secure);
        EXPECT_EQ(parts->Host, c.host);
        EXPECT_EQ(parts->Port, c.port);
        EXPECT_EQ(parts->Path, c.path);
        EXPECT_EQ(parts->ExtraInfo, c.extra);
    }
}

TEST(HttpUrl, RejectsWhatIsNotAnHttpUrl) {
    // Refused: other or missing schemes, an empty host (also after user info), port 0, above
    // 65535, negative or empty, brackets left open, empty or followed by text, and a leading
    // blank.
    const std::string cases[] = {
        "",
        "nourl",
        "ftp://x/",
        "http://",
        "https://",
        "http:/x",
        "http:x",
        "://x",
        "http://:80/",
        "http://x:0/",
        "http://x:65536/",
        "http://x:123456/",
        "http://x:-1/",
        "http://x:/",
        "http://[::1",
        "http://[]/",
        "http://[::1]x/",
        "http://u@/",
        " http://x/",
        "httpx://x/",
    };
    for (const std::string& url : cases) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(CrackUrl(url).has_value());
    }
}

TEST(HttpUrl, EscapesBlanksControlsAndHighBytesOnly) {
    // Only blanks, control bytes (including 0x7F) and bytes of 0x80 and above become %XX in
    // upper-case hex. The existing "%41" is not escaped a second time.
    EXPECT_EQ(EscapeUnsafe("/a b\tc\x7f?x=\xE4\xB8\xAD&y=%41#"), "/a%20b%09c%7F?x=%E4%B8%AD&y=%41#");
    // The explicit length keeps the NUL byte in the input, and it is escaped like any control
    // byte.
    EXPECT_EQ(EscapeUnsafe(std::string("\0", 1)), "%00");
    // Reserved and unreserved punctuation passes through untouched, brackets included.
    EXPECT_EQ(EscapeUnsafe("/-._~!$&'()*+,;=:@[]"), "/-._~!$&'()*+,;=:@[]");
}

TEST(HttpUrl, ComposesTheUrlWithoutTheFragment) {
    // The port is always written, even the scheme's default. The path is escaped, and everything
    // from '#' on is dropped.
    EXPECT_EQ(ComposeUrl(false, "h", 80, "/a b?q#frag"), "http://h:80/a%20b?q");
    // An IPv6 host gets brackets whether or not it came with them, and never a second pair.
    EXPECT_EQ(ComposeUrl(true, "::1", 443, "/"), "https://[::1]:443/");
    EXPECT_EQ(ComposeUrl(true, "[::1]", 8443, "/x"), "https://[::1]:8443/x");
}

TEST(HttpUrl, AHostIsOnItsDomainAndTheHostsUnderItOnly) {
    const struct {
        std::string_view Host;
        std::string_view Domain;
        bool OnDomain;
    } cases[] = {
        {"baidu.com", "baidu.com", true},     {"www.baidu.com", "baidu.com", true},
        {"a.b.baidu.com", "baidu.com", true}, {"WappAss.Baidu.COM", "baidu.com", true},
        {"notbaidu.com", "baidu.com", false}, {"baidu.com.evil.test", "baidu.com", false},
        {"com", "baidu.com", false},          {"baidu.com", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Host) + " on " + std::string(c.Domain));
        EXPECT_EQ(HostIsOnDomain(c.Host, c.Domain), c.OnDomain);
    }
}

}  // namespace
