// The cookie file read and replaced through the program's own-file rules, as config.ini is.
#include "search/kept_cookies.h"

#include <optional>
#include <system_error>

#include "platform/own_files.h"
#include "web/cookie_file.h"

namespace search {

namespace {

using platform::files::FileContent;

constexpr unsigned kOwnerOnly = 0600;

// The file behind the user's own links, and what it holds; nullopt behind someone else's link.
struct CookieFile {
    std::filesystem::path Target;
    FileContent Content;
};

std::optional<CookieFile> Open(const std::filesystem::path& settingsFolder) {
    std::optional<std::filesystem::path> target =
        platform::files::OwnFileBehind(settingsFolder / kCookieFileName);
    if (!target) {
        return std::nullopt;
    }
    return CookieFile{*target, platform::files::ReadFile(*target)};
}

bool IsOwnFile(const FileContent& content) {
    return content.Result == FileContent::Outcome::Read && content.Trusted && content.Writable;
}

}  // namespace

void LoadKeptCookies(web::CookieStore& store, const std::filesystem::path& settingsFolder) {
    std::optional<CookieFile> file = Open(settingsFolder);
    if (!file || file->Content.Result != FileContent::Outcome::Read || !file->Content.Trusted) {
        return;
    }
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    for (const web::StoredCookie& cookie : web::ReadCookieFileText(file->Content.Bytes, now)) {
        store.Restore(cookie);
    }
}

bool SaveKeptCookies(const web::CookieStore& store, const std::filesystem::path& settingsFolder) {
    std::optional<CookieFile> file = Open(settingsFolder);
    if (!file || (file->Content.Result != FileContent::Outcome::Missing && !IsOwnFile(file->Content))) {
        return false;
    }
    platform::files::ReplaceOptions options;
    options.Mode = kOwnerOnly;
    return !platform::files::ReplaceFile(file->Target, web::CookieFileText(store.Cookies()), options);
}

void ForgetKeptCookies(const std::filesystem::path& settingsFolder) {
    std::optional<CookieFile> file = Open(settingsFolder);
    if (file && IsOwnFile(file->Content)) {
        std::error_code ignored;
        std::filesystem::remove(file->Target, ignored);
    }
}

}  // namespace search
