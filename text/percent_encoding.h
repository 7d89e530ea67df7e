// Percent-encoding of bytes for a URL: "%" and two upper-case hex digits for every byte the caller's
// rule does not let through as it is.
#pragma once

#include <string>
#include <string_view>

namespace text {

// True for a byte that goes into the URL as it is.
using KeepsAsIs = bool (*)(unsigned char byte);

std::string PercentEncoded(std::string_view bytes, KeepsAsIs keepsAsIs);

}  // namespace text
