// The command line's arguments: what a search without a window asks for, read into the options of
// the window's controls, and the usage text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "search/window_controls.h"

namespace app {

// Texts are UTF-8, as the arguments came.
struct CommandLineOptions {
    // One of the two: a keyword, or a file of keywords, one a line.
    std::string Keyword;
    std::optional<std::string> KeywordsFile;
    // The source's radio button; 单选框EX7 with `Site`.
    search::Control Source = search::Control::单选框EX3;
    std::string Site;
    // The time window's radio button; 单选框5 with `From` and `To`. None: the option as the controls
    // hold it (不限制, or the stored one with --settings).
    std::optional<search::Control> TimeWindow;
    search::DateTime From;
    search::DateTime To;
    // One page (单选框EX4), or an automatic run from `FirstPage` to `LastPage` (单选框EX5).
    bool ManualPage = true;
    std::int32_t Page = 1;
    std::int32_t FirstPage = 1;
    std::int32_t LastPage = 1;
    // None: the blacklist as the controls hold it (the design's, or the stored one with --settings).
    std::optional<std::string> Blacklist;
    // None: standard output.
    std::optional<std::string> OutputFile;
    bool Json = false;
    bool Settings = false;
    // The database of every row collected, and whether only rows it had not seen go out.
    std::optional<std::string> HistoryFile;
    bool NewOnly = false;
    // The site whose best position each keyword reports, lower-case.
    std::optional<std::string> RankDomain;
};

struct ParsedCommandLine {
    enum class Kind {
        Run,   // `Options` says what to run
        Help,  // --help
        Bad,   // `Error` says what is wrong
    };
    Kind What = Kind::Bad;
    CommandLineOptions Options;
    std::string Error;
};

// Reads the arguments after the program's name. Each option with a value takes it from the next
// argument, or after "=" in the same one ("--keyword=x"); a next argument that starts with "--" is
// no value. An unknown or repeated option, a missing value, anything else out of place, --page with
// --pages, --keyword with --keywords-file, and --new-only without --history are errors.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// What --help prints, in UTF-8.
std::string UsageText();

// The synopsis alone, printed after bad arguments.
std::string ShortUsageText();

}  // namespace app
