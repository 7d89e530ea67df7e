// The tag reading: '<' is found with a library search, a tag's end by a walk that minds quoted
// attribute values, and the text of a script (and its kin) by a search for its end tag.
#include "search/page_markup.h"

#include <array>

#include "text/ascii_case.h"

namespace search::markup {

namespace {

constexpr std::size_t kNowhere = std::string_view::npos;

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Elements whose text is not markup.
constexpr std::array<std::string_view, 4> kTextElements = {"script", "style", "title", "textarea"};

bool IsTextElement(std::string_view name) {
    for (std::string_view element : kTextElements) {
        if (text::EqualsIgnoringCase(name, element)) {
            return true;
        }
    }
    return false;
}

// Just past the '>' that ends the tag whose attributes start at `pos`: a quote after '=' opens a value
// that only its own quote closes. The page's end when the tag never ends.
std::size_t TagEnd(std::string_view page, std::size_t pos) {
    bool afterEquals = false;
    while (pos < page.size()) {
        const char c = page[pos];
        if (c == '>') {
            return pos + 1;
        }
        if (afterEquals && (c == '"' || c == '\'')) {
            const std::size_t close = page.find(c, pos + 1);
            if (close == kNowhere) {
                return page.size();
            }
            pos = close + 1;
            afterEquals = false;
            continue;
        }
        if (c == '=') {
            afterEquals = true;
        } else if (!IsBlank(c)) {
            afterEquals = false;
        }
        ++pos;
    }
    return page.size();
}

}  // namespace

std::optional<Tag> TagScanner::Next() {
    elementText_ = {};
    while (pos_ < page_.size()) {
        const std::size_t open = page_.find('<', pos_);
        if (open == kNowhere || open + 1 >= page_.size()) {
            pos_ = page_.size();
            return std::nullopt;
        }
        const char next = page_[open + 1];
        if (page_.substr(open, 4) == "<!--") {
            const std::size_t close = page_.find("-->", open + 4);
            pos_ = close == kNowhere ? page_.size() : close + 3;
            continue;
        }
        if (next == '!' || next == '?') {
            const std::size_t close = page_.find('>', open);
            pos_ = close == kNowhere ? page_.size() : close + 1;
            continue;
        }
        const bool closing = next == '/';
        const std::size_t nameStart = open + (closing ? 2 : 1);
        if (nameStart >= page_.size() || !IsAsciiLetter(page_[nameStart])) {
            pos_ = open + 1;
            continue;
        }
        // As in a browser, the name runs on to a blank, '/' or '>': "<b&&c[\"k\"]!==" in stray script
        // text opens no quoted value.
        std::size_t attributesStart = nameStart;
        while (attributesStart < page_.size() && !IsBlank(page_[attributesStart]) &&
               page_[attributesStart] != '/' && page_[attributesStart] != '>') {
            ++attributesStart;
        }
        const std::size_t end = TagEnd(page_, attributesStart);
        Tag tag{page_.substr(nameStart, attributesStart - nameStart),
                page_.substr(attributesStart, end - attributesStart -
                                                  (end > attributesStart && page_[end - 1] == '>' ? 1 : 0)),
                closing, open, end};
        pos_ = end;
        if (!closing && IsTextElement(tag.Name)) {
            // The element's text ends at "</name", letter case ignored.
            const std::string endTag = "</" + std::string(tag.Name);
            const std::size_t textEnd = text::FindIgnoringCase(page_, endTag, end);
            elementText_ = page_.substr(end, (textEnd == kNowhere ? page_.size() : textEnd) - end);
            pos_ = end + elementText_.size();
        }
        return tag;
    }
    return std::nullopt;
}

bool IsNamed(const Tag& tag, std::string_view lowerCaseName) {
    return text::EqualsIgnoringCase(tag.Name, lowerCaseName);
}

std::optional<std::string_view> AttributeValue(std::string_view attributes, std::string_view lowerCaseName) {
    std::size_t pos = 0;
    while (pos < attributes.size()) {
        while (pos < attributes.size() && (IsBlank(attributes[pos]) || attributes[pos] == '/')) {
            ++pos;
        }
        const std::size_t nameStart = pos;
        while (pos < attributes.size() && !IsBlank(attributes[pos]) && attributes[pos] != '=' &&
               attributes[pos] != '/') {
            ++pos;
        }
        const std::string_view name = attributes.substr(nameStart, pos - nameStart);
        while (pos < attributes.size() && IsBlank(attributes[pos])) {
            ++pos;
        }
        std::optional<std::string_view> value;
        if (pos < attributes.size() && attributes[pos] == '=') {
            ++pos;
            while (pos < attributes.size() && IsBlank(attributes[pos])) {
                ++pos;
            }
            if (pos < attributes.size() && (attributes[pos] == '"' || attributes[pos] == '\'')) {
                const std::size_t close = attributes.find(attributes[pos], pos + 1);
                const std::size_t valueEnd = close == kNowhere ? attributes.size() : close;
                value = attributes.substr(pos + 1, valueEnd - pos - 1);
                pos = valueEnd + 1;
            } else {
                const std::size_t valueStart = pos;
                while (pos < attributes.size() && !IsBlank(attributes[pos])) {
                    ++pos;
                }
                value = attributes.substr(valueStart, pos - valueStart);
            }
        } else {
            value = std::string_view();
        }
        if (!name.empty() && text::EqualsIgnoringCase(name, lowerCaseName)) {
            return value;
        }
        if (name.empty() && pos == nameStart) {
            ++pos;
        }
    }
    return std::nullopt;
}

namespace {

template <typename Test>
bool AnyClass(std::string_view classList, Test test) {
    std::size_t pos = 0;
    while (pos < classList.size()) {
        while (pos < classList.size() && IsBlank(classList[pos])) {
            ++pos;
        }
        std::size_t end = pos;
        while (end < classList.size() && !IsBlank(classList[end])) {
            ++end;
        }
        if (end > pos && test(classList.substr(pos, end - pos))) {
            return true;
        }
        pos = end;
    }
    return false;
}

}  // namespace

bool HasClass(std::string_view classList, std::string_view token) {
    return AnyClass(classList, [token](std::string_view name) { return name == token; });
}

bool HasClassStartingWith(std::string_view classList, std::string_view prefix) {
    return AnyClass(classList, [prefix](std::string_view name) { return name.starts_with(prefix); });
}

std::string TextWithoutTags(std::string_view markup) {
    std::string out;
    out.reserve(markup.size());
    std::size_t pos = 0;
    while (pos < markup.size()) {
        const std::size_t open = markup.find('<', pos);
        out.append(markup.substr(pos, open == kNowhere ? kNowhere : open - pos));
        if (open == kNowhere) {
            break;
        }
        if (markup.substr(open, 4) == "<!--") {
            const std::size_t close = markup.find("-->", open + 4);
            pos = close == kNowhere ? markup.size() : close + 3;
        } else if (open + 1 < markup.size() &&
                   (IsAsciiLetter(markup[open + 1]) || markup[open + 1] == '/' || markup[open + 1] == '!')) {
            pos = TagEnd(markup, open + 1);
        } else {
            out += '<';
            pos = open + 1;
        }
    }
    return out;
}

}  // namespace search::markup
