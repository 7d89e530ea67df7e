// A forward reading of a page's markup, tag by tag, for the few things the harvest looks for in
// it: classes, attributes, the text of a heading or a script. It is no parser: it knows comments and
// the elements whose text holds no tags, which is what keeps a tag written inside a script or a
// comment from counting. Every byte is read a bounded number of times.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace search::markup {

struct Tag {
    std::string_view Name;        // as written
    std::string_view Attributes;  // everything between the name and the closing '>'
    bool Closing = false;         // "</name>"
    std::size_t Begin = 0;        // the '<'
    std::size_t End = 0;          // just past the '>'
};

class TagScanner {
public:
    explicit TagScanner(std::string_view page) : page_(page) {}

    // The next tag, skipping comments, declarations and the text of script, style, title and
    // textarea elements; nullopt at the page's end.
    std::optional<Tag> Next();

    // The text of the script, style, title or textarea element whose start tag Next gave last, up to
    // its end tag (or the page's end); empty after any other tag.
    std::string_view ElementText() const { return elementText_; }

private:
    std::string_view page_;
    std::size_t pos_ = 0;
    std::string_view elementText_;
};

bool IsNamed(const Tag& tag, std::string_view lowerCaseName);

// The value of attribute `lowerCaseName` (ASCII letter case ignored), quotes removed, references left
// as written; nullopt when the tag has no such attribute. An attribute without a value gives "".
std::optional<std::string_view> AttributeValue(std::string_view attributes, std::string_view lowerCaseName);

// Whether the blank-separated class list holds `token`, or a token that starts with it.
bool HasClass(std::string_view classList, std::string_view token);
bool HasClassStartingWith(std::string_view classList, std::string_view prefix);

// The text of a piece of markup with its tags and comments taken out; references stay as written.
std::string TextWithoutTags(std::string_view markup);

}  // namespace search::markup
