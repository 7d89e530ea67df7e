// The header lines of a request that follows redirects, adjusted hop by hop: before each exchange the
// request hands over the hop's address and the lines it is about to send, which may be changed for
// that hop. Stands behind the headers a browser derives from where a navigation has been so far
// (Sec-Fetch-Site), which a fixed header block cannot say.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/ascii_case.h"
#include "text/blanks.h"

namespace platform::http {

// Whether `line` ("Name: value") is a line of the header `name`; letter case and the blanks around
// the name do not count.
inline bool IsHeaderLineOf(std::string_view line, std::string_view name) {
    return text::EqualsIgnoringCase(text::Trim(line.substr(0, line.find(':')), text::kSpaceAndTab), name);
}

class HopHeaders {
public:
    virtual ~HopHeaders() = default;

    // `url` is the hop's address as it goes on the wire (UTF-8, escaped); `lines` are the request's
    // "Name: value" lines, as the previous hop sent them. A line made invalid here is not sent.
    virtual void AdjustForHop(std::string_view url, std::vector<std::string>& lines) = 0;
};

}  // namespace platform::http
