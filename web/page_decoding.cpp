// Piece by piece for UTF-8, whole for every other charset.
#include "web/page_decoding.h"

#include "platform/codepage.h"
#include "text/ascii_case.h"

namespace web {

namespace {

bool NamesUtf8(std::string_view charsetName) {
    for (std::string_view name : {"utf-8", "utf8", "unicode-1-1-utf-8"}) {
        if (text::EqualsIgnoringCase(charsetName, name)) {
            return true;
        }
    }
    return false;
}

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Where the piece that starts the bytes ends: at a byte that does not continue a character. The
// decoder replaces a malformed sequence one byte at a time, and a sequence cut short at a piece's
// end the same way, so the pieces decode to exactly what the whole does.
std::size_t PieceEnd(std::string_view bytes) {
    std::size_t end = std::min(kDecodedPieceBytes, bytes.size());
    while (end < bytes.size() && IsContinuationByte(bytes[end])) {
        ++end;
    }
    return end;
}

}  // namespace

std::optional<std::string> DecodePage(std::string_view body, std::string_view charsetName) {
    if (!NamesUtf8(charsetName)) {
        return platform::codepage::DecodeCharset(body, charsetName);
    }
    std::string text;
    text.reserve(body.size());
    while (!body.empty()) {
        const std::size_t end = PieceEnd(body);
        std::optional<std::string> piece =
            platform::codepage::DecodeCharset(body.substr(0, end), charsetName);
        if (!piece) {
            return std::nullopt;
        }
        text += *piece;
        body.remove_prefix(end);
    }
    return text;
}

}  // namespace web
