// Which encodings libcurl decodes follows from the libraries it was built with: zlib for gzip and
// deflate, brotli for br, zstd for zstd.
#include "platform/http_content_encodings.h"

#include <curl/curl.h>

#include "text/ascii_case.h"
#include "text/blanks.h"
#include "text/split.h"

namespace platform::http {

namespace {

bool Decodes(std::string_view encoding, int features) {
    if (text::EqualsIgnoringCase(encoding, "gzip") || text::EqualsIgnoringCase(encoding, "deflate")) {
        return (features & CURL_VERSION_LIBZ) != 0;
    }
    if (text::EqualsIgnoringCase(encoding, "br")) {
        return (features & CURL_VERSION_BROTLI) != 0;
    }
    if (text::EqualsIgnoringCase(encoding, "zstd")) {
        return (features & CURL_VERSION_ZSTD) != 0;
    }
    return false;
}

}  // namespace

std::string DecodableEncodings(std::string_view wanted) {
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    const int features = info != nullptr ? info->features : 0;
    std::string kept;
    for (std::string_view entry : text::SplitAt(wanted, ",")) {
        entry = text::Trim(entry, text::kSpaceAndTab);
        if (Decodes(entry, features)) {
            kept.append(kept.empty() ? "" : ", ").append(entry);
        }
    }
    return kept;
}

}  // namespace platform::http
