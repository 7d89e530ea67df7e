// The headers the harvest's own requests to the search service carry: those of a current desktop
// browser navigating to the service, in the order it sends them, which the service answers with
// result pages. Older, missing or misordered browser headers bring its robot check. The web engine's
// own defaults are left as they are for its other callers.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace search {

// What a request is to the browser: the first visit, typed in; or a page reached from the service's
// own pages (a result page, or a result's redirect link clicked on one).
enum class Navigation { HomeVisit, FromServicePage };

struct ProfileHeader {
    std::string_view Name;
    std::string_view Value;
    enum class SentOn { Both, HomeVisit, FromServicePage } On = SentOn::Both;
};

// In the order they go on the wire, after Host and Connection; the Cookie line comes last.
inline constexpr std::array kProfileHeaders = {
    ProfileHeader{"sec-ch-ua",
                  "\"Google Chrome\";v=\"143\", \"Chromium\";v=\"143\", \"Not A(Brand\";v=\"24\""},
    ProfileHeader{"sec-ch-ua-mobile", "?0"},
    ProfileHeader{"sec-ch-ua-platform", "\"Windows\""},
    ProfileHeader{"Upgrade-Insecure-Requests", "1"},
    ProfileHeader{"User-Agent",
                  "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
                  "Chrome/143.0.0.0 Safari/537.36"},
    ProfileHeader{"Accept",
                  "text/html,application/xhtml+xml,application/xml;q=0.9,image/avif,image/webp,image/apng,*/"
                  "*;q=0.8,application/signed-exchange;v=b3;q=0.7"},
    ProfileHeader{"Sec-Fetch-Site", "none", ProfileHeader::SentOn::HomeVisit},
    ProfileHeader{"Sec-Fetch-Site", "same-origin", ProfileHeader::SentOn::FromServicePage},
    ProfileHeader{"Sec-Fetch-Mode", "navigate"},
    ProfileHeader{"Sec-Fetch-User", "?1"},
    ProfileHeader{"Sec-Fetch-Dest", "document"},
    ProfileHeader{"Referer", "https://www.baidu.com/", ProfileHeader::SentOn::FromServicePage},
    // Only the encodings this build decodes go out: see AcceptedEncodings.
    ProfileHeader{"Accept-Encoding", "gzip, deflate, br, zstd"},
    ProfileHeader{"Accept-Language", "zh-CN,zh;q=0.9"},
};

// The Accept-Encoding value sent: the profile's encodings that the client library decodes here.
// Empty, and the line left out, when it decodes none.
std::string AcceptedEncodings();

// The profile's header lines for a request of this kind, as "Name: value" lines separated by
// CR LF: a caller header block for WebRequest.
std::string ProfileHeaderBlock(Navigation navigation);

// The same lines as name and value pairs, in order.
std::vector<std::pair<std::string, std::string>> ProfileHeaders(Navigation navigation);

}  // namespace search
