// The head is read with the tag scanner over the bytes themselves: every charset the service uses
// writes markup in ASCII, so only the title's own bytes are decoded. A UTF-16 page is decoded whole
// first.
#include "search/page_title.h"

#include <optional>

#include "platform/codepage.h"
#include "search/page_markup.h"
#include "search/result_text_decoding.h"
#include "text/ascii_case.h"

namespace search {

namespace {

struct ByteOrderMark {
    std::string_view Bytes;
    std::string_view Charset;
};
constexpr ByteOrderMark kByteOrderMarks[] = {
    {"\xEF\xBB\xBF", "utf-8"}, {"\xFF\xFE", "utf-16le"}, {"\xFE\xFF", "utf-16be"}};

// The value of "charset=" in a Content-Type value; empty without one.
std::string_view CharsetParameter(std::string_view contentType) {
    const std::size_t at = text::FindIgnoringCase(contentType, "charset=");
    if (at == std::string_view::npos) {
        return {};
    }
    std::string_view charset = contentType.substr(at + 8);
    if (!charset.empty() && (charset.front() == '"' || charset.front() == '\'')) {
        charset.remove_prefix(1);
    }
    return charset.substr(0, charset.find_first_of("\"'; \t\r\n"));
}

// The charset the last Content-Type line of the header block names.
std::string_view HeaderCharset(std::string_view headers) {
    std::string_view charset;
    std::size_t pos = 0;
    while (pos < headers.size()) {
        std::size_t end = headers.find('\n', pos);
        if (end == std::string_view::npos) {
            end = headers.size();
        }
        const std::string_view line = headers.substr(pos, end - pos);
        if (text::StartsWithIgnoringCase(line, "content-type:")) {
            charset = CharsetParameter(line.substr(13));
        }
        pos = end + 1;
    }
    return charset;
}

bool IsUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const std::size_t length = lead < 0x80                   ? 1
                                   : lead >= 0xC2 && lead < 0xE0 ? 2
                                   : lead >= 0xE0 && lead < 0xF0 ? 3
                                   : lead >= 0xF0 && lead < 0xF5 ? 4
                                                                 : 0;
        if (length == 0 || i + length > bytes.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

struct HeadTitle {
    std::optional<std::string_view> Title;  // its bytes as written
    std::string_view MetaCharset;
};

HeadTitle ReadHead(std::string_view page) {
    HeadTitle head;
    markup::TagScanner scanner(page);
    int svgDepth = 0;
    while (std::optional<markup::Tag> tag = scanner.Next()) {
        if (markup::IsNamed(*tag, "svg")) {
            const bool selfClosing = tag->Attributes.ends_with('/');
            svgDepth += tag->Closing ? (svgDepth > 0 ? -1 : 0) : (selfClosing ? 0 : 1);
            continue;
        }
        if (svgDepth > 0 || tag->Closing) {
            continue;
        }
        if (markup::IsNamed(*tag, "body")) {
            break;
        }
        if (markup::IsNamed(*tag, "title") && !head.Title) {
            head.Title = scanner.ElementText();
        } else if (markup::IsNamed(*tag, "meta") && head.MetaCharset.empty()) {
            if (std::optional<std::string_view> charset =
                    markup::AttributeValue(tag->Attributes, "charset")) {
                head.MetaCharset = *charset;
            } else if (std::optional<std::string_view> equiv =
                           markup::AttributeValue(tag->Attributes, "http-equiv");
                       equiv && text::EqualsIgnoringCase(*equiv, "content-type")) {
                head.MetaCharset =
                    CharsetParameter(markup::AttributeValue(tag->Attributes, "content").value_or(""));
            }
        }
    }
    return head;
}

bool IsTitleBlank(char16_t unit) {
    return unit == u' ' || unit == u'\t' || unit == u'\n' || unit == u'\r' || unit == u'\f' ||
           unit == u'\v' || unit == 0xA0 || unit == 0x3000;
}

std::string Trimmed(const std::string& title) {
    std::u16string units = platform::codepage::TextToUtf16(title);
    std::size_t start = 0;
    std::size_t end = units.size();
    while (start < end && IsTitleBlank(units[start])) {
        ++start;
    }
    while (end > start && IsTitleBlank(units[end - 1])) {
        --end;
    }
    return platform::codepage::Utf16ToText(std::u16string_view(units).substr(start, end - start));
}

}  // namespace

std::string DocumentTitle(std::string_view bytes, std::string_view responseHeaders) {
    std::string_view charset;
    std::optional<std::string> wholePage;
    for (const ByteOrderMark& mark : kByteOrderMarks) {
        if (bytes.starts_with(mark.Bytes)) {
            charset = mark.Charset;
            bytes.remove_prefix(mark.Bytes.size());
            break;
        }
    }
    if (charset.empty()) {
        charset = HeaderCharset(responseHeaders);
    }
    if (text::StartsWithIgnoringCase(charset, "utf-16")) {
        wholePage = platform::codepage::DecodeCharset(bytes, charset);
        bytes = wholePage ? std::string_view(*wholePage) : std::string_view();
    }
    const HeadTitle head = ReadHead(bytes);
    if (!head.Title) {
        return {};
    }
    std::string title(*head.Title);
    if (wholePage) {
        // Program text already.
    } else {
        if (charset.empty()) {
            charset = head.MetaCharset;
        }
        if (charset.empty()) {
            charset = IsUtf8(title) ? "utf-8" : "gb18030";
        }
        if (std::optional<std::string> decoded = platform::codepage::DecodeCharset(title, charset)) {
            title = std::move(*decoded);
        }
    }
    return Trimmed(DecodeCharacterReferences(title));
}

}  // namespace search
