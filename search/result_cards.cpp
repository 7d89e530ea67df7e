// One pass of the tag scanner. A container is followed to its end by counting the <div> tags opened
// and closed inside it; its first <h3> gives the title when a link stands in it.
#include "search/result_cards.h"

#include <optional>

#include "search/page_markup.h"
#include "search/result_text_cleaning.h"
#include "search/result_text_decoding.h"
#include "text/ascii_case.h"
#include "text/blanks.h"

namespace search {

namespace {

bool IsHttpAddress(std::string_view link) {
    return text::StartsWithIgnoringCase(link, "http://") || text::StartsWithIgnoringCase(link, "https://");
}

// The link of a result container; nullopt for any other div, and for ads and cards that lead nowhere.
std::optional<std::string> ContainerLink(std::string_view attributes) {
    const std::string_view classList = markup::AttributeValue(attributes, "class").value_or("");
    if (!markup::HasClass(classList, "c-container") || markup::HasClass(classList, "EC_result") ||
        markup::AttributeValue(attributes, "data-tuiguang")) {
        return std::nullopt;
    }
    std::string link = DecodeCharacterReferences(markup::AttributeValue(attributes, "mu").value_or(""));
    if (!IsHttpAddress(link)) {
        return std::nullopt;
    }
    return link;
}

std::string HeadingTitle(std::string_view headingMarkup) {
    const std::string title =
        CleanResultText(DecodeCharacterReferences(markup::TextWithoutTags(headingMarkup)));
    return std::string(text::Trim(title, text::kAsciiWhitespace));
}

// The state of the container being read.
struct Container {
    std::string Link;
    int OpenDivs = 1;
    std::optional<std::size_t> HeadingStart;  // just past the <h3> tag, while inside it
    bool HeadingHasLink = false;
    bool Done = false;  // its heading was read, or was without a link
};

}  // namespace

std::vector<ResultCard> ReadResultCards(std::string_view pageText) {
    std::vector<ResultCard> cards;
    markup::TagScanner scanner(pageText);
    std::optional<Container> container;
    // Divs with the class of a container that is not read (an ad, a card leading nowhere) hide what
    // they hold.
    int skippedDivs = 0;
    while (std::optional<markup::Tag> tag = scanner.Next()) {
        const bool div = markup::IsNamed(*tag, "div");
        if (skippedDivs > 0) {
            skippedDivs += div ? (tag->Closing ? -1 : 1) : 0;
            continue;
        }
        if (!container) {
            if (div && !tag->Closing) {
                if (std::optional<std::string> link = ContainerLink(tag->Attributes)) {
                    container.emplace();
                    container->Link = std::move(*link);
                } else if (markup::HasClass(markup::AttributeValue(tag->Attributes, "class").value_or(""),
                                            "c-container")) {
                    skippedDivs = 1;
                }
            }
            continue;
        }
        if (div) {
            container->OpenDivs += tag->Closing ? -1 : 1;
            if (container->OpenDivs == 0) {
                container.reset();
            }
            continue;
        }
        if (container->Done) {
            continue;
        }
        if (markup::IsNamed(*tag, "h3")) {
            if (!tag->Closing) {
                container->HeadingStart = tag->End;
            } else if (container->HeadingStart) {
                if (container->HeadingHasLink) {
                    cards.push_back({HeadingTitle(pageText.substr(*container->HeadingStart,
                                                                  tag->Begin - *container->HeadingStart)),
                                     std::move(container->Link)});
                }
                container->Done = true;
            }
        } else if (markup::IsNamed(*tag, "a") && !tag->Closing && container->HeadingStart) {
            container->HeadingHasLink |= markup::AttributeValue(tag->Attributes, "href").has_value();
        }
    }
    return cards;
}

}  // namespace search
