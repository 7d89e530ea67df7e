// JSON strings for the command line's JSON lines.
#pragma once

#include <string>
#include <string_view>

namespace app {

// Appends `utf8` (valid UTF-8) as a JSON string, quotes included: the quote, the backslash and
// every control character escaped, and U+2028 and U+2029, which JavaScript reads as line ends,
// written as \u2028 and \u2029; every other character, those beyond the basic plane included, as
// its UTF-8 bytes.
void AppendJsonString(std::string& out, std::string_view utf8);

}  // namespace app
