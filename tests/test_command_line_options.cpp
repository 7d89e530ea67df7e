// The command line's arguments: good lists read into the controls' options, bad ones refused with a
// message that names what is wrong.
#include "app/command_line_options.h"

#include <gtest/gtest.h>

namespace app {
namespace {

using search::Control;
using search::DateTime;
using Kind = ParsedCommandLine::Kind;
using Arguments = std::vector<std::string>;

// Feeds argument lists to ParseCommandLine and checks either the options read for a run or, for a
// refused list, that the error contains the expected reason. OptionsOf expects a Run result and
// prints the parser's error otherwise, so a list the parser refuses fails with its reason shown
// rather than quietly checking default options. Both the spaced form and the --name=value form are
// exercised, along with the monitoring options that name a keywords file, a history file, new
// results only and a domain to rank.
CommandLineOptions OptionsOf(const Arguments& arguments) {
    const ParsedCommandLine parsed = ParseCommandLine(arguments);
    EXPECT_EQ(parsed.What, Kind::Run) << parsed.Error;
    return parsed.Options;
}

TEST(CommandLineOptions, AKeywordAloneTakesTheDefaults) {
    const CommandLineOptions options = OptionsOf({"--keyword", "春节 习俗"});
    EXPECT_EQ(options.Keyword, "春节 习俗");
    EXPECT_EQ(options.Source, Control::单选框EX3);  // the whole web
    EXPECT_FALSE(options.TimeWindow.has_value());   // as the controls stand: 不限制
    EXPECT_TRUE(options.ManualPage);
    EXPECT_EQ(options.Page, 1);
    EXPECT_FALSE(options.Blacklist.has_value());
    EXPECT_FALSE(options.OutputFile.has_value());
    EXPECT_FALSE(options.Json);
    EXPECT_FALSE(options.Settings);
}

TEST(CommandLineOptions, EverySourceAndTimeWindowNamesItsOption) {
    struct Case {
        std::string word;
        Control option;
    } sources[] = {{"all", Control::单选框EX3},
                   {"tieba", Control::单选框EX1},
                   {"weibo", Control::单选框EX2},
                   {"bilibili", Control::单选框EX6},
                   {"steam", Control::单选框EX8}},
      windows[] = {{"day", Control::单选框1},
                   {"week", Control::单选框2},
                   {"month", Control::单选框3},
                   {"year", Control::单选框4},
                   {"any", Control::单选框6}};
    // The sources and windows tables share one Case type that pairs the word given with the
    // Control it must select, and the word is printed when a check fails.
    for (const Case& c : sources) {
        EXPECT_EQ(OptionsOf({"--keyword", "k", "--source", c.word}).Source, c.option) << c.word;
    }
    for (const Case& c : windows) {
        EXPECT_EQ(OptionsOf({"--keyword", "k", "--time", c.word}).TimeWindow, c.option) << c.word;
    }
    // A source written as site: followed by a domain selects 单选框EX7 and keeps the domain, without
    // the prefix, in Site.
    const CommandLineOptions site = OptionsOf({"--keyword", "k", "--source", "site:example.org"});
    EXPECT_EQ(site.Source, Control::单选框EX7);
    EXPECT_EQ(site.Site, "example.org");
}

// A date alone starts at its midnight, or ends at its last second as the end of the range.
TEST(CommandLineOptions, ACustomRangeTakesDatesWithOrWithoutATime) {
    struct Case {
        std::string range;
        DateTime from;
        DateTime to;
    } cases[] = {
        {"2026-01-01,2026-01-31", {2026, 1, 1, 0, 0, 0}, {2026, 1, 31, 23, 59, 59}},
        {"2026-01-01T08:00,2026-01-01 09:30:15", {2026, 1, 1, 8, 0, 0}, {2026, 1, 1, 9, 30, 15}},
        {"2024-02-29T23:59:59,2024-02-29T23:59:59", {2024, 2, 29, 23, 59, 59}, {2024, 2, 29, 23, 59, 59}},
        {"2026-01-31,2026-01-31", {2026, 1, 31, 0, 0, 0}, {2026, 1, 31, 23, 59, 59}},
    };
    // The cases cover both T and a space between date and time, optional seconds, a leap day, and
    // a range whose start equals its end, which is accepted.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        const CommandLineOptions options = OptionsOf({"--keyword", "k", "--time", c.range});
        // Every custom range selects 单选框5, whatever its bounds.
        EXPECT_EQ(options.TimeWindow, Control::单选框5);
        EXPECT_EQ(options.From, c.from);
        EXPECT_EQ(options.To, c.to);
    }
}

TEST(CommandLineOptions, PagesAndTheRestAreRead) {
    // --page leaves ManualPage set, while --pages clears it.
    const CommandLineOptions manual = OptionsOf({"--keyword", "k", "--page", "3"});
    EXPECT_TRUE(manual.ManualPage);
    EXPECT_EQ(manual.Page, 3);

    struct Case {
        std::string pages;
        int first;
        int last;
    } cases[] = {{"2-5", 2, 5}, {"4", 4, 4}, {"3-3", 3, 3}, {"1-999999999", 1, 999999999}};
    // A single number becomes a one-page range. 999999999 is accepted as the last page, although
    // --page 1234567890 is refused among the bad cases.
    for (const Case& c : cases) {
        const CommandLineOptions options = OptionsOf({"--keyword", "k", "--pages", c.pages});
        EXPECT_FALSE(options.ManualPage) << c.pages;
        EXPECT_EQ(options.FirstPage, c.first) << c.pages;
        EXPECT_EQ(options.LastPage, c.last) << c.pages;
    }

    // Options may come in any order, and the =value form lets a value start with a dash, as
    // --keyword=-x does. By contrast, --keyword followed by --json counts as a missing value.
    const CommandLineOptions rest = OptionsOf({"--json", "--blacklist=a|b", "--keyword=-x", "--output",
                                               "out.csv", "--settings", "--source=site:a.b"});
    EXPECT_EQ(rest.Keyword, "-x");
    EXPECT_EQ(rest.Blacklist, "a|b");
    EXPECT_EQ(rest.OutputFile, "out.csv");
    EXPECT_TRUE(rest.Json);
    EXPECT_TRUE(rest.Settings);
    EXPECT_EQ(rest.Site, "a.b");
    // An empty blacklist keeps every result; it is not the same as none given.
    EXPECT_EQ(OptionsOf({"--keyword", "k", "--blacklist", ""}).Blacklist, "");
}

// --rank is stored lowercased and without a leading dot, and a non-ASCII domain is kept as given.
// With --keywords-file, Keyword stays empty.
TEST(CommandLineOptions, TheMonitoringOptionsAreReadAloneAndTogether) {
    struct Case {
        Arguments arguments;
        std::string keyword;
        std::optional<std::string> keywordsFile;
        std::optional<std::string> history;
        bool newOnly;
        std::optional<std::string> rank;
    } cases[] = {
        {{"--keywords-file", "k.txt"}, "", "k.txt", std::nullopt, false, std::nullopt},
        {{"--keywords-file=关键词.txt"}, "", "关键词.txt", std::nullopt, false, std::nullopt},
        {{"--keyword", "a", "--history", "h.db"}, "a", std::nullopt, "h.db", false, std::nullopt},
        {{"--keyword", "a", "--rank", "Example.COM"}, "a", std::nullopt, std::nullopt, false, "example.com"},
        {{"--keyword", "a", "--rank", ".example.com"}, "a", std::nullopt, std::nullopt, false, "example.com"},
        {{"--keyword", "a", "--rank", "例子.中国"}, "a", std::nullopt, std::nullopt, false, "例子.中国"},
        {{"--new-only", "--keywords-file", "k", "--history=h", "--rank", "x.org"},
         "",
         "k",
         "h",
         true,
         "x.org"},
    };
    for (const Case& c : cases) {
        // Only the first and last arguments name each case, and that is enough to tell these lists
        // apart.
        SCOPED_TRACE(c.arguments.front() + " " + c.arguments.back());
        // OptionsOf also checks that each of these lists is accepted as a Run.
        const CommandLineOptions options = OptionsOf(c.arguments);
        EXPECT_EQ(options.Keyword, c.keyword);
        EXPECT_EQ(options.KeywordsFile, c.keywordsFile);
        EXPECT_EQ(options.HistoryFile, c.history);
        EXPECT_EQ(options.NewOnly, c.newOnly);
        EXPECT_EQ(options.RankDomain, c.rank);
    }
}

// Help is returned even when another argument, such as an unknown option, would otherwise be
// refused.
TEST(CommandLineOptions, HelpWinsWhereverItStands) {
    for (const Arguments& arguments :
         {Arguments{"--help"}, Arguments{"--keyword", "k", "--help"}, Arguments{"--bogus", "--help"}}) {
        EXPECT_EQ(ParseCommandLine(arguments).What, Kind::Help);
    }
}

// Reasons are matched as substrings, so some cases give only a prefix such as bad page. The
// refused inputs include a full-width digit as a page, a day that does not exist, single-digit
// months, hour 25, a missing end date, a date with no range, and a range ending before it starts.
// Also refused are the combinations --page with --pages, --keyword with --keywords-file in either
// order, and --new-only without --history.
TEST(CommandLineOptions, BadArgumentsAreRefusedWithTheReason) {
    struct Case {
        Arguments arguments;
        std::string reason;
    } cases[] = {
        {{}, "--keyword or --keywords-file is missing"},
        {{"--json"}, "--keyword or --keywords-file is missing"},
        {{"--history", "h.db"}, "--keyword or --keywords-file is missing"},
        {{"--keyword"}, "--keyword needs a value"},
        {{"--keyword", "--json"}, "--keyword needs a value"},
        {{"--keyword", ""}, "the keyword is empty"},
        {{"--keyword="}, "the keyword is empty"},
        {{"kw"}, "unexpected argument \"kw\""},
        {{"--keyword", "a", "b"}, "unexpected argument \"b\""},
        {{"-k", "x"}, "unexpected argument \"-k\""},
        {{"--keyword", "a", "--bogus"}, "unknown option --bogus"},
        {{"--keyword", "a", "--keyword", "b"}, "--keyword is given twice"},
        {{"--keyword", "a", "--json=yes"}, "--json takes no value"},
        {{"--keyword", "a", "--source", "baidu"}, "unknown source \"baidu\""},
        {{"--keyword", "a", "--source", "site:"}, "site: needs a domain"},
        {{"--keyword", "a", "--source", "site:a b"}, "site: needs a domain"},
        {{"--keyword", "a", "--source"}, "--source needs a value"},
        {{"--keyword", "a", "--time", "never"}, "bad time \"never\""},
        {{"--keyword", "a", "--time", "2026-01-31"}, "bad time"},
        {{"--keyword", "a", "--time", "2026-02-30,2026-03-01"}, "with dates as"},
        {{"--keyword", "a", "--time", "2026-1-1,2026-01-02"}, "with dates as"},
        {{"--keyword", "a", "--time", "2026-01-01T25:00,2026-01-02"}, "with dates as"},
        {{"--keyword", "a", "--time", "2026-01-01,"}, "with dates as"},
        {{"--keyword", "a", "--time", "2026-01-02,2026-01-01T08:00"}, "ends before it starts"},
        {{"--keyword", "a", "--page", "0"}, "bad page \"0\""},
        {{"--keyword", "a", "--page", "-1"}, "bad page \"-1\""},
        {{"--keyword", "a", "--page", "x"}, "bad page"},
        {{"--keyword", "a", "--page", "1234567890"}, "bad page"},
        {{"--keyword", "a", "--page", "３"}, "bad page"},
        {{"--keyword", "a", "--pages", "5-3"}, "bad page range \"5-3\""},
        {{"--keyword", "a", "--pages", "0-3"}, "bad page range"},
        {{"--keyword", "a", "--pages", "1-"}, "bad page range"},
        {{"--keyword", "a", "--pages", "1-2-3"}, "bad page range"},
        {{"--keyword", "a", "--pages", "a-b"}, "bad page range"},
        {{"--keyword", "a", "--page", "1", "--pages", "1-2"}, "--page and --pages exclude each other"},
        {{"--keyword", "a", "--output", ""}, "the output file's name is empty"},
        {{"--keyword", "a", "--keywords-file", "k.txt"}, "--keyword and --keywords-file exclude each other"},
        {{"--keywords-file", "k.txt", "--keyword", "a"}, "--keyword and --keywords-file exclude each other"},
        {{"--keywords-file", ""}, "the keywords file's name is empty"},
        {{"--keywords-file"}, "--keywords-file needs a value"},
        {{"--keywords-file", "a", "--keywords-file", "b"}, "--keywords-file is given twice"},
        {{"--keyword", "a", "--history", ""}, "the history file's name is empty"},
        {{"--keyword", "a", "--history", "--json"}, "--history needs a value"},
        {{"--keyword", "a", "--new-only"}, "--new-only needs --history"},
        {{"--keyword", "a", "--new-only=yes", "--history", "h"}, "--new-only takes no value"},
        {{"--keyword", "a", "--rank"}, "--rank needs a value"},
        {{"--keyword", "a", "--rank", ""}, "bad domain"},
        {{"--keyword", "a", "--rank", "."}, "bad domain"},
        {{"--keyword", "a", "--rank", "http://example.com"}, "bad domain"},
        {{"--keyword", "a", "--rank", "example.com/x"}, "bad domain"},
        {{"--keyword", "a", "--rank", "exa mple.com"}, "bad domain"},
        {{"--keyword", "a", "--rank", "example.com:80"}, "bad domain"},
    };
    for (const Case& c : cases) {
        // Each argument is bracketed so that an empty one is visible in the trace, as in
        // [--keyword][].
        std::string shown;
        for (const std::string& argument : c.arguments) {
            shown += "[" + argument + "]";
        }
        SCOPED_TRACE(shown);
        const ParsedCommandLine parsed = ParseCommandLine(c.arguments);
        EXPECT_EQ(parsed.What, Kind::Bad);
        // The full error is printed on failure so it can be compared with the expected reason.
        EXPECT_NE(parsed.Error.find(c.reason), std::string::npos) << parsed.Error;
    }
}

}  // namespace
}  // namespace app
