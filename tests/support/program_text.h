// Test texts are written in UTF-8; the code under test speaks program text (GB18030).
#pragma once

#include <string>
#include <string_view>

namespace testsupport {

// UTF-8 test text as program text.
std::string Gb(std::string_view utf8);
// Program text as UTF-8, for readable failure messages and comparisons.
std::string Utf8(std::string_view text);

}  // namespace testsupport
