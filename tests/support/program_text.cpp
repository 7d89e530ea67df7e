// UTF-8 test text to program text and back.
#include "tests/support/program_text.h"

#include "platform/codepage.h"

namespace testsupport {

std::string Gb(std::string_view utf8) {
    return platform::codepage::Utf8ToText(utf8);
}

std::string Utf8(std::string_view text) {
    return platform::codepage::TextToUtf8(text);
}

}  // namespace testsupport
