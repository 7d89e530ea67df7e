// The scan for a scripted redirect in a link's page answer: the cases the link resolver meets, the
// same targets as the three backtracking patterns it replaces on thousands of generated pages, only
// the first 64 KB read, and work linear in them on pages made to make those patterns backtrack.
#include "search/scripted_redirect.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "regex/regex_matcher.h"

namespace search {
namespace {

// What the link resolver did before: the three patterns, each giving its first match.
std::optional<std::string> FirstGroup(std::string_view pattern, std::string_view body, int group) {
    regex::RegexMatcher matcher;
    // When ExecutePattern fails, MatchCount is never consulted.
    if (!matcher.ExecutePattern(pattern, body) || matcher.MatchCount() < 1) {
        return std::nullopt;
    }
    return matcher.SubMatchText(1, group);
}

// The search resumes after the inserted text, so replacements are never rescanned. For example,
// "&amp;amp;" with "&amp;"→"&" gives "&amp;", not "&".
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t pos = text.find(from); pos != std::string::npos;
         pos = text.find(from, pos + to.size())) {
        text.replace(pos, from.size(), to);
    }
    return text;
}

// Only absolute http or https targets count. "/rel" and "javascript:x" are rejected, and the next
// pattern is then tried.
bool IsWebAddress(std::string_view target) {
    return target.starts_with("http://") || target.starts_with("https://");
}

// Tries the script call first, with "\/" unescaped. It then tries meta with http-equiv before
// content, then content before http-equiv, with "&amp;" decoded. The first web address wins, and
// an empty string means none. A rejected script target does not stop the meta patterns.
std::string PatternTarget(std::string_view body) {
    if (auto target = FirstGroup(R"(location\.replace\(\s*(["'])(.*?)\1\s*\))", body, 2)) {
        std::string address = ReplaceAll(*target, "\\/", "/");
        if (IsWebAddress(address)) {
            return address;
        }
    }
    for (
        std::string_view pattern : {
            R"(<meta\b[^>]*?http-equiv\s*=\s*["']?refresh["']?[^>]*?content\s*=\s*["']?\s*\d*\s*;\s*url\s*=\s*['"]?([^'"\s>]+))",
            R"(<meta\b[^>]*?content\s*=\s*["']?\s*\d*\s*;\s*url\s*=\s*['"]?([^'"\s>]+)[^>]*?http-equiv\s*=\s*["']?refresh)",
        }) {
        if (auto target = FirstGroup(pattern, body, 1)) {
            std::string address = ReplaceAll(*target, "&amp;", "&");
            if (IsWebAddress(address)) {
                return address;
            }
        }
    }
    return {};
}

TEST(ScriptedRedirect, FindsTheTargetOfAScriptOrAMetaRefresh) {
    struct Case {
        std::string page;
        std::string target;
    } cases[] = {
        {"<script>window.location.replace(\"http:\\/\\/script.example\\/a?b=1\")</script>",
         "http://script.example/a?b=1"},
        {"<script>location.replace(\"https:\\/\\/script.example\\/p\")</script>", "https://script.example/p"},
        {"<script>LOCATION.Replace( 'https://single.example/' \n )</script>", "https://single.example/"},
        {"<noscript><META http-equiv=\"refresh\" content=\"0;URL='http://meta.example/p?a=1&amp;b=2'\">"
         "</noscript>",
         "http://meta.example/p?a=1&b=2"},
        {"<meta content=\"0; url=https://swapped.example/\" http-equiv=\"Refresh\">",
         "https://swapped.example/"},
        {"<script>location.replace(\"/relative\")</script><meta http-equiv=refresh "
         "content=5;url=http://m.example/>",
         "http://m.example/"},
        {"<script>location.replace(\"/relative\")</script>", ""},
        {"<html>nothing here</html>", ""},
        {"location.replace(\"http://broken.example/\n\")", ""},
        {"<metadata http-equiv=refresh content=0;url=http://no.example/>", ""},
        {"<meta http-equiv=refresh><meta content=0;url=http://apart.example/>", ""},
        {"<meta content=\"0;url=http://x.example/http-equiv=refresh\">", "http://x.example/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScriptedRedirectTarget(c.page).Target, c.target) << c.page;
        EXPECT_EQ(PatternTarget(c.page), c.target) << c.page;
    }
}

// Pages of one to three redirects of each form, with a tenth of their pieces dropped or swapped for
// others, and more pieces around them.
std::string GeneratedPage(std::mt19937& random) {
    // Each pick draws one number, so the order of calls fixes the page for a seed.
    auto pick = [&random](std::initializer_list<std::string_view> choices) {
        return std::string(*(choices.begin() + random() % choices.size()));
    };
    // The empty string is listed twice, so no blank is the most common choice.
    auto blank = [&] { return pick({"", "", " ", "\n", "\t", " \r\n "}); };
    auto quote = [&] { return pick({"", "\"", "'"}); };
    auto address = [&] {
        return pick({"http://a.example/x", "https:\\/\\/b.example\\/y", "/rel",
                     "http://c.example/?a=1&amp;b=2", "javascript:x"});
    };
    auto content = [&] {
        return std::vector<std::string>{pick({"content", "CONTENT", "data-content"}),
                                        blank(),
                                        "=",
                                        blank(),
                                        quote(),
                                        blank(),
                                        pick({"", "0", "15"}),
                                        blank(),
                                        ";",
                                        blank(),
                                        pick({"url", "URL"}),
                                        blank(),
                                        "=",
                                        blank(),
                                        quote(),
                                        address(),
                                        quote()};
    };
    auto refresh = [&] {
        return std::vector<std::string>{pick({"http-equiv", "HTTP-EQUIV"}), blank(), "=", blank(), quote(),
                                        pick({"refresh", "Refresh"}),       quote()};
    };
    std::string page;
    // Each page gets one to three redirects.
    for (std::size_t redirects = 1 + random() % 3; redirects > 0; --redirects) {
        std::vector<std::string> pieces;
        // Case 0 builds a script call, about a third of the time. Cases 1 and 2 build a meta tag.
        switch (random() % 3) {
            case 0: {
                const std::string q = pick({"\"", "'"});
                pieces = {
                    pick({"location.replace(", "LOCATION.Replace("}), blank(), q, address(), q, blank(), ")"};
                break;
            }
            case 1:
            case 2: {
                std::vector<std::string> first = refresh();
                std::vector<std::string> second = content();
                // Half of the meta tags put content first, so both meta patterns are exercised.
                if (random() % 2 == 0) {
                    std::swap(first, second);
                }
                pieces = {pick({"<meta", "<META", "<metadata"}), " "};
                pieces.insert(pieces.end(), first.begin(), first.end());
                pieces.push_back(pick({" ", " x=\"y\" ", ""}));
                pieces.insert(pieces.end(), second.begin(), second.end());
                pieces.push_back(pick({">", " />", ""}));
                break;
            }
        }
        // Filler before each redirect: text, a stray '>' or a line break.
        page += pick({"", "<p>text</p>", ">", "\n"});
        for (std::string& piece : pieces) {
            // Each piece has a one-in-ten chance of being swapped for a fragment that breaks or
            // mimics a redirect, producing near misses.
            if (random() % 10 == 0) {
                piece = pick({"", "\"", "'", ">", "\n", ")", "<meta ", "location.replace("});
            }
            page += piece;
        }
    }
    return page;
}

TEST(ScriptedRedirect, FindsWhatThePatternsFind) {
    std::mt19937 random(20240521);
    int withTarget = 0;
    for (int i = 0; i < 10000; ++i) {
        const std::string page = GeneratedPage(random);
        const std::string expected = PatternTarget(page);
        withTarget += expected.empty() ? 0 : 1;
        // ASSERT stops at the first mismatch so that the page is printed once.
        ASSERT_EQ(ScriptedRedirectTarget(page).Target, expected) << page;
    }
    // The pages exercise the finding, not only the failing.
    EXPECT_GT(withTarget, 1500);
}

TEST(ScriptedRedirect, ReadsOnlyTheFirst64Kilobytes) {
    const std::string call = "location.replace(\"https://late.example/\")";
    // With the call appended, the page is exactly kScannedPageBytes long and its closing
    // parenthesis is the last byte read. One more leading blank pushes that byte past the window,
    // and nothing is found.
    std::string page(kScannedPageBytes - call.size(), ' ');
    EXPECT_EQ(ScriptedRedirectTarget(page + call).Target, "https://late.example/");
    page += ' ';
    EXPECT_EQ(ScriptedRedirectTarget(page + call).Target, "");
}

// Each page repeats a start that the patterns try again at every repetition, scanning on to the end
// each time: quadratic work for them, linear for the scan.
TEST(ScriptedRedirect, ReadsEachByteABoundedNumberOfTimes) {
    auto repeated = [](std::string_view piece) {
        std::string page;
        // The page is filled with whole copies up to four windows long, so far more than the
        // window is offered.
        while (page.size() + piece.size() <= 4 * kScannedPageBytes) {
            page += piece;
        }
        return page;
    };
    // Each piece opens a match that never completes. The last closes its call each time, but its
    // target is no web address, so the scan must keep going through every repetition.
    const std::string pages[] = {
        repeated("location.replace('x"),
        repeated("location.replace(\"x' "),
        repeated("<meta http-equiv=refresh content=0;url=x"),
        repeated("<meta content=0;url=x http-equiv="),
        repeated("<meta content=0;url=xxxxcontent=0;url="),
        repeated("<meta http-equiv=refresh http-equiv=refresh "),
        repeated("<meta "),
        repeated("location.replace(' ') ") + "\n",
    };
    for (const std::string& page : pages) {
        const ScriptedRedirect scan = ScriptedRedirectTarget(page);
        // Steps must stay within 64 times the bytes read, which a rescan from every repetition
        // would far exceed.
        EXPECT_LE(scan.Steps, 64 * kScannedPageBytes) << page.substr(0, 60);
    }
}

}  // namespace
}  // namespace search
