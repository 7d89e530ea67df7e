// The title a browser shows for a page: the text of the document's own <title> in its head, read in
// the charset the answer names, whichever way it names it.
#pragma once

#include <string>
#include <string_view>

namespace search {

// The title of the page whose body is `bytes`, as received, with `responseHeaders` the answer's
// header block (its Content-Type may name the charset). The charset is the one a byte-order mark
// names, else the header's, else a meta tag's in the head; without any, UTF-8 when the title's bytes
// are UTF-8, GB18030 otherwise. A <title> inside a script, a comment, an SVG image or after the
// body's start is not the page's. Character references are decoded and blanks, no-break and
// full-width spaces included, trimmed. Program text; empty without a title.
std::string DocumentTitle(std::string_view bytes, std::string_view responseHeaders = {});

}  // namespace search
