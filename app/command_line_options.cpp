// The arguments, one option at a time, each value checked as it is read.
#include "app/command_line_options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <set>
#include <tuple>

#include "search/date_time_text.h"
#include "text/ascii_case.h"
#include "text/decimal_digits.h"

namespace app {

using search::Control;
using search::DateTime;

namespace {

enum class Option {
    Keyword,
    KeywordsFile,
    Source,
    Time,
    Page,
    Pages,
    Blacklist,
    Output,
    Json,
    Settings,
    History,
    NewOnly,
    Rank,
    Help,
};

struct OptionName {
    std::string_view Name;
    Option Id;
    bool TakesValue;
};

// FindOption compares the whole name before any "=", so "--page" and "--pages" never match each
// other and no abbreviation is accepted; order in the table does not matter.
constexpr std::array kOptions{
    OptionName{"--keyword", Option::Keyword, true},
    OptionName{"--source", Option::Source, true},
    OptionName{"--time", Option::Time, true},
    OptionName{"--page", Option::Page, true},
    OptionName{"--pages", Option::Pages, true},
    OptionName{"--blacklist", Option::Blacklist, true},
    OptionName{"--output", Option::Output, true},
    OptionName{"--json", Option::Json, false},
    OptionName{"--settings", Option::Settings, false},
    OptionName{"--help", Option::Help, false},
    OptionName{"--keywords-file", Option::KeywordsFile, true},
    OptionName{"--history", Option::History, true},
    OptionName{"--new-only", Option::NewOnly, false},
    OptionName{"--rank", Option::Rank, true},
};

// A word of an option's value and the radio button it chooses.
struct Word {
    std::string_view Text;
    Control Choice;
};

// "all" chooses the same button CommandLineOptions starts with, so omitting --source and giving
// "--source all" end alike; "site:DOMAIN" is not here but handled by prefix in ReadSource.
constexpr std::array kSources{
    Word{"all", Control::单选框EX3},   Word{"tieba", Control::单选框EX1},
    Word{"weibo", Control::单选框EX2}, Word{"bilibili", Control::单选框EX6},
    Word{"steam", Control::单选框EX8},
};
// Matched case-sensitively by ReadSource, so "Site:example.com" falls through to the word table
// and is refused as an unknown source.
constexpr std::string_view kSitePrefix = "site:";

// Only the fixed words; a "FROM,TO" range is tried by ReadTimeWindow after this table misses, and
// chooses 单选框5 instead.
constexpr std::array kTimeWindows{
    Word{"day", Control::单选框1},  Word{"week", Control::单选框2}, Word{"month", Control::单选框3},
    Word{"year", Control::单选框4}, Word{"any", Control::单选框6},
};

// The longest page number read: nine digits always fit the page boxes' 32 bits.
constexpr std::size_t kMostPageDigits = 9;

// Returns a pointer into the static table, valid for the whole program, or nullptr for a name not
// listed.
const OptionName* FindOption(std::string_view name) {
    auto found = std::find_if(kOptions.begin(), kOptions.end(),
                              [name](const OptionName& option) { return option.Name == name; });
    return found == kOptions.end() ? nullptr : &*found;
}

// Exact, case-sensitive comparison: "day" is found, "Day" is not.
template <std::size_t N>
std::optional<Control> FindWord(const std::array<Word, N>& words, std::string_view text) {
    for (const Word& word : words) {
        if (word.Text == text) {
            return word.Choice;
        }
    }
    return std::nullopt;
}

// A whole number from 1 up, in plain ASCII digits.
std::optional<std::int32_t> ReadPageNumber(std::string_view text) {
    // Refusing empty text, signs and more than nine digits means from_chars can neither fail nor
    // overflow: the largest input, 999999999, is below the int32 limit of 2147483647, so its
    // result needs no check.
    if (text.empty() || text.size() > kMostPageDigits ||
        !std::all_of(text.begin(), text.end(), text::IsAsciiDigit)) {
        return std::nullopt;
    }
    std::int32_t number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    // Catches "0" and "000", which pass the digit check.
    if (number < 1) {
        return std::nullopt;
    }
    return number;
}

// Whether `text` has digits where `shape` has "9" and the same character elsewhere.
bool HasShape(std::string_view text, std::string_view shape) {
    // Checked first so the loop below never indexes past the end of `text`; "2026-1-31" fails
    // here.
    if (text.size() != shape.size()) {
        return false;
    }
    for (std::size_t i = 0; i < shape.size(); ++i) {
        // A '9' in the shape accepts any ASCII digit; every other character must be the same, so
        // "2026-01-31T08:00" fits kMinuteShape but "2026/01/31" fits none.
        if (shape[i] == '9' ? !text::IsAsciiDigit(text[i]) : text[i] != shape[i]) {
            return false;
        }
    }
    return true;
}

constexpr std::string_view kDateShape = "9999-99-99";
constexpr std::string_view kMinuteShape = "9999-99-99T99:99";
constexpr std::string_view kSecondShape = "9999-99-99T99:99:99";
// 10, the index just after "9999-99-99", where the "T" or the blank sits.
constexpr std::size_t kTimeSeparator = kDateShape.size();

// "2026-01-31", "2026-01-31T08:00" or "2026-01-31T08:00:05", a blank allowed for the "T"; a date
// alone means its midnight, or its last second as the end of a range. The calendar is checked by the
// reader of the settings file's dates, which takes the blank for its day unit.
std::optional<DateTime> ReadDate(std::string text, bool rangeEnd) {
    // A blank there is turned into 'T' first so the shapes, written with 'T', also accept
    // "2026-01-31 08:00".
    if (text.size() > kTimeSeparator && text[kTimeSeparator] == ' ') {
        text[kTimeSeparator] = 'T';
    }
    if (!HasShape(text, kDateShape) && !HasShape(text, kMinuteShape) && !HasShape(text, kSecondShape)) {
        return std::nullopt;
    }
    const bool dateAlone = text.size() == kDateShape.size();
    // The 'T' becomes a blank again before the text goes to the reader; a date alone has no index
    // 10 and is left untouched.
    if (!dateAlone) {
        text[kTimeSeparator] = ' ';
    }
    DateTime value = search::ReadDateTimeText(text);
    // A result equal to kEarliestDateTime is taken as the reader refusing the text, so such a date
    // is reported as bad.
    if (value == search::kEarliestDateTime) {
        return std::nullopt;
    }
    // Only a date without a time of day used as TO is stretched: "2026-01-31" as TO gives 23:59:59
    // that day, as FROM its midnight; "2026-01-31T08:00" as TO stays at 08:00.
    if (dateAlone && rangeEnd) {
        value.Hour = 23;
        value.Minute = 59;
        value.Second = 59;
    }
    return value;
}

// Compares field by field from Year down to Second; equal values are not "before", so a range
// whose FROM equals its TO is allowed.
bool Before(const DateTime& a, const DateTime& b) {
    return std::tie(a.Year, a.Month, a.Day, a.Hour, a.Minute, a.Second) <
           std::tie(b.Year, b.Month, b.Day, b.Hour, b.Minute, b.Second);
}

// The cast makes bytes of 0x80 and above compare greater than a space, so UTF-8 letters pass while
// blanks, tabs, newlines, other control bytes and DEL are refused.
bool HasBlankOrControl(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == '\x7f'; });
}

// Each reader takes one option's value into `options`; the error's words when the value is not good.
using Error = std::optional<std::string>;

Error ReadSource(const std::string& value, CommandLineOptions& options) {
    // `Site` is written before it is checked; on an error ParseCommandLine returns a fresh result
    // from Bad, so the half-set options are dropped.
    if (value.starts_with(kSitePrefix)) {
        options.Site = value.substr(kSitePrefix.size());
        if (options.Site.empty() || HasBlankOrControl(options.Site)) {
            return "site: needs a domain, as in site:example.com";
        }
        options.Source = Control::单选框EX7;
        return std::nullopt;
    }
    const std::optional<Control> source = FindWord(kSources, value);
    if (!source) {
        return "unknown source \"" + value + "\"";
    }
    options.Source = *source;
    return std::nullopt;
}

// The words are tried first; otherwise the text is split at its first comma, so
// "2026-01-01,2026-01-31" runs from Jan 1 00:00:00 to Jan 31 23:59:59, while a second comma stays
// in TO and fails its shape.
Error ReadTimeWindow(const std::string& value, CommandLineOptions& options) {
    if (const std::optional<Control> window = FindWord(kTimeWindows, value)) {
        options.TimeWindow = *window;
        return std::nullopt;
    }
    const std::string badTime = "bad time \"" + value + "\": day, week, month, year, any or FROM,TO";
    const std::size_t comma = value.find(',');
    if (comma == std::string::npos) {
        return badTime;
    }
    const std::optional<DateTime> from = ReadDate(value.substr(0, comma), false);
    const std::optional<DateTime> to = ReadDate(value.substr(comma + 1), true);
    if (!from || !to) {
        return badTime + " with dates as 2026-01-31 or 2026-01-31T08:00";
    }
    // Only a TO strictly earlier than FROM is refused.
    if (Before(*to, *from)) {
        return "the time range \"" + value + "\" ends before it starts";
    }
    options.TimeWindow = Control::单选框5;
    options.From = *from;
    options.To = *to;
    return std::nullopt;
}

// Sets ManualPage so SetControls chooses 单选框EX4 and fills the single page box.
Error ReadPage(const std::string& value, CommandLineOptions& options) {
    const std::optional<std::int32_t> page = ReadPageNumber(value);
    if (!page) {
        return "bad page \"" + value + "\": a page number from 1 up";
    }
    options.ManualPage = true;
    options.Page = *page;
    return std::nullopt;
}

// "FIRST-LAST", or "N" for N-N.
Error ReadPageRange(const std::string& value, CommandLineOptions& options) {
    // Without a dash, substr(0, npos) is the whole value and the range is N-N: "3" gives 3-3. "3-"
    // and "-3" leave one side empty and fail, as does "5-2".
    const std::size_t dash = value.find('-');
    const std::optional<std::int32_t> first = ReadPageNumber(value.substr(0, dash));
    const std::optional<std::int32_t> last =
        dash == std::string::npos ? first : ReadPageNumber(value.substr(dash + 1));
    if (!first || !last || *last < *first) {
        return "bad page range \"" + value + "\": FIRST-LAST, from 1 up, LAST not below FIRST";
    }
    // Clears ManualPage so SetControls chooses 单选框EX5 and fills the first and last page boxes.
    options.ManualPage = false;
    options.FirstPage = *first;
    options.LastPage = *last;
    return std::nullopt;
}

// A host name as links carry it: letters, digits, "-" and ".", or any character beyond ASCII for a
// name not yet in its ASCII form; a leading "." is dropped, as "sub.DOMAIN" matches anyway.
Error ReadRankDomain(std::string value, CommandLineOptions& options) {
    // One leading dot is dropped; "." alone becomes empty and is refused below.
    if (value.starts_with('.')) {
        value.erase(0, 1);
    }
    // Letters are checked after folding, so upper-case ASCII passes; bytes of 0x80 and above pass
    // unchecked, which admits a host name not yet in its ASCII form.
    const bool good = !value.empty() && std::all_of(value.begin(), value.end(), [](char c) {
        const char folded = text::FoldAscii(c);
        return static_cast<unsigned char>(c) >= 0x80 || (folded >= 'a' && folded <= 'z') ||
               text::IsAsciiDigit(c) || c == '-' || c == '.';
    });
    if (!good) {
        return "bad domain \"" + value + "\" for --rank: a host name such as example.com";
    }
    // Stored folded to lower case, so "Example.COM" and "example.com" give the same RankDomain.
    options.RankDomain = text::FoldAscii(value);
    return std::nullopt;
}

// Options without a value arrive here with an empty `value` and ignore it. An empty blacklist is
// accepted on purpose: the usage text says --blacklist "" keeps every result, whereas an empty
// keyword or file name is an error.
Error ReadValue(Option option, const std::string& value, CommandLineOptions& options) {
    switch (option) {
        case Option::Keyword:
            if (value.empty()) {
                return "the keyword is empty";
            }
            options.Keyword = value;
            return std::nullopt;
        case Option::KeywordsFile:
            if (value.empty()) {
                return "the keywords file's name is empty";
            }
            options.KeywordsFile = value;
            return std::nullopt;
        case Option::Source:
            return ReadSource(value, options);
        case Option::Time:
            return ReadTimeWindow(value, options);
        case Option::Page:
            return ReadPage(value, options);
        case Option::Pages:
            return ReadPageRange(value, options);
        case Option::Blacklist:
            options.Blacklist = value;
            return std::nullopt;
        case Option::Output:
            if (value.empty()) {
                return "the output file's name is empty";
            }
            options.OutputFile = value;
            return std::nullopt;
        case Option::Json:
            options.Json = true;
            return std::nullopt;
        case Option::Settings:
            options.Settings = true;
            return std::nullopt;
        case Option::History:
            if (value.empty()) {
                return "the history file's name is empty";
            }
            options.HistoryFile = value;
            return std::nullopt;
        case Option::NewOnly:
            options.NewOnly = true;
            return std::nullopt;
        case Option::Rank:
            return ReadRankDomain(value, options);
        case Option::Help:
            return std::nullopt;
    }
    return std::nullopt;
}

// A new result, so nothing a reader wrote into the options before the error survives.
ParsedCommandLine Bad(std::string error) {
    ParsedCommandLine parsed;
    parsed.What = ParsedCommandLine::Kind::Bad;
    parsed.Error = std::move(error);
    return parsed;
}

}  // namespace

// A bare "--help" anywhere wins over every other argument, even bad ones: "--bogus --help" prints
// the usage. "--help=x" is not matched here and fails in the loop as taking no value.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    if (std::find(arguments.begin(), arguments.end(), "--help") != arguments.end()) {
        ParsedCommandLine help;
        help.What = ParsedCommandLine::Kind::Help;
        return help;
    }
    ParsedCommandLine parsed;
    parsed.What = ParsedCommandLine::Kind::Run;
    // Ids already read: a repeated option is refused even with the same value, and the checks
    // after the loop ask it which options were given.
    std::set<Option> seen;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Anything not starting with "--", a single-dash short form included, is refused; a value
        // is only ever consumed by the option before it.
        if (!argument.starts_with("--")) {
            return Bad("unexpected argument \"" + argument + "\"");
        }
        // Split at the first "=", so "--keyword=a=b" searches for "a=b".
        const std::size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        const OptionName* option = FindOption(name);
        if (option == nullptr) {
            return Bad("unknown option " + name);
        }
        if (!seen.insert(option->Id).second) {
            return Bad(name + " is given twice");
        }
        std::string value;
        if (equals != std::string::npos) {
            if (!option->TakesValue) {
                return Bad(name + " takes no value");
            }
            value = argument.substr(equals + 1);
        } else if (option->TakesValue) {
            // A following argument that starts with "--" counts as the next option, not a value,
            // so a keyword beginning with "--" must be given as "--keyword=--x".
            if (i + 1 == arguments.size() || arguments[i + 1].starts_with("--")) {
                return Bad(name + " needs a value");
            }
            // Advancing `i` consumes the value so the loop does not read it as an argument.
            value = arguments[++i];
        }
        if (Error error = ReadValue(option->Id, value, parsed.Options)) {
            return Bad(std::move(*error));
        }
    }
    // The combinations are checked after the loop, so the order of the options never matters.
    if (seen.contains(Option::Keyword) && seen.contains(Option::KeywordsFile)) {
        return Bad("--keyword and --keywords-file exclude each other");
    }
    if (!seen.contains(Option::Keyword) && !seen.contains(Option::KeywordsFile)) {
        return Bad("--keyword or --keywords-file is missing");
    }
    if (seen.contains(Option::NewOnly) && !seen.contains(Option::History)) {
        return Bad("--new-only needs --history");
    }
    // Both readers set ManualPage, so the later one would silently win; the pair is refused
    // instead.
    if (seen.contains(Option::Page) && seen.contains(Option::Pages)) {
        return Bad("--page and --pages exclude each other");
    }
    return parsed;
}

namespace {

// Ends with a newline so ShortUsageText can append its hint line directly.
constexpr std::string_view kSynopsis =
    R"(Usage: search-collector --keyword WORDS | --keywords-file FILE
         [--source all|tieba|weibo|bilibili|steam|site:DOMAIN]
         [--time day|week|month|year|any|FROM,TO] [--page N | --pages FIRST-LAST]
         [--blacklist "a|b"] [--output FILE] [--json] [--settings]
         [--history FILE [--new-only]] [--rank DOMAIN]
)";

// Starts with a newline, leaving a blank line between the synopsis and these details in UsageText.
constexpr std::string_view kDetails = R"(
Runs the window's search without a window and writes the rows it collects.
Without any argument the program opens its window.

  --keyword WORDS       what to search for
  --keywords-file FILE  search for each keyword of FILE in turn, with the pause between pages
                        also between keywords: UTF-8, one keyword a line, blank lines and
                        lines starting with # skipped; each row then names its keyword
  --source SOURCE       all (the default), tieba, weibo, bilibili, steam, or site:DOMAIN
  --time WINDOW         any (the default), day, week, month, year, or FROM,TO with dates as
                        2026-01-31 or 2026-01-31T08:00[:05]; a TO without a time of day
                        means the end of that day
  --page N              fetch result page N alone (the default: --page 1)
  --pages FIRST-LAST    fetch pages FIRST to LAST, with the window's pause between them
  --blacklist "a|b"     drop results whose title holds one of the words; the default is the
                        window's 垃圾|虚假|假冒, and --blacklist "" keeps every result
  --output FILE         write the rows to FILE, replaced only once it is whole (the default:
                        standard output)
  --json                JSON lines {"n":1,"title":"...","link":"...","page":1} instead of CSV
  --settings            use the window's config.ini (beside the program, or in
                        ~/.config/search-collector when installed) as the window does: its
                        blacklist and time window unless given here, its pause, and save
                        the options
  --history FILE        keep every row collected in the SQLite database FILE (made when
                        missing), with when each result was first and last seen; each row
                        then names when it was first seen
  --new-only            write only the rows the history had not seen before this run (they
                        are kept all the same)
  --rank DOMAIN         tell, for each keyword, on standard error and in the history, the
                        best position of a result on DOMAIN or one of its subdomains
  --help                print this text

A value may also follow its option after "=", as in --keyword=WORDS.
Rows are CSV (UTF-8 with a byte-order mark, header 序号,标题,链接) unless --json is given;
--keywords-file adds the column 关键词 after 序号 and "keyword" to JSON, --history adds the
column 首次发现 and "first_seen" (UTC, as 2026-01-31T08:00:05Z). A row's number counts the
rows of its keyword from 1, across pages.
The status texts of the run go to standard error.

Exit status: 0 the run ended normally; 1 a page failed, or the rows could not be written, or
a page could not be recorded in the history;
2 bad arguments, or a keywords file or history that cannot be used (before any request);
3 the service asked for a verification, which also ends a keyword list (before 1); 130 or 143
stopped by Ctrl-C or a termination request, after writing the rows collected so far.
)";

}  // namespace

std::string UsageText() {
    return std::string(kSynopsis) + std::string(kDetails);
}

// The synopsis plus a one-line pointer to --help, printed after a parse error.
std::string ShortUsageText() {
    return std::string(kSynopsis) + "Run search-collector --help for more.\n";
}

}  // namespace app
