/*
 * Finds where a text's content begins and ends between the blanks of a caller's set, then cuts the
 * view there. A plain byte set is handled with find_first_not_of and find_last_not_of. In
 * program-text mode the text is walked character by character, so a byte inside a double-byte
 * character is never taken for a blank, and the full-width space counts as one blank. Every trim
 * returns a view into the caller's text, so it is valid only as long as that text is.
 */
#include "text/blanks.h"

#include "text/character_length.h"

namespace text {

namespace {

constexpr std::string_view kFullWidthSpace = "\xA1\xA1";

// Where the text between the blanks at either end starts and ends; begin == end when there is none.
struct Content {
    std::size_t Begin = 0;
    std::size_t End = 0;
};

// The length of the blank at `pos`, or 0 when the character there is not one.
std::size_t BlankLength(std::string_view text, std::size_t pos, const BlankSet& blanks) {
    if (blanks.Bytes.find(text[pos]) != std::string_view::npos) {
        return 1;
    }
    if (blanks.ProgramText && text.substr(pos, kFullWidthSpace.size()) == kFullWidthSpace) {
        return kFullWidthSpace.size();
    }
    return 0;
}

// End moves past each non-blank character as it is met, so trailing blanks never move it. For
// example, " ab" followed by the full-width space gives Begin 1 and End 3.
Content ProgramTextContent(std::string_view text, const BlankSet& blanks) {
    Content content;
    bool seenContent = false;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t blank = BlankLength(text, pos, blanks);
        // A non-blank is stepped over by its whole character length, so the second byte of a
        // double-byte character is never tested as a blank on its own.
        std::size_t step = blank != 0 ? blank : CharacterLength(text, pos);
        if (blank == 0) {
            if (!seenContent) {
                content.Begin = pos;
                seenContent = true;
            }
            content.End = pos + step;
        }
        pos += step;
    }
    return content;
}

Content ByteContent(std::string_view text, const BlankSet& blanks) {
    std::size_t first = text.find_first_not_of(blanks.Bytes);
    if (first == std::string_view::npos) {
        return {};
    }
    return {first, text.find_last_not_of(blanks.Bytes) + 1};
}

Content ContentOf(std::string_view text, const BlankSet& blanks) {
    return blanks.ProgramText ? ProgramTextContent(text, blanks) : ByteContent(text, blanks);
}

}  // namespace

std::string_view Trim(std::string_view text, const BlankSet& blanks) {
    Content content = ContentOf(text, blanks);
    return text.substr(content.Begin, content.End - content.Begin);
}

std::string_view TrimStart(std::string_view text, const BlankSet& blanks) {
    Content content = ContentOf(text, blanks);
    // When every character is a blank, Begin is left at 0 and substr(0) would return the whole
    // text, so the empty view is returned instead.
    return content.Begin == content.End ? std::string_view() : text.substr(content.Begin);
}

std::string_view TrimEnd(std::string_view text, const BlankSet& blanks) {
    // End stays 0 when the text is all blanks, which gives the empty view.
    return text.substr(0, ContentOf(text, blanks).End);
}

}  // namespace text
