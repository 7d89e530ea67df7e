// The content encodings this build of libcurl can decode. A request that names an encoding it
// cannot decode would get a body it can only hand on as garbage.
#pragma once

#include <string>
#include <string_view>

namespace platform::http {

// The entries of `wanted` ("gzip, deflate, br, zstd") that libcurl decodes here, in the same order
// and form; an entry it does not know is left out. Empty when it decodes none of them.
std::string DecodableEncodings(std::string_view wanted);

}  // namespace platform::http
