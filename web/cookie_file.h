// The Netscape cookie file that libcurl and browsers' export tools read and write: one line a
// cookie, seven fields separated by TABs (domain, whether the hosts under it share the cookie, path,
// secure, expiry in seconds since 1970, name, value), "#HttpOnly_" before the domain of an HttpOnly
// cookie, other lines starting with "#" comments. Text in and out; where it is kept is the caller's.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "web/cookie_store.h"

namespace web {

// The file's text for the persistent ones of `cookies`, after the usual header comment. Session
// cookies live only as long as the program and are left out.
std::string CookieFileText(const std::vector<StoredCookie>& cookies);

// The cookies of a file's text that are still alive at `now`; lines that cannot be read, and
// cookies without an expiry, are skipped.
std::vector<StoredCookie> ReadCookieFileText(std::string_view text, std::chrono::sys_seconds now);

}  // namespace web
