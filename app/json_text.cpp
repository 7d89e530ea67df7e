// JSON string escaping.
#include "app/json_text.h"

#include "text/hex_digits.h"

namespace app {
namespace {

// The UTF-8 bytes of the two separators, matched as whole three-byte sequences.
constexpr std::string_view kLineSeparator = "\xE2\x80\xA8";       // U+2028
constexpr std::string_view kParagraphSeparator = "\xE2\x80\xA9";  // U+2029

void AppendControl(std::string& out, unsigned char c) {
    switch (c) {
        case '\b':
            out.append("\\b");
            return;
        case '\f':
            out.append("\\f");
            return;
        case '\n':
            out.append("\\n");
            return;
        case '\r':
            out.append("\\r");
            return;
        case '\t':
            out.append("\\t");
            return;
        default:
            out.append("\\u00");
            out.append(text::HexDigits(c, 2, text::HexCase::Lower));
    }
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view utf8) {
    out.push_back('"');
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // `rest` starts at the current byte, so a separator is matched only where its first byte
        // stands.
        const std::string_view rest = utf8.substr(i);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(static_cast<char>(c));
        } else if (c < 0x20) {
            AppendControl(out, c);
        } else if (rest.starts_with(kLineSeparator)) {
            out.append("\\u2028");
            // Adds 2 here, and the loop's ++i passes the third byte of the sequence.
            i += kLineSeparator.size() - 1;
        } else if (rest.starts_with(kParagraphSeparator)) {
            out.append("\\u2029");
            i += kParagraphSeparator.size() - 1;
        } else {
            // Everything else, including 0x7F and the bytes of multi-byte characters, is copied
            // unchanged.
            out.push_back(static_cast<char>(c));
        }
    }
    out.push_back('"');
}

}  // namespace app
