// Set-Cookie values read as RFC 6265 reads them, with the stricter refusals of today's browsers:
// control characters and names that are no token end the cookie, not the answer.
#include "web/set_cookie.h"

#include <limits>
#include <vector>

#include "text/ascii_case.h"
#include "text/blanks.h"
#include "text/decimal_digits.h"
#include "text/split.h"
#include "web/cookie_date.h"

namespace web {

namespace {

// Blanks a Set-Cookie value may hold between its parts.
std::string_view TrimWhitespace(std::string_view text) {
    // Only space and tab count; other blanks stay part of the text.
    return text::Trim(text, text::kSpaceAndTab);
}

// The characters of an HTTP token; no byte of 0x80 or above is one.
bool IsTokenCharacter(unsigned char c) {
    constexpr std::string_view kTokenMarks = "!#$%&'*+-.^_`|~";
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           kTokenMarks.find(static_cast<char>(c)) != std::string_view::npos;
}

// Digits with an optional leading "-"; saturated, since any huge number means "a long time".
std::optional<std::int64_t> ReadMaxAge(std::string_view text) {
    bool negative = text.starts_with('-');
    std::string_view digits = negative ? text.substr(1) : text;
    if (digits.empty()) {
        return std::nullopt;
    }
    // Far below the most an int64 holds, so that adding it to a time cannot overflow.
    constexpr auto kMost = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max() / 10 - 9);
    // A run shorter than the text means a non-digit, as in "12s" or "+5", and the attribute is
    // left out. A lone "-" has no digits. The cap keeps the negation below from overflowing.
    const text::DigitRun run = text::ReadDigits(digits, std::string_view::npos, kMost);
    if (run.Length != digits.size()) {
        return std::nullopt;
    }
    const auto seconds = static_cast<std::int64_t>(run.Value);
    return negative ? -seconds : seconds;
}

// Attribute names match ignoring ASCII case, and unknown ones are skipped. A call overwrites what
// an earlier attribute of that name set, except in three cases: an unreadable Expires, an
// unreadable Max-Age, or a Domain of only "." leaves the earlier value. Secure and HttpOnly are
// set by their name alone, whatever value follows.
void ApplyAttribute(std::string_view name, std::string_view value, SetCookie& cookie) {
    if (text::EqualsIgnoringCase(name, "expires")) {
        if (auto expires = ParseCookieDate(value)) {
            cookie.Expires = expires;
        }
    } else if (text::EqualsIgnoringCase(name, "max-age")) {
        if (auto maxAge = ReadMaxAge(value)) {
            cookie.MaxAgeSeconds = maxAge;
        }
    } else if (text::EqualsIgnoringCase(name, "domain")) {
        if (value.starts_with('.')) {
            value.remove_prefix(1);
        }
        if (!value.empty()) {
            cookie.Domain = text::FoldAscii(value);
        }
    } else if (text::EqualsIgnoringCase(name, "path")) {
        // Stored as given, and empty when the attribute has no "=" or no value.
        cookie.Path = std::string(value);
    } else if (text::EqualsIgnoringCase(name, "secure")) {
        cookie.Secure = true;
    } else if (text::EqualsIgnoringCase(name, "httponly")) {
        cookie.HttpOnly = true;
    }
}

}  // namespace

std::vector<std::string> SetCookieValuesOf(std::string_view responseHead) {
    constexpr std::string_view kName = "set-cookie:";
    std::vector<std::string> values;
    for (std::string_view line : text::SplitAtCrLf(responseHead)) {
        // The colon is part of the prefix, so a line such as "Set-Cookie2: x" is not taken.
        if (text::StartsWithIgnoringCase(line, kName)) {
            values.emplace_back(TrimWhitespace(line.substr(kName.size())));
        }
    }
    return values;
}

bool IsCookieName(std::string_view name) {
    if (name.empty()) {
        return false;
    }
    for (char c : name) {
        if (!IsTokenCharacter(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

bool HoldsControlCharacter(std::string_view text) {
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            return true;
        }
    }
    return false;
}

std::optional<SetCookie> ParseSetCookie(std::string_view setCookieValue) {
    std::vector<std::string_view> parts = text::SplitAt(setCookieValue, ";");
    if (parts.empty()) {
        return std::nullopt;
    }
    std::string_view pair = parts.front();
    // Only the first "=" splits: "a=b=c" gives the name "a" and the value "b=c".
    std::size_t equals = pair.find('=');
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    SetCookie cookie;
    cookie.Name = std::string(TrimWhitespace(pair.substr(0, equals)));
    cookie.Value = std::string(TrimWhitespace(pair.substr(equals + 1)));
    // The value is checked after trimming, so blanks at its ends pass but a tab inside it refuses
    // the cookie.
    if (!IsCookieName(cookie.Name) || HoldsControlCharacter(cookie.Value)) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < parts.size(); ++i) {
        std::string_view attribute = parts[i];
        std::size_t attributeEquals = attribute.find('=');
        std::string_view name = TrimWhitespace(attribute.substr(0, attributeEquals));
        // An attribute without "=", such as "Secure", gets an empty value.
        std::string_view value = attributeEquals == std::string_view::npos
                                     ? std::string_view{}
                                     : TrimWhitespace(attribute.substr(attributeEquals + 1));
        // Tabs and line breaks inside an attribute would break the Cookie header or the cookie file.
        if (HoldsControlCharacter(name) || HoldsControlCharacter(value)) {
            return std::nullopt;
        }
        ApplyAttribute(name, value, cookie);
    }
    return cookie;
}

}  // namespace web
