// URL cracking and escaping for the HTTP layer.
#include "platform/http_url.h"

#include <algorithm>

#include "text/ascii_case.h"
#include "text/decimal_digits.h"
#include "text/percent_encoding.h"

namespace platform::http {

namespace {

// The port digits after the host; nullopt for anything but 1 to 65535 in at most five digits.
std::optional<int> ParsePort(std::string_view digits) {
    // Five digits suffice for 65535, the highest port.
    constexpr std::size_t kMostDigits = 5;
    text::DigitRun run = text::ReadDigits(digits);
    // The digits must cover the whole text, so "80a" fails, and 0 or 65536 fail too; "8080" gives
    // 8080.
    if (run.Length == 0 || run.Length != digits.size() || run.Length > kMostDigits || run.Value < 1 ||
        run.Value > 65535) {
        return std::nullopt;
    }
    return static_cast<int>(run.Value);
}

// Blanks, control characters and bytes of 0x80 or more are escaped.
bool IsSafeInPath(unsigned char byte) {
    return byte > 0x20 && byte < 0x7F;
}

// Splits "host[:port]" (the user information already removed) into the components.
bool CrackHostAndPort(std::string_view hostPort, UrlComponents& parts) {
    std::size_t portColon = std::string_view::npos;
    // An IPv6 literal: "[::1]:8080" gives close 4, the port colon at 5 and the host "[::1]"; "[]"
    // and anything but ":" after "]" fail.
    if (hostPort.starts_with('[')) {
        std::size_t close = hostPort.find(']');
        if (close == std::string_view::npos || close == 1) {
            return false;
        }
        if (close + 1 < hostPort.size()) {
            if (hostPort[close + 1] != ':') {
                return false;
            }
            portColon = close + 1;
        }
    } else {
        // Otherwise the last colon splits off the port, as in "example.com:81".
        portColon = hostPort.rfind(':');
    }
    // With no colon, substr with npos keeps the whole text as the host.
    parts.Host = std::string(hostPort.substr(0, portColon));
    if (parts.Host.empty()) {
        return false;
    }
    if (portColon == std::string_view::npos) {
        // With no port written, Port keeps the scheme's default that CrackUrl set.
        return true;
    }
    std::optional<int> port = ParsePort(hostPort.substr(portColon + 1));
    if (!port) {
        return false;
    }
    parts.Port = *port;
    return true;
}

}  // namespace

std::optional<UrlComponents> CrackUrl(std::string_view url) {
    UrlComponents parts;
    constexpr std::string_view kHttp = "http://";
    constexpr std::string_view kHttps = "https://";
    if (text::StartsWithIgnoringCase(url, kHttp)) {
        url.remove_prefix(kHttp.size());
    } else if (text::StartsWithIgnoringCase(url, kHttps)) {
        url.remove_prefix(kHttps.size());
        parts.Secure = true;
    } else {
        return std::nullopt;
    }
    // Set before cracking so that only a written port replaces it.
    parts.Port = parts.Secure ? 443 : 80;

    // The authority runs to the first "/", "?" or "#", or to the end when there is none.
    std::size_t authorityEnd = std::min(url.find_first_of("/?#"), url.size());
    std::string_view authority = url.substr(0, authorityEnd);
    // The last "@" ends the user information, which is dropped.
    std::size_t at = authority.rfind('@');
    if (at != std::string_view::npos) {
        authority.remove_prefix(at + 1);
    }
    if (!CrackHostAndPort(authority, parts)) {
        return std::nullopt;
    }

    std::string_view rest = url.substr(authorityEnd);
    std::size_t extraStart = std::min(rest.find_first_of("?#"), rest.size());
    parts.Path = std::string(rest.substr(0, extraStart));
    parts.ExtraInfo = std::string(rest.substr(extraStart));
    return parts;
}

std::string EscapeUnsafe(std::string_view text) {
    return text::PercentEncoded(text, IsSafeInPath);
}

std::string ComposeUrl(bool secure, std::string_view host, int port, std::string_view objectName) {
    std::string url = secure ? "https://" : "http://";
    // A host with a colon but no brackets is an IPv6 literal and gets them: "::1" becomes "[::1]".
    bool bareIpv6 = host.find(':') != std::string_view::npos && !host.starts_with('[');
    if (bareIpv6) {
        url.append("[").append(host).append("]");
    } else {
        url.append(host);
    }
    // The port is always written, even the scheme's default.
    url.append(":").append(std::to_string(port));
    // Everything from "#" on is dropped: "/a#b" sends "/a".
    std::string_view sent = objectName.substr(0, objectName.find('#'));
    // A name without a leading slash gets one, so an empty name becomes "/".
    if (!sent.starts_with('/')) {
        url.push_back('/');
    }
    url.append(EscapeUnsafe(sent));
    return url;
}

bool HostIsOnDomain(std::string_view host, std::string_view domain) {
    if (host.size() == domain.size()) {
        return text::EqualsIgnoringCase(host, domain);
    }
    // A longer host must have "." just before the domain: "a.example.com" has it at index 1 for
    // "example.com". An empty domain matches only an empty host.
    return !domain.empty() && host.size() > domain.size() && host[host.size() - domain.size() - 1] == '.' &&
           text::EqualsIgnoringCase(host.substr(host.size() - domain.size()), domain);
}

}  // namespace platform::http
