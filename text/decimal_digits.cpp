/*
 * Reads leading digits through Grown, which caps the value at the ceiling before the multiply or
 * the add could pass it.
 */
#include "text/decimal_digits.h"

namespace text {

namespace {

// value * 10 + digit, or `ceiling` when that is more.
std::uint64_t Grown(std::uint64_t value, std::uint64_t digit, std::uint64_t ceiling) {
    // With ceiling 255: value 26 is more than 25, so the result is 255 at once. Value 25 with
    // digit 6 gives 250, and 6 is more than 5, so the result is also 255.
    if (value > ceiling / 10) {
        return ceiling;
    }
    value *= 10;
    return digit > ceiling - value ? ceiling : value + digit;
}

}  // namespace

DigitRun ReadDigits(std::string_view text, std::size_t maxDigits, std::uint64_t ceiling) {
    DigitRun run;
    while (run.Length < maxDigits && run.Length < text.size() && IsAsciiDigit(text[run.Length])) {
        run.Value = Grown(run.Value, static_cast<std::uint64_t>(text[run.Length] - '0'), ceiling);
        ++run.Length;
    }
    return run;
}

}  // namespace text
