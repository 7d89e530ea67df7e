// The stretches of a page the extraction pattern runs over: together they give exactly the matches
// of one run over the whole page, whatever the stretch length, and leave out the parts that cannot
// hold a match.
#include "search/extraction_stretches.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "regex/regex_matcher.h"
#include "search/harvest_page.h"

namespace search {
namespace {

using Matches = std::vector<std::pair<std::string, std::string>>;

void AppendMatches(std::string_view subject, Matches& matches) {
    regex::RegexMatcher matcher;
    ASSERT_TRUE(matcher.ExecutePattern(kExtractionPattern, subject));
    for (int match = 1; match <= matcher.MatchCount(); ++match) {
        matches.emplace_back(matcher.SubMatchText(match, 1), matcher.SubMatchText(match, 2));
    }
}

Matches WholePageMatches(std::string_view page) {
    Matches matches;
    AppendMatches(page, matches);
    return matches;
}

Matches StretchMatches(std::string_view page, std::size_t stretchBytes) {
    Matches matches;
    for (std::string_view stretch : ExtractionStretches(page, stretchBytes)) {
        AppendMatches(stretch, matches);
    }
    return matches;
}

// Results, results run into each other (a link that is the next result's start, a closing quote that
// opens the next title), broken results, escapes, and text in between.
std::string GeneratedPage(std::mt19937& random) {
    static const std::string kPieces[] = {
        "\"title\":\"",
        "\"TITLE\":\"",
        "\",\"url\":\"",
        "\",\"URL\":\"",
        "\"",
        "t",
        "title",
        "\":\"",
        "a",
        "\xD6\xD0",
        "\n",
        ",",
        ":",
        "http://x/",
        "<p>abc</p>",
        // Escaped quotes and backslashes, a lone backslash, and a GBK character whose second byte is
        // a backslash (not an escape there).
        "\\\"",
        "\\\\",
        "\\",
        "\x81\\",
    };
    std::string page;
    for (std::size_t pieces = random() % 60; pieces > 0; --pieces) {
        page += kPieces[random() % std::size(kPieces)];
    }
    return page;
}

TEST(ExtractionStretches, GiveTheMatchesOfTheWholePage) {
    std::mt19937 random(7);
    int matched = 0;
    for (int i = 0; i < 3000; ++i) {
        const std::string page = GeneratedPage(random);
        const Matches whole = WholePageMatches(page);
        matched += whole.empty() ? 0 : 1;
        for (std::size_t stretchBytes : {1, 7, 40, 1000}) {
            ASSERT_EQ(StretchMatches(page, stretchBytes), whole) << stretchBytes << " " << page;
        }
    }
    EXPECT_GT(matched, 300);
}

TEST(ExtractionStretches, LeaveOutWhatCannotHoldAMatch) {
    const std::string result = "\"title\":\"T\",\"url\":\"U\"";
    const std::string filler(1000, 'f');
    const std::string page = filler + result + filler + result + "\"" + filler;
    const auto stretches = ExtractionStretches(page, 100);
    ASSERT_EQ(stretches.size(), 2u);
    EXPECT_EQ(stretches[0], result);
    EXPECT_EQ(stretches[1], result);
    EXPECT_TRUE(ExtractionStretches(filler).empty());
    // Short stretches are not cut: the filler between two results stays with them.
    EXPECT_EQ(ExtractionStretches(page, 5000),
              std::vector<std::string_view>{page.substr(1000, 2 * result.size() + 1000)});
}

}  // namespace
}  // namespace search
