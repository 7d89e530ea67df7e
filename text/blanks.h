// Trimming blanks from the ends of a text. Each caller names the set of blanks its format allows,
// so one rule never leaks into another: HTTP and profile lines trim spaces and tabs, a page title
// any ASCII white space, a number the white space of C's isspace, and cookie and header texts the
// blanks of program text.
#pragma once

#include <string_view>

namespace text {

// Which bytes count as blanks at the ends of a text.
struct BlankSet {
    // Single-byte blanks.
    std::string_view Bytes;
    // The text is program text: it is taken character by character, so no byte inside a double-byte
    // character counts as a blank, and the full-width space (bytes A1 A1) counts as one.
    bool ProgramText = false;
};

inline constexpr BlankSet kSpaceAndTab{" \t"};
inline constexpr BlankSet kAsciiWhitespace{" \t\r\n"};
// What isspace takes in the C locale.
inline constexpr BlankSet kCWhitespace{" \t\n\v\f\r"};
// The ASCII space and the full-width space.
inline constexpr BlankSet kProgramTextBlanks{" ", true};

// The text without blanks at either end.
std::string_view Trim(std::string_view text, const BlankSet& blanks);

// The text without blanks at its start.
std::string_view TrimStart(std::string_view text, const BlankSet& blanks);

// The text without blanks at its end.
std::string_view TrimEnd(std::string_view text, const BlankSet& blanks);

}  // namespace text
