// The session's cookies kept from one start of the program to the next: cookies.txt in the
// settings folder, beside config.ini, trusted and replaced under the same rules, readable by the
// user alone. Deleting the file forgets the cookies.
#pragma once

#include <filesystem>
#include <string_view>

#include "web/cookie_store.h"

namespace search {

inline constexpr std::string_view kCookieFileName = "cookies.txt";

// Puts the live cookies of `settingsFolder`/cookies.txt into `store`. A missing file, one reached
// through someone else's link, or one that another user owns or may write, gives none.
void LoadKeptCookies(web::CookieStore& store, const std::filesystem::path& settingsFolder);

// Replaces cookies.txt whole with the persistent cookies of `store`, mode 0600. A file that cannot
// be written, or that is someone else's, is left as it was; false then.
bool SaveKeptCookies(const web::CookieStore& store, const std::filesystem::path& settingsFolder);

// Removes cookies.txt when it is the user's own.
void ForgetKeptCookies(const std::filesystem::path& settingsFolder);

}  // namespace search
