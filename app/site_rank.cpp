// Ranks of a site by the hosts of the result links.
#include "app/site_rank.h"

#include "platform/http_url.h"

namespace app {

bool LinkIsOnDomain(std::string_view link, std::string_view domain) {
    // A link CrackUrl cannot take apart is on no domain.
    const std::optional<platform::http::UrlComponents> parts = platform::http::CrackUrl(link);
    if (!parts) {
        return false;
    }
    std::string_view host = parts->Host;
    if (host.ends_with('.')) {
        host.remove_suffix(1);
    }
    return platform::http::HostIsOnDomain(host, domain);
}

std::optional<std::int64_t> BestPosition(const std::vector<std::string>& links, std::string_view domain) {
    // The first match in list order wins: a match at index 2 gives position 3. An empty list gives
    // none.
    for (std::size_t i = 0; i < links.size(); ++i) {
        if (LinkIsOnDomain(links[i], domain)) {
            return static_cast<std::int64_t>(i + 1);
        }
    }
    return std::nullopt;
}

std::string RankLine(std::string_view keyword, std::string_view domain, std::optional<std::int64_t> position,
                     std::size_t rowCount) {
    std::string line = "关键词 " + std::string(keyword) + "：" + std::string(domain) + " ";
    // `rowCount` is used only when no position was found; position 3 ends the line with "第3名".
    return line + (position ? "第" + std::to_string(*position) + "名"
                            : "未进入前" + std::to_string(rowCount) + "名");
}

}  // namespace app
