// One Set-Cookie header value taken apart: the cookie's name and value and the attributes that say
// where it goes and how long it lives. Nothing here knows which host sent it.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace web {

struct SetCookie {
    std::string Name;
    std::string Value;
    std::optional<std::int64_t> MaxAgeSeconds;
    std::optional<std::chrono::sys_seconds> Expires;
    std::optional<std::string> Domain;  // lower case, a leading "." removed; never empty
    std::optional<std::string> Path;    // as given; may not start with "/"
    bool Secure = false;
    bool HttpOnly = false;
};

// nullopt for a value a browser ignores: no "=" before the first ";", an empty name, a name that is
// not a token, or a control character in the name, the value, or anywhere but between the parts. The
// last of an attribute given twice counts; an attribute that cannot be read is left out.
std::optional<SetCookie> ParseSetCookie(std::string_view setCookieValue);

// The values of the Set-Cookie lines of a response head ("Name: value" lines, CR LF after each), in
// their order.
std::vector<std::string> SetCookieValuesOf(std::string_view responseHead);

// A cookie name: one or more of the characters an HTTP token allows.
bool IsCookieName(std::string_view name);

// Whether `text` holds a byte below 0x20 or 0x7F.
bool HoldsControlCharacter(std::string_view text);

}  // namespace web
