// Bodies as a server sends them with Content-Encoding gzip or deflate (zlib's format, as HTTP means
// it), for the tests of compressed answers.
#pragma once

#include <string>
#include <string_view>

namespace testsupport {

enum class Encoding { Gzip, Deflate };

// `body` compressed; empty when zlib refuses.
std::string Compressed(std::string_view body, Encoding encoding);

// The Content-Encoding value of `encoding`: "gzip" or "deflate".
std::string EncodingName(Encoding encoding);

}  // namespace testsupport
