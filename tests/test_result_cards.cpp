// Reading results from their containers: which containers count, what their titles and links read,
// and that markup inside scripts and comments, ads and cards leading nowhere give nothing.
#include "search/result_cards.h"

#include <gtest/gtest.h>

#include "tests/support/program_text.h"

namespace search {
namespace {

using testsupport::Gb;

// Titles and links in UTF-8, as the cards of a page read.
std::vector<std::pair<std::string, std::string>> Cards(const std::string& page) {
    // Converts the UTF-8 test page with Gb and converts each title back, so expected titles can be
    // written in UTF-8. Links are compared exactly as read.
    std::vector<std::pair<std::string, std::string>> cards;
    for (const ResultCard& card : ReadResultCards(Gb(page))) {
        cards.emplace_back(testsupport::Utf8(card.Title), card.Link);
    }
    return cards;
}

// Every card's heading points at the same redirect link, so the expected links in the cases come
// from the mu attribute: entity-decoded, with &amp; read as &.
std::string Card(std::string_view attributes, std::string_view heading) {
    return "<div " + std::string(attributes) +
           "><h3 class=\"t\"><a href=\"http://www.baidu.com/link?url=x\">" + std::string(heading) +
           "</a></h3></div>";
}

// The cases show these rules. c-container must be a whole class word. mu must be an absolute http
// or https address, so null, javascript:, protocol-relative or missing addresses are rejected.
// Cards marked EC_result or data-tuiguang, or lacking c-container, are skipped. Heading text is
// entity-decoded, stripped of tags, zero-width spaces and private-use glyphs, and has its
// whitespace collapsed. Containers nested inside a card, read or skipped, are not read separately.
// Markup in scripts, comments and attribute values is ignored, and so is a heading cut short.
TEST(ResultCards, ReadTheContainersThatLeadToAnAddress) {
    using Cards_ = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        std::string name;
        std::string page;
        Cards_ cards;
    } cases[] = {
        {"an organic result",
         Card(R"(class="result c-container new-pmd" mu="https://a.example/x?p=1&amp;q=2")",
              "<em>标题</em> 其余 &amp; &lt;b&gt;"),
         {{"标题 其余 & <b>", "https://a.example/x?p=1&q=2"}}},
        {"a card of the service's own with an address",
         Card(R"(class='result-op c-container' MU='http://b.example/')", "卡片"),
         {{"卡片", "http://b.example/"}}},
        {"a heading laid out over lines, with marks that are not text",
         "<div class=\"c-container\" mu=\"https://c.example/\">\n <h3>\n  <a href=\"/x\">\n   "
         "<span>&#xE687;</span>新\u200B闻\t标题\n  </a>\n </h3>\n</div>",
         {{"新闻 标题", "https://c.example/"}}},
        {"ads and cards that lead nowhere",
         Card(R"(class="result" mu="https://ad.example/1")", "广告") +
             Card(R"(class="result c-container" data-tuiguang="1" mu="https://ad.example/2")", "广告") +
             Card(R"(class="EC_result c-container" mu="https://ad.example/3")", "广告") +
             Card(R"(class="result-op c-container" mu="null")", "无址") +
             Card(R"(class="result c-container")", "无mu") +
             Card(R"x(class="c-container" mu="javascript:void(0)")x", "脚本") +
             Card(R"(class="c-container" mu="//d.example/")", "无协议") +
             Card(R"(class="c-containers" mu="https://e.example/")", "别的类"),
         {}},
        {"a container without a link in its heading, or without a heading",
         "<div class=\"c-container\" mu=\"https://f.example/\"><h3>只有字</h3><a href=\"/y\">链接</a></div>"
         "<div class=\"c-container\" mu=\"https://g.example/\"><p><a href=\"/z\">链接</a></p></div>",
         {}},
        {"containers inside a container, and inside a card that is not read",
         "<div class=\"result c-container\" mu=\"https://outer.example/\"><div class=\"c-container\">"
         "<div><h3><a href=\"/1\">外层</a></h3></div></div>" +
             Card(R"(class="c-container" mu="https://inner.example/")", "内层") +
             "</div>"
             "<div class=\"result-op c-container\" mu=\"null\"><div>" +
             Card(R"(class="c-container" mu="https://hidden.example/")", "隐藏") + "</div></div>" +
             Card(R"(class="c-container" mu="https://after.example/")", "之后"),
         {{"外层", "https://outer.example/"}, {"之后", "https://after.example/"}}},
        {"markup in scripts, comments and attribute values",
         "<script>var t = '" + Card(R"(class="c-container" mu="https://s.example/")", "脚本") +
             "';</script><!-- " + Card(R"(class="c-container" mu="https://m.example/")", "注释") +
             " --><div title='<div class=\"c-container\" mu=\"https://v.example/\">'></div>" +
             Card(R"(data-x="a>b" class="c-container" mu="https://real.example/")", "真的"),
         {{"真的", "https://real.example/"}}},
        {"a page cut short inside its heading",
         "<div class=\"c-container\" mu=\"https://h.example/\"><h3><a>",
         {}},
    };
    for (const Case& c : cases) {
        // Names the failing case, since one page can hold many cards.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Cards(c.page), c.cards);
    }
}

}  // namespace
}  // namespace search
