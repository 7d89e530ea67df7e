// Decoding a page from the charset it declares into program text. A UTF-8 page, as the search
// service sends, is decoded a piece at a time, so the decoder's UTF-16 in between never holds more
// than one piece of a large page.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace web {

// The size of a piece, give or take the bytes of one character.
inline constexpr std::size_t kDecodedPieceBytes = std::size_t{1} << 20;

// What platform::codepage::DecodeCharset makes of the whole body, byte for byte.
std::optional<std::string> DecodePage(std::string_view body, std::string_view charsetName);

}  // namespace web
