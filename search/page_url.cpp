// Page URL composition with query values escaped for the wire.
#include "search/page_url.h"

#include "platform/codepage.h"
#include "search/search_query.h"
#include "search/text_to_integer.h"
#include "text/percent_encoding.h"

namespace search {

namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string QueryValue(std::string_view text) {
    return text::PercentEncoded(platform::codepage::TextToUtf8(text), IsUnreserved);
}

std::string PageUrl(std::int64_t page, std::string_view query, std::string_view filter) {
    std::string url = "https://" + std::string(kSearchHost) + "/s?wd=" + QueryValue(query) +
                      "&pn=" + NumberText((page - 1) * 10);
    if (!filter.empty()) {
        url += "&gpc=" + QueryValue(filter);
    }
    return url;
}

}  // namespace search
