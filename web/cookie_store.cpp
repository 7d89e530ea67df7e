// The cookie store: Set-Cookie values taken in with the address of the answer that carried them,
// Cookie headers made for the address of a request, the limits kept by evicting the least recently
// used cookies.
#include "web/cookie_store.h"

#include <libpsl.h>

#include <algorithm>

#include "platform/http_url.h"
#include "text/ascii_case.h"
#include "web/set_cookie.h"

namespace web {

namespace {

using std::chrono::sys_seconds;

// No cookie outlives this, whatever its server asks: a browser's cap, and no overflow of the clock.
constexpr std::chrono::seconds kLongestLife = std::chrono::days{400};

// A URL reduced to what matching uses: whether its scheme is secure, its host in lower case, and a
// path of "/" when the URL gives none.
struct Address {
    bool Secure = false;
    std::string Host;  // lower case
    std::string Path;  // never empty
};

std::optional<Address> AddressOf(std::string_view url) {
    std::optional<platform::http::UrlComponents> parts = platform::http::CrackUrl(url);
    if (!parts || parts->Host.empty()) {
        return std::nullopt;
    }
    return Address{parts->Secure, text::FoldAscii(parts->Host), parts->Path.empty() ? "/" : parts->Path};
}

bool IsIpAddress(std::string_view host) {
    if (host.find(':') != std::string_view::npos) {
        return true;
    }
    return !host.empty() && host.find_first_not_of("0123456789.") == std::string_view::npos;
}

bool DomainMatches(std::string_view host, std::string_view domain) {
    // Hosts and domains are kept in lower case.
    return host == domain || (platform::http::HostIsOnDomain(host, domain) && !IsIpAddress(host));
}

// Cookie path "/docs" matches "/docs" and "/docs/a" but not "/docsx"; a cookie path ending in '/',
// such as "/docs/", needs no further boundary.
bool PathMatches(std::string_view requestPath, std::string_view cookiePath) {
    if (!requestPath.starts_with(cookiePath)) {
        return false;
    }
    return requestPath.size() == cookiePath.size() || cookiePath.ends_with('/') ||
           requestPath[cookiePath.size()] == '/';
}

// The folder of the request's path: the cookie's path when it names none.
std::string DefaultPath(std::string_view requestPath) {
    if (!requestPath.starts_with('/')) {
        return "/";
    }
    // Everything before the last slash: "/a/b/c" gives "/a/b", while "/a" and "/" give "/".
    std::size_t lastSlash = requestPath.rfind('/');
    return lastSlash == 0 ? "/" : std::string(requestPath.substr(0, lastSlash));
}

// Name, domain and path identify a cookie; a new cookie with the same three replaces the held one.
bool SameSlot(const StoredCookie& a, const StoredCookie& b) {
    return a.Name == b.Name && a.Domain == b.Domain && a.Path == b.Path;
}

// Expiry counts only for persistent cookies, since a session cookie never uses it.
bool SameContent(const StoredCookie& a, const StoredCookie& b) {
    return a.Value == b.Value && a.HostOnly == b.HostOnly && a.Secure == b.Secure &&
           a.HttpOnly == b.HttpOnly && a.Persistent == b.Persistent &&
           (!a.Persistent || a.Expiry == b.Expiry);
}

// The name prefixes that promise a secure cookie, and one bound to its host.
bool KeepsPrefixPromise(const StoredCookie& cookie, bool secureOrigin) {
    // "__Secure-" needs the Secure flag and a secure answer; "__Host-" adds host-only and path
    // "/". The prefixes are matched case-sensitively.
    if (cookie.Name.starts_with("__Secure-")) {
        return cookie.Secure && secureOrigin;
    }
    if (cookie.Name.starts_with("__Host-")) {
        return cookie.Secure && secureOrigin && cookie.HostOnly && cookie.Path == "/";
    }
    return true;
}

bool GoesTo(const StoredCookie& cookie, const Address& address) {
    // Host-only cookies need the exact host, domain cookies also go to hosts under the domain, and
    // Secure cookies go only to secure addresses.
    bool hostMatches =
        cookie.HostOnly ? address.Host == cookie.Domain : DomainMatches(address.Host, cookie.Domain);
    return hostMatches && PathMatches(address.Path, cookie.Path) && (!cookie.Secure || address.Secure);
}

}  // namespace

void CookieStore::PslDeleter::operator()(psl_ctx_st* psl) const {
    psl_free(psl);
}

// The system's public suffix list, or the one built into the library when that is newer.
CookieStore::CookieStore(Clock clock) : clock_(std::move(clock)), psl_(psl_latest(nullptr)) {}

CookieStore::~CookieStore() = default;

// A supplied clock replaces the system clock, which is floored to whole seconds.
sys_seconds CookieStore::Now() const {
    return clock_ ? clock_() : std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

// Without a list every domain counts as a suffix, so a cookie stays with the host that set it.
bool CookieStore::IsPublicSuffix(const std::string& domain) const {
    return !psl_ || psl_is_public_suffix2(psl_.get(), domain.c_str(), PSL_TYPE_ANY) != 0;
}

// The registrable domain groups hosts for the per-domain limit, so "a.example.com" and
// "b.example.com" share one family; IP addresses, and any domain when no list is loaded, form
// their own.
std::string CookieStore::FamilyOf(const std::string& domain) const {
    const char* registrable =
        psl_ && !IsIpAddress(domain) ? psl_registrable_domain(psl_.get(), domain.c_str()) : nullptr;
    return registrable ? std::string(registrable) : domain;
}

void CookieStore::RemoveExpired(sys_seconds now) {
    // Session cookies never expire here; they go only by Clear, eviction or replacement.
    auto expired = [now](const Entry& entry) {
        return entry.Cookie.Persistent && entry.Cookie.Expiry <= now;
    };
    auto end = std::remove_if(entries_.begin(), entries_.end(), expired);
    if (end != entries_.end()) {
        entries_.erase(end, entries_.end());
        changed_ = true;
    }
}

std::string CookieStore::CookieHeaderFor(std::string_view url) {
    std::optional<Address> address = AddressOf(url);
    if (!address) {
        return {};
    }
    RemoveExpired(Now());
    std::vector<Entry*> sent;
    for (Entry& entry : entries_) {
        if (GoesTo(entry.Cookie, *address)) {
            sent.push_back(&entry);
        }
    }
    // Longer paths first, then older cookies first: a "/a/b" cookie comes before a "/" one.
    std::sort(sent.begin(), sent.end(), [](const Entry* a, const Entry* b) {
        if (a->Cookie.Path.size() != b->Cookie.Path.size()) {
            return a->Cookie.Path.size() > b->Cookie.Path.size();
        }
        return a->Created < b->Created;
    });
    std::string header;
    for (Entry* entry : sent) {
        // Sending counts as use: the fresh LastUsed stamp is what eviction ranks by.
        entry->LastUsed = ++counter_;
        header += (header.empty() ? "" : "; ") + entry->Cookie.Name + "=" + entry->Cookie.Value;
    }
    return header;
}

void CookieStore::TakeSetCookies(std::string_view url, const std::vector<std::string>& setCookieValues) {
    for (const std::string& value : setCookieValues) {
        // A refused value does not stop the rest.
        TakeSetCookie(url, value);
    }
}

bool CookieStore::TakeSetCookie(std::string_view url, std::string_view setCookieValue) {
    std::optional<Address> address = AddressOf(url);
    std::optional<SetCookie> parsed = ParseSetCookie(setCookieValue);
    if (!address || !parsed || parsed->Name.size() + parsed->Value.size() > kMostCookieBytes) {
        return false;
    }
    // A cookie that must travel encrypted cannot come from an answer that did not.
    if (parsed->Secure && !address->Secure) {
        return false;
    }
    sys_seconds now = Now();
    StoredCookie cookie;
    cookie.Name = std::move(parsed->Name);
    cookie.Value = std::move(parsed->Value);
    // Max-Age wins over Expires. Max-Age 0 or less sets the epoch, which Store treats as expired
    // and so deletes any held cookie in that slot; any life is capped at 400 days from now. With
    // neither attribute the cookie stays a session cookie.
    if (parsed->MaxAgeSeconds) {
        cookie.Persistent = true;
        cookie.Expiry = *parsed->MaxAgeSeconds <= 0
                            ? sys_seconds{}
                            : now + std::min<std::chrono::seconds>(
                                        std::chrono::seconds{*parsed->MaxAgeSeconds}, kLongestLife);
    } else if (parsed->Expires) {
        cookie.Persistent = true;
        cookie.Expiry = std::min(*parsed->Expires, now + kLongestLife);
    }
    std::string domain = parsed->Domain.value_or("");
    // A Domain naming a public suffix is accepted only when it is the host itself, and the cookie
    // then becomes host-only; otherwise one site could set cookies for every host under that
    // suffix.
    if (!domain.empty() && IsPublicSuffix(domain)) {
        if (domain != address->Host) {
            return false;
        }
        domain.clear();
    }
    if (domain.empty()) {
        cookie.HostOnly = true;
        cookie.Domain = address->Host;
    } else {
        // The host must be the domain or under it: "a.example.com" may set Domain=example.com but
        // not Domain=other.com.
        if (!DomainMatches(address->Host, domain)) {
            return false;
        }
        cookie.HostOnly = false;
        cookie.Domain = std::move(domain);
    }
    // A Path not starting with '/' is ignored in favor of the folder of the request's path.
    cookie.Path = parsed->Path && parsed->Path->starts_with('/') ? *parsed->Path : DefaultPath(address->Path);
    cookie.Secure = parsed->Secure;
    cookie.HttpOnly = parsed->HttpOnly;
    if (!KeepsPrefixPromise(cookie, address->Secure)) {
        return false;
    }
    // An answer over http may not shadow or replace a secure cookie of the same name.
    if (!address->Secure) {
        // Domains are compared both ways round, and only held cookies whose path lies at or under
        // the new cookie's path block it.
        for (const Entry& entry : entries_) {
            const StoredCookie& held = entry.Cookie;
            if (held.Secure && held.Name == cookie.Name &&
                (DomainMatches(held.Domain, cookie.Domain) || DomainMatches(cookie.Domain, held.Domain)) &&
                PathMatches(held.Path, cookie.Path)) {
                return false;
            }
        }
    }
    Store(std::move(cookie), now);
    return true;
}

void CookieStore::Restore(const StoredCookie& cookie) {
    // Cookies from a file meet the same limits as new ones; any failing cookie is dropped without
    // notice.
    if (!IsCookieName(cookie.Name) || HoldsControlCharacter(cookie.Value) ||
        cookie.Name.size() + cookie.Value.size() > kMostCookieBytes || cookie.Domain.empty() ||
        cookie.Domain.starts_with('.') || cookie.Domain.starts_with('#') ||
        HoldsControlCharacter(cookie.Domain) || !cookie.Path.starts_with('/') ||
        HoldsControlCharacter(cookie.Path)) {
        return;
    }
    // A domain cookie on a public suffix is dropped, as TakeSetCookie would have refused it.
    if (!cookie.HostOnly && IsPublicSuffix(cookie.Domain)) {
        return;
    }
    StoredCookie kept = cookie;
    kept.Domain = text::FoldAscii(kept.Domain);
    sys_seconds now = Now();
    if (kept.Persistent) {
        // The 400-day cap is applied again from now, so a file cannot lengthen a cookie's life
        // beyond it.
        kept.Expiry = std::min(kept.Expiry, now + kLongestLife);
    }
    Store(std::move(kept), now);
}

void CookieStore::Store(StoredCookie cookie, sys_seconds now) {
    auto held = std::find_if(entries_.begin(), entries_.end(),
                             [&cookie](const Entry& entry) { return SameSlot(entry.Cookie, cookie); });
    // An expired cookie deletes a held one in its slot and is otherwise dropped.
    bool expired = cookie.Persistent && cookie.Expiry <= now;
    if (held != entries_.end()) {
        // Identical content only refreshes the use stamp and leaves changed_ alone, so a repeated
        // Set-Cookie does not mark the store as changed.
        if (!expired && SameContent(held->Cookie, cookie)) {
            held->LastUsed = ++counter_;
            return;
        }
        // A replacement keeps the old creation stamp, so its place in the header order among equal
        // paths stays the same.
        std::uint64_t created = held->Created;
        entries_.erase(held);
        changed_ = true;
        if (!expired) {
            std::string family = FamilyOf(cookie.Domain);
            entries_.push_back(Entry{std::move(cookie), created, ++counter_, family});
            Evict(family);
        }
        return;
    }
    if (expired) {
        return;
    }
    std::string family = FamilyOf(cookie.Domain);
    // Every stamp comes from ++counter_, so no two LastUsed values are equal and the least
    // recently used cookie is always one entry.
    std::uint64_t created = ++counter_;
    entries_.push_back(Entry{std::move(cookie), created, created, family});
    changed_ = true;
    Evict(family);
}

// Expired cookies go first, then the least recently used of the family over its limit, then the
// least recently used of all. One cookie came in, so only its family can be over.
void CookieStore::Evict(const std::string& family) {
    RemoveExpired(Now());
    auto byUse = [](const Entry& a, const Entry& b) { return a.LastUsed < b.LastUsed; };
    std::size_t inFamily = 0;
    auto oldestInFamily = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->Family == family) {
            ++inFamily;
            if (oldestInFamily == entries_.end() || byUse(*it, *oldestInFamily)) {
                oldestInFamily = it;
            }
        }
    }
    if (inFamily > kMostCookiesPerDomain) {
        entries_.erase(oldestInFamily);
    }
    if (entries_.size() > kMostCookies) {
        // min_element by LastUsed picks the least recently used cookie across all families.
        entries_.erase(std::min_element(entries_.begin(), entries_.end(), byUse));
    }
}

// The method is const, so expired cookies are skipped rather than removed; the result lists
// cookies oldest first.
std::vector<StoredCookie> CookieStore::Cookies() const {
    sys_seconds now = Now();
    std::vector<const Entry*> held;
    for (const Entry& entry : entries_) {
        if (!entry.Cookie.Persistent || entry.Cookie.Expiry > now) {
            held.push_back(&entry);
        }
    }
    std::sort(held.begin(), held.end(),
              [](const Entry* a, const Entry* b) { return a->Created < b->Created; });
    std::vector<StoredCookie> cookies;
    for (const Entry* entry : held) {
        cookies.push_back(entry->Cookie);
    }
    return cookies;
}

// Matches as CookieHeaderFor does, but skips expired cookies instead of removing them and changes
// no use stamps.
bool CookieStore::Holds(std::string_view name, std::string_view url) const {
    std::optional<Address> address = AddressOf(url);
    if (!address) {
        return false;
    }
    sys_seconds now = Now();
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& entry) {
        return entry.Cookie.Name == name && (!entry.Cookie.Persistent || entry.Cookie.Expiry > now) &&
               GoesTo(entry.Cookie, *address);
    });
}

void CookieStore::Clear() {
    // changed_ is set only when there was something to remove.
    if (!entries_.empty()) {
        entries_.clear();
        changed_ = true;
    }
}

}  // namespace web
