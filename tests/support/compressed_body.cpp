// Compression through zlib in one call: the body is small enough for one pass.
#include "tests/support/compressed_body.h"

#include <zlib.h>

namespace testsupport {

std::string Compressed(std::string_view body, Encoding encoding) {
    // 16 more window bits ask zlib for a gzip wrapper instead of its own.
    const int windowBits = encoding == Encoding::Gzip ? 15 + 16 : 15;
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        return {};
    }
    std::string out(deflateBound(&stream, static_cast<uLong>(body.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
    stream.avail_in = static_cast<uInt>(body.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return result == Z_STREAM_END ? out : std::string();
}

std::string EncodingName(Encoding encoding) {
    return encoding == Encoding::Gzip ? "gzip" : "deflate";
}

}  // namespace testsupport
