// Fuzz target: the cookie store fed Set-Cookie values from a few addresses and cookie files read back
// into it. It stops on a broken promise too: a Cookie header with a control character or an item
// whose name is no token, a store over its limits, a cookie file that does not read back as written.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <chrono>
#include <string>
#include <string_view>

#include "text/split.h"
#include "web/cookie_file.h"
#include "web/cookie_store.h"
#include "web/set_cookie.h"

#include "fuzz/broken_promise.h"

namespace {

using namespace std::chrono;

// Each step of the input picks one of these six addresses by index. Together they give Set-Cookie
// values a secure and a plain scheme for one host, a deep path under a multi-label host, an IPv4
// address with a port, and a bracketed IPv6 host.
constexpr std::array<std::string_view, 6> kUrls{
    "https://www.baidu.com/s?wd=kw",
    "http://www.baidu.com/link?url=a",
    "https://a.b.example.co.uk/x/y/z",
    "http://127.0.0.1:8080/",
    "https://github.io/",
    "https://[::1]/p",
};

// An empty header passes as it is. Otherwise every item between "; " separators must start with a
// name that IsCookieName accepts. When an item has no '=', find returns npos and substr(0, npos)
// takes the whole item as its name.
bool HeaderKeepsItsPromises(std::string_view header) {
    if (header.empty()) {
        return true;
    }
    if (web::HoldsControlCharacter(header)) {
        return false;
    }
    for (std::string_view item : text::SplitAt(header, "; ")) {
        if (!web::IsCookieName(item.substr(0, item.find('=')))) {
            return false;
        }
    }
    return true;
}

bool SameCookie(const web::StoredCookie& a, const web::StoredCookie& b) {
    return a.Name == b.Name && a.Value == b.Value && a.Domain == b.Domain && a.Path == b.Path &&
           a.HostOnly == b.HostOnly && a.Secure == b.Secure && a.HttpOnly == b.HttpOnly &&
           a.Expiry == b.Expiry;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    // A fixed clock makes expiry decisions repeatable for one input. The same instant is given to
    // the store and to every cookie file read, so both judge expiry alike.
    const sys_seconds now = sys_days{2026y / 12 / 13};
    web::CookieStore store([now] { return now; });
    while (input.remaining_bytes() > 0) {
        // A range wider than one value takes a byte while any remain. So each pass consumes at
        // least one byte here, and the loop always ends.
        const std::string_view url = kUrls[input.ConsumeIntegralInRange<std::size_t>(0, kUrls.size() - 1)];
        // 0 offers a Set-Cookie value, 1 checks the header the store would send now, and 2
        // restores every cookie read from a random cookie file text.
        switch (input.ConsumeIntegralInRange(0, 2)) {
            case 0:
                store.TakeSetCookie(url, input.ConsumeRandomLengthString(512));
                break;
            case 1:
                REQUIRE(HeaderKeepsItsPromises(store.CookieHeaderFor(url)));
                break;
            default:
                for (const web::StoredCookie& cookie :
                     web::ReadCookieFileText(input.ConsumeRandomLengthString(1024), now)) {
                    store.Restore(cookie);
                }
                break;
        }
    }
    // After the whole sequence the store must be within its count limit, and each cookie within
    // its name-plus-value byte limit.
    const std::vector<web::StoredCookie> held = store.Cookies();
    REQUIRE(held.size() <= web::kMostCookies);
    std::vector<web::StoredCookie> persistent;
    for (const web::StoredCookie& cookie : held) {
        REQUIRE(cookie.Name.size() + cookie.Value.size() <= web::kMostCookieBytes);
        if (cookie.Persistent) {
            persistent.push_back(cookie);
        }
    }
    // All held cookies are written, but only the persistent ones may come back. They must come
    // back in the order Cookies() gave them, so index i is compared with index i.
    const std::vector<web::StoredCookie> readBack = web::ReadCookieFileText(web::CookieFileText(held), now);
    REQUIRE(readBack.size() == persistent.size());
    for (std::size_t i = 0; i < readBack.size(); ++i) {
        REQUIRE(SameCookie(readBack[i], persistent[i]));
    }
    // A final header check for every address, not only the ones the input happened to pick.
    for (std::string_view url : kUrls) {
        REQUIRE(HeaderKeepsItsPromises(store.CookieHeaderFor(url)));
    }
    return 0;
}
