// The cookies of a session, kept as a browser keeps them: each with the domain it belongs to (only
// the host that set it, or a domain that host lies in, never a public suffix), a path, an expiry and
// the secure flag, and sent only where those allow. Bounded in size, the least recently used cookie
// going first, so no host can grow the session's requests without limit.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/http_hop_cookies.h"

struct psl_ctx_st;

namespace web {

struct StoredCookie {
    std::string Name;
    std::string Value;
    std::string Domain;  // lower case, without a leading "."
    std::string Path;
    bool HostOnly = true;  // sent to Domain itself only, not to the hosts under it
    bool Secure = false;
    bool HttpOnly = false;
    bool Persistent = false;            // false: kept for the program's life only
    std::chrono::sys_seconds Expiry{};  // meaningful when Persistent
};

inline constexpr std::size_t kMostCookieBytes = 4096;  // name and value together
inline constexpr std::size_t kMostCookiesPerDomain = 50;
inline constexpr std::size_t kMostCookies = 3000;

class CookieStore final : public platform::http::HopCookies {
public:
    using Clock = std::function<std::chrono::sys_seconds()>;

    // The system clock unless a test hands in its own.
    explicit CookieStore(Clock clock = {});
    ~CookieStore() override;
    CookieStore(const CookieStore&) = delete;
    CookieStore& operator=(const CookieStore&) = delete;

    std::string CookieHeaderFor(std::string_view url) override;
    void TakeSetCookies(std::string_view url, const std::vector<std::string>& setCookieValues) override;

    // One Set-Cookie value from the answer to `url`; false when it was ignored.
    bool TakeSetCookie(std::string_view url, std::string_view setCookieValue);

    // Puts in a cookie read back from a file, under the same limits; an expired one is dropped.
    void Restore(const StoredCookie& cookie);

    // The cookies held and not expired, in the order they were created.
    std::vector<StoredCookie> Cookies() const;

    // Whether a live cookie of `name` would go with a request to `url`.
    bool Holds(std::string_view name, std::string_view url) const;
    void Clear();

    // Whether the cookies changed since the last MarkSaved (sending them changes nothing).
    bool Changed() const { return changed_; }
    void MarkSaved() { changed_ = false; }

private:
    struct Entry {
        StoredCookie Cookie;
        std::uint64_t Created = 0;   // order of creation; a replaced cookie keeps the former's
        std::uint64_t LastUsed = 0;  // order of the last time it was set or sent
        std::string Family;          // the domain the per-domain limit counts in
    };
    struct PslDeleter {
        void operator()(psl_ctx_st* psl) const;
    };

    std::chrono::sys_seconds Now() const;
    void RemoveExpired(std::chrono::sys_seconds now);
    void Store(StoredCookie cookie, std::chrono::sys_seconds now);
    void Evict(const std::string& family);
    bool IsPublicSuffix(const std::string& domain) const;
    std::string FamilyOf(const std::string& domain) const;

    Clock clock_;
    std::unique_ptr<psl_ctx_st, PslDeleter> psl_;
    std::vector<Entry> entries_;
    std::uint64_t counter_ = 0;
    bool changed_ = false;
};

}  // namespace web
