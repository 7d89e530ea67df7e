// Query and time filter composition. Each selected option replaces what an earlier one set, so the
// last selected option of the list wins.
#include "search/search_query.h"

#include <array>

#include "search/text_to_integer.h"
#include "search/timestamps.h"

namespace search {

namespace {

// ComposeQuery and ComposeFilter each walk a fixed table that pairs a window option with its
// domain or window length, then check the one-off options after it. They read the window only
// through IsSelected, Text and DateValue, and keep no state between calls. With nothing selected,
// both return an empty string.
struct SiteSource {
    Control Option;
    std::string_view Domain;
};

constexpr std::array kSiteSources{
    SiteSource{Control::单选框EX1, kTiebaDomain},
    SiteSource{Control::单选框EX2, kWeiboDomain},
    SiteSource{Control::单选框EX6, kBilibiliDomain},
    SiteSource{Control::单选框EX8, kSteamCommunityDomain},
};

struct RelativeWindow {
    Control Option;
    std::int64_t Seconds;
};

constexpr std::array kRelativeWindows{
    RelativeWindow{Control::单选框1, 86400},     // one day
    RelativeWindow{Control::单选框2, 604800},    // seven days
    RelativeWindow{Control::单选框3, 2592000},   // thirty days
    RelativeWindow{Control::单选框4, 31536000},  // 365 days
};

// The bounds go in as given, comma-separated, with the type letter last: "100", "200", '1' gives
// "stf=100,200|stftype=1".
std::string TimeFilter(std::string_view from, std::string_view to, char type) {
    return "stf=" + std::string(from) + "," + std::string(to) + "|stftype=" + type;
}

}  // namespace

std::string ComposeQuery(const WindowControls& window) {
    const std::string keyword = window.Text(Control::编辑框1);
    std::string query;
    for (const auto& [control, domain] : kSiteSources) {
        if (window.IsSelected(control)) {
            query = keyword + " site:" + std::string(domain);
        }
    }
    if (window.IsSelected(Control::单选框EX7)) {
        query = keyword + " site:" + window.Text(Control::编辑框4);
    }
    // Checked last, so the whole web drops any site restriction that a source or the custom site
    // set before it.
    if (window.IsSelected(Control::单选框EX3)) {
        query = keyword;
    }
    return query;
}

std::string ComposeFilter(const WindowControls& window, std::int32_t now) {
    std::string filter;
    for (const auto& [control, seconds] : kRelativeWindows) {
        if (window.IsSelected(control)) {
            // The window ends at now and starts that many seconds earlier: now 1700000000 with
            // 单选框2 gives 1699395200 to 1700000000.
            filter = TimeFilter(NumberText(now - seconds), NumberText(now), '1');
        }
    }
    // Checked after the relative windows, so a custom range replaces them; its bounds keep the
    // date boxes' order and are not sorted.
    if (window.IsSelected(Control::单选框5)) {
        filter = TimeFilter(UnixTimeOf(window.DateValue(Control::日期框_起始)),
                            UnixTimeOf(window.DateValue(Control::日期框_截止)), '2');
    }
    return filter;
}

}  // namespace search
