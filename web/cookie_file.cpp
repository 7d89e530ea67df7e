// Cookie file lines written and read the way libcurl writes and reads them; a line that does not
// hold seven sound fields is skipped, so one damaged line costs one cookie.
#include "web/cookie_file.h"

#include <charconv>
#include <cstdint>
#include <optional>

#include "text/ascii_case.h"
#include "text/split.h"
#include "web/set_cookie.h"

namespace web {

namespace {

// Written at the top of every file; on reading, its '#' lines and the blank line are skipped like
// any comment or empty line.
constexpr std::string_view kHeader =
    "# Netscape HTTP Cookie File\n"
    "# The cookies search-collector keeps between its starts. Delete this file to forget them.\n"
    "\n";
// Unlike other '#' lines this is no comment: the prefix marks an HttpOnly cookie and the rest of
// the line is read as usual.
constexpr std::string_view kHttpOnlyPrefix = "#HttpOnly_";
constexpr std::size_t kFieldCount = 7;

std::string_view Flag(bool set) {
    return set ? "TRUE" : "FALSE";
}

std::optional<bool> ReadFlag(std::string_view field) {
    if (text::EqualsIgnoringCase(field, "TRUE")) {
        return true;
    }
    if (text::EqualsIgnoringCase(field, "FALSE")) {
        return false;
    }
    return std::nullopt;
}

std::optional<std::int64_t> ReadSeconds(std::string_view field) {
    std::int64_t seconds = 0;
    // from_chars takes an optional '-' but no '+' or spaces, and the whole field must be consumed,
    // so "12a" and "" are refused and a value beyond int64 reports an error.
    auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), seconds);
    if (error != std::errc{} || end != field.data() + field.size() || field.empty()) {
        return std::nullopt;
    }
    return seconds;
}

// Every field, an empty last one included.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    // n TABs give n + 1 fields, so a line ending in TAB has an empty value and "a\t\tb" has an
    // empty middle field.
    for (std::size_t tab = line.find('\t'); tab != std::string_view::npos; tab = line.find('\t')) {
        fields.push_back(line.substr(0, tab));
        line.remove_prefix(tab + 1);
    }
    fields.push_back(line);
    return fields;
}

std::optional<StoredCookie> ReadLine(std::string_view line, std::chrono::sys_seconds now) {
    StoredCookie cookie;
    // Tested before the comment check, because the prefix itself starts with '#'.
    if (line.starts_with(kHttpOnlyPrefix)) {
        cookie.HttpOnly = true;
        line.remove_prefix(kHttpOnlyPrefix.size());
    } else if (line.empty() || line.starts_with('#')) {
        return std::nullopt;
    }
    std::vector<std::string_view> fields = Fields(line);
    // A value holding a TAB makes eight fields, so such a line is dropped rather than misread.
    if (fields.size() != kFieldCount) {
        return std::nullopt;
    }
    std::string_view domain = fields[0];
    // The leading dot written for a domain cookie is stripped; HostOnly comes from the second
    // field, not from the dot.
    if (domain.starts_with('.')) {
        domain.remove_prefix(1);
    }
    std::optional<bool> shared = ReadFlag(fields[1]);
    std::optional<bool> secure = ReadFlag(fields[3]);
    std::optional<std::int64_t> expiry = ReadSeconds(fields[4]);
    // Any failed check drops the whole line: the flags must be TRUE or FALSE in any case, the path
    // must start with '/', and the expiry must be a whole number.
    if (domain.empty() || !shared || !fields[2].starts_with('/') || !secure || !expiry ||
        !IsCookieName(fields[5]) || HoldsControlCharacter(fields[6])) {
        return std::nullopt;
    }
    cookie.Domain = text::FoldAscii(domain);
    cookie.HostOnly = !*shared;
    cookie.Path = std::string(fields[2]);
    cookie.Secure = *secure;
    cookie.Persistent = true;
    cookie.Expiry = std::chrono::sys_seconds{std::chrono::seconds{*expiry}};
    cookie.Name = std::string(fields[5]);
    cookie.Value = std::string(fields[6]);
    // An expiry of 0 marks a session cookie, which outlives no program.
    if (cookie.Expiry <= now) {
        return std::nullopt;
    }
    return cookie;
}

}  // namespace

std::string CookieFileText(const std::vector<StoredCookie>& cookies) {
    std::string text(kHeader);
    for (const StoredCookie& cookie : cookies) {
        if (!cookie.Persistent) {
            continue;
        }
        if (cookie.HttpOnly) {
            text += kHttpOnlyPrefix;
        }
        // A domain cookie is written ".example.com" with TRUE in the next field, a host-only one
        // "example.com" with FALSE; ReadLine maps both back.
        text += (cookie.HostOnly ? "" : ".") + cookie.Domain;
        text += '\t';
        text += Flag(!cookie.HostOnly);
        text += '\t' + cookie.Path + '\t';
        text += Flag(cookie.Secure);
        // Whole seconds since 1970, the number ReadSeconds reads back.
        text += '\t' + std::to_string(cookie.Expiry.time_since_epoch().count());
        text += '\t' + cookie.Name + '\t' + cookie.Value + '\n';
    }
    return text;
}

std::vector<StoredCookie> ReadCookieFileText(std::string_view text, std::chrono::sys_seconds now) {
    std::vector<StoredCookie> cookies;
    for (std::string_view line : text::SplitAt(text, "\n")) {
        // A CRLF file leaves '\r' on every line after splitting at '\n'; it is removed so the
        // value field does not keep it.
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (std::optional<StoredCookie> cookie = ReadLine(line, now)) {
            cookies.push_back(std::move(*cookie));
        }
    }
    return cookies;
}

}  // namespace web
