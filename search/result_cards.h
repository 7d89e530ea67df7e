// The results of a page that carries no title and link pairs in its data, read from its result
// containers instead: the way pages saved by browsers, and some answers, hold them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace search {

struct ResultCard {
    std::string Title;  // program text, decoded and cleaned as every title is
    std::string Link;   // the real address, its references decoded
};

// In page order, each <div> whose class list holds "c-container", whose "mu" attribute is an http or
// https address and that holds an <h3> with a link: the <h3>'s text (tags removed, references
// decoded, cleaned, blanks at its ends trimmed) and the mu address. Left out: ads (a data-tuiguang
// attribute or the class "EC_result"), containers whose mu is missing, "null" or no http(s) address,
// and containers without such a heading. A container inside a container is part of it.
std::vector<ResultCard> ReadResultCards(std::string_view pageText);

}  // namespace search
