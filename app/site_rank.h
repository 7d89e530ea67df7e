// Where a site ranks among a keyword's results: the best position of a result whose link's host is
// the domain or one of its subdomains.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// Whether the host of `link` (an http or https URL) is `domain` (lower-case) or below it; letter case
// and a final "." of the host do not count.
bool LinkIsOnDomain(std::string_view link, std::string_view domain);

// The position, from 1, of the first of `links` on `domain`; none when no link is.
std::optional<std::int64_t> BestPosition(const std::vector<std::string>& links, std::string_view domain);

// The line that tells it: "关键词 品牌：example.com 第3名", or "…未进入前20名" when none of the
// `rowCount` rows is on the domain.
std::string RankLine(std::string_view keyword, std::string_view domain, std::optional<std::int64_t> position,
                     std::size_t rowCount);

}  // namespace app
