// The cookies of a request that follows redirects, chosen hop by hop: before each exchange the
// request asks which cookies go to that hop's address, and after it hands over the Set-Cookie values
// the answer carried. A browser's cookie store stands behind it, so that a cookie set by one host
// never travels to another, and the client library's own cookie engine stays out of the way.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::http {

class HopCookies {
public:
    virtual ~HopCookies() = default;

    // The Cookie header's value for a request to `url` ("a=1; b=2"); empty sends no Cookie header.
    virtual std::string CookieHeaderFor(std::string_view url) = 0;
    // The values of the Set-Cookie headers of the answer from `url`, in the order they came.
    virtual void TakeSetCookies(std::string_view url, const std::vector<std::string>& setCookieValues) = 0;
};

}  // namespace platform::http
