// The headers the harvest's own requests to the search service carry: those of a current desktop
// browser, which the service answers with result pages. Older or missing browser headers bring its
// robot check. The web engine's own defaults are left as they are for its other callers.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace search {

struct ProfileHeader {
    std::string_view Name;
    std::string_view Value;
};

// In the order they go on the wire.
inline constexpr std::array kProfileHeaders = {
    ProfileHeader{"User-Agent",
                  "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
                  "Chrome/143.0.0.0 Safari/537.36"},
    ProfileHeader{"Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"},
    ProfileHeader{"Accept-Language", "zh-CN,zh;q=0.9"},
    ProfileHeader{"Referer", "https://www.baidu.com/"},
};

// The profile as a caller header block for WebRequest: "Name: value" lines separated by CR LF.
std::string ProfileHeaderBlock();

}  // namespace search
