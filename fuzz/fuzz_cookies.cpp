// Fuzz target: MergeCookieText, JoinUnique, CookieName and the cookie of a Set-Cookie line. It
// stops on a broken promise too: a deleted cookie or a repeated item in a merge, a repeated piece
// after JoinUnique, a cookie with a ";" or with a blank at its start.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "text/split.h"
#include "web/cookies.h"

#include "fuzz/broken_promise.h"

namespace {

// The pieces between "; " separators (a separator at the very end adds none) are all different.
bool PiecesAreDistinct(std::string_view text) {
    std::set<std::string_view> seen;
    for (std::string_view piece : text::SplitAt(text, "; ")) {
        if (!seen.insert(piece).second) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string older = input.ConsumeRandomLengthString(512);
    const std::string newer = input.ConsumeRandomLengthString(512);
    const std::string line = input.ConsumeRemainingBytesAsString();

    const std::string merged = web::MergeCookieText(older, newer);
    REQUIRE(PiecesAreDistinct(merged));
    for (std::string_view item : text::SplitAt(merged, "; ")) {
        REQUIRE(!item.ends_with("=deleted"));
    }
    const std::string joined = web::JoinUnique(older, "; ");
    REQUIRE(PiecesAreDistinct(joined));
    REQUIRE(joined.size() <= older.size());
    web::CookieName(newer);

    std::string cookie;
    if (web::CookieFromHeaderLine(line, cookie)) {
        REQUIRE(cookie.find(';') == std::string::npos);
        // Only the start is sure to be a character boundary; a blank there would have been trimmed.
        REQUIRE(!cookie.starts_with(' ') && !cookie.starts_with("\xA1\xA1"));
        REQUIRE(cookie.size() <= line.size());
    } else {
        REQUIRE(cookie.empty());
    }
    return 0;
}
