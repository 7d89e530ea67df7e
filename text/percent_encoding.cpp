/*
 * Copies each byte the caller's rule keeps and writes every other byte as "%" and two upper-case
 * hex digits. A refused space, for example, becomes %20.
 */
#include "text/percent_encoding.h"

#include "text/hex_digits.h"

namespace text {

std::string PercentEncoded(std::string_view bytes, KeepsAsIs keepsAsIs) {
    std::string encoded;
    encoded.reserve(bytes.size());
    for (char c : bytes) {
        auto byte = static_cast<unsigned char>(c);
        if (keepsAsIs(byte)) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += HexDigits(byte, 2);
        }
    }
    return encoded;
}

}  // namespace text
