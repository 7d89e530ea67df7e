// Decoding a page by its declared charset: a UTF-8 page decoded a piece at a time gives, byte for
// byte, what decoding it whole gives, malformed sequences cut at a piece's end included.
#include "web/page_decoding.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/codepage.h"

namespace {

using platform::codepage::DecodeCharset;
using web::DecodePage;
using web::kDecodedPieceBytes;

// Bytes of UTF-8 text with every kind of flaw: characters of one to four bytes, lone continuation
// bytes, sequences cut short, bytes that never occur in UTF-8, and zero bytes.
std::string UnevenUtf8(std::size_t size, unsigned seed) {
    static const std::string kPieces[] = {
        "a",        "<p>",      "\n",   "\xC3\xA9", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80",   "\x80", "\xBF\xBF",
        "\xE4\xB8", "\xF0\x9F", "\xC3", "\xFF",     "\xFE\x80",     std::string(1, '\0'),
    };
    std::mt19937 random(seed);
    std::string bytes;
    while (bytes.size() < size) {
        bytes += kPieces[random() % std::size(kPieces)];
    }
    return bytes;
}

TEST(PageDecoding, AUtf8PageDecodedInPiecesIsWhatTheWholeDecodes) {
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const std::string body = UnevenUtf8(3 * kDecodedPieceBytes + 12345, seed);
        for (const char* name : {"utf-8", "UTF8", "Unicode-1-1-UTF-8"}) {
            SCOPED_TRACE(name);
            const std::optional<std::string> inPieces = DecodePage(body, name);
            ASSERT_TRUE(inPieces.has_value());
            EXPECT_TRUE(*inPieces == DecodeCharset(body, name));
        }
    }
}

// Every place a piece can end: the bytes of one character, and runs of continuation bytes, around
// the piece's nominal end.
TEST(PageDecoding, APieceNeverEndsInsideACharacter) {
    const std::string tails[] = {"\xE4\xB8\xAD", "\xF0\x9F\x98\x80", "\x80\x80\x80\x80\x80", "\xE4\xB8"};
    for (const std::string& tail : tails) {
        for (std::size_t shift = 0; shift < 6; ++shift) {
            std::string body(kDecodedPieceBytes - shift, 'x');
            body += tail + "y" + tail;
            EXPECT_TRUE(DecodePage(body, "utf-8") == DecodeCharset(body, "utf-8")) << shift;
        }
    }
}

TEST(PageDecoding, OtherCharsetsAndUnknownNamesAreDecodedWhole) {
    const std::string gbk = "\xD6\xD0\xCE\xC4 text";
    EXPECT_EQ(DecodePage(gbk, "GBK"), DecodeCharset(gbk, "GBK"));
    EXPECT_EQ(DecodePage("caf\xE9", "iso-8859-1"), DecodeCharset("caf\xE9", "iso-8859-1"));
    EXPECT_EQ(DecodePage("x", "no-such-charset"), std::nullopt);
    EXPECT_EQ(DecodePage("", "utf-8"), "");
}

}  // namespace
