// JSON strings: exact escapes for a table of hostile texts, and each read back by Qt's JSON parser
// as the text it was.
#include "app/json_text.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace app {
namespace {

std::string JsonString(std::string_view utf8) {
    std::string out;
    AppendJsonString(out, utf8);
    return out;
}

TEST(JsonText, HostileTextsAreEscapedAndReadBackAsTheyWere) {
    struct Case {
        std::string text;
        std::string json;
    } cases[] = {
        {"", R"("")"},
        {"plain", R"("plain")"},
        {R"(say "hi")", R"("say \"hi\"")"},
        {R"(C:\dir\)", R"("C:\\dir\\")"},
        {"a\r\nb\tc\bd\fe", R"("a\r\nb\tc\bd\fe")"},
        {std::string("\0\x01\x1f\x7f", 4), "\"\\u0000\\u0001\\u001f\x7f\""},
        {"中文标题", "\"中文标题\""},
        {"😀 and 𠀀", "\"😀 and 𠀀\""},  // beyond the basic plane: its four UTF-8 bytes
        {"line\u2028para\u2029", R"("line\u2028para\u2029")"},
        {"</script>", R"("</script>")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const std::string json = JsonString(c.text);
        EXPECT_EQ(json, c.json);
        QJsonParseError error{};
        const QJsonDocument document =
            QJsonDocument::fromJson(QByteArray::fromStdString("{\"v\":" + json + "}"), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
        EXPECT_EQ(document.object().value("v").toString(),
                  QString::fromUtf8(c.text.data(), static_cast<qsizetype>(c.text.size())));
    }
}

}  // namespace
}  // namespace app
