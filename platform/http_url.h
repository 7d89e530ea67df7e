// A URL split into the parts that open a connection and a request: scheme, host, port, path and
// extra information, each as written, with no decoding. Also the escaping that makes a path safe to
// send and the absolute URL handed to libcurl.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::http {

struct UrlComponents {
    bool Secure = false;    // the scheme is https
    std::string Host;       // as written; an IPv6 literal keeps its brackets
    int Port = 0;           // the URL's own, else 80 or 443
    std::string Path;       // from the first "/" up to "?" or "#"; may be empty
    std::string ExtraInfo;  // "?..." and/or "#...", up to the end
};

// nullopt unless the URL is "http://" or "https://" (any letter case), a host and an optional
// port of 1 to 65535 digits' worth, followed by nothing or by "/", "?" or "#".
std::optional<UrlComponents> CrackUrl(std::string_view url);

// True when `host` is `domain` or a host under it ("a.example.com" for "example.com", never
// "badexample.com"); letter case ignored.
bool HostIsOnDomain(std::string_view host, std::string_view domain);

// Blanks, control characters and bytes of 0x80 or more as %XX; every other byte as written.
std::string EscapeUnsafe(std::string_view text);

// "scheme://host:port" followed by the escaped object name; the fragment is not sent.
std::string ComposeUrl(bool secure, std::string_view host, int port, std::string_view objectName);

}  // namespace platform::http
