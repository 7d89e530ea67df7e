// The characters of program text (GB18030), byte by byte.
#include "text/character_length.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// 中文 in GBK; 😀 (outside GBK) in GB18030's four-byte form.
const std::string kZhongWenGbk = "\xD6\xD0\xCE\xC4";
const std::string kSmileGb18030 = "\x94\x39\xFC\x36";

TEST(TextCharacterLength, NeverSplitsACharacter) {
    std::string text = "a" + kZhongWenGbk + kSmileGb18030 + "\x81";
    std::vector<std::size_t> steps;
    for (std::size_t pos = 0; pos < text.size(); pos += text::CharacterLength(text, pos)) {
        steps.push_back(text::CharacterLength(text, pos));
    }
    EXPECT_EQ(steps, (std::vector<std::size_t>{1, 2, 2, 4, 1}));
}

TEST(TextCharacterLength, ShortSequencesAtTheEnd) {
    struct Case {
        std::string text;
        std::size_t pos;
        std::size_t length;
    } cases[] = {
        {"", 0, 0},
        {"a", 1, 0},
        {"a", 5, 0},
        // A lead byte with a digit after it but too few bytes for four is a double-byte character.
        {"\x81\x30\x81", 0, 2},
        {"\x81\x30\x81\x30", 0, 4},
        {"\x81\x30", 0, 2},
        {"x\x81", 1, 1},
        {"\xB0\xA1", 0, 2},
        {"\xB0\xA1", 1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::CharacterLength(c.text, c.pos), c.length) << c.pos;
    }
}

// GB18030 lead bytes run from 0x81 to 0xFE: 0x80 and 0xFF stand alone, whatever follows them, a
// digit (0x30 to 0x39) included.
TEST(TextCharacterLength, ZeroX80AndZeroXFFAreCharactersOfOneByte) {
    struct Case {
        std::string text;
        std::size_t length;
    } cases[] = {
        {"\x80\x31\x81\x31", 1}, {"\xFF\x39\xFE\x39", 1}, {"\x80\x40", 1}, {"\xFF\xA1", 1}, {"\x80", 1},
        {"\x81\x31\x81\x31", 4}, {"\xFE\x39\xFE\x39", 4}, {"\x81\x40", 2}, {"\xFE\xFE", 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::CharacterLength(c.text, 0), c.length)
            << static_cast<int>(static_cast<unsigned char>(c.text[0]));
    }
}

}  // namespace
