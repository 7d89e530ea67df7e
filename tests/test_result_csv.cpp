// The result CSV: hostile cells one by one, the whole file's frame, and a read-back of random cells
// by an RFC 4180 reader that must give every cell back as it went in, behind its formula guard.
#include "search/result_csv.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace search {
namespace {

// Gives the bytes AppendCsvCell adds to an empty string for one cell, so each expectation compares
// exactly what that one cell writes, with nothing before it.
std::string Cell(std::string_view cell) {
    std::string out;
    AppendCsvCell(out, cell);
    return out;
}

// The table pins two separate rules. A cell holding a comma, a quote, CR or LF is put in quotes,
// with each inner quote doubled. A cell whose first byte is =, +, -, @, TAB or CR gets a leading
// apostrophe. When both rules apply, the apostrophe goes inside the quotes ("CR first" becomes
// "'\r=1" in quotes). A leading LF, blank or apostrophe adds nothing.
TEST(ResultCsv, HostileCellsAreQuotedAndGuardedAsSpreadsheetsNeed) {
    // Name labels a failing case, CellText is the cell passed in, and Written is the exact bytes
    // expected.
    struct Case {
        const char* Name;
        std::string CellText;
        std::string Written;
    } cases[] = {
        {"empty", "", ""},
        {"plain", "abc", "abc"},
        {"Chinese", "拾穗集搜索采集器", "拾穗集搜索采集器"},
        {"comma", "a,b", "\"a,b\""},
        {"Chinese comma is no separator", "甲，乙", "甲，乙"},
        {"quotes", "say \"hi\"", "\"say \"\"hi\"\"\""},
        {"a lone quote inside", "a\"b", "\"a\"\"b\""},
        {"only a quote", "\"", "\"\"\"\""},
        {"two quotes", "\"\"", "\"\"\"\"\"\""},
        {"CR LF", "a\r\nb", "\"a\r\nb\""},
        {"LF", "a\nb", "\"a\nb\""},
        {"CR", "a\rb", "\"a\rb\""},
        {"ends in a line break", "a\r\n", "\"a\r\n\""},
        {"equals", "=1+1", "'=1+1"},
        {"plus", "+86 138", "'+86 138"},
        {"minus", "-5", "'-5"},
        {"at", "@SUM(A1:A9)", "'@SUM(A1:A9)"},
        {"only an equals sign", "=", "'="},
        {"TAB first", "\t=1", "'\t=1"},
        {"CR first", "\r=1", "\"'\r=1\""},
        {"LF first is no formula start", "\n=1", "\"\n=1\""},
        {"a formula with quotes and commas", "=HYPERLINK(\"http://e.test\",\"看\")",
         "\"'=HYPERLINK(\"\"http://e.test\"\",\"\"看\"\")\""},
        {"a formula over two lines", "-1\r\n+2", "\"'-1\r\n+2\""},
        {"a formula start later in the cell", "a=b-c+d@e", "a=b-c+d@e"},
        {"a blank before the equals sign", " =1", " =1"},
        {"an apostrophe first stays single", "'=1", "'=1"},
        {"a quote first", "\"=1\"", "\"\"\"=1\"\"\""},
        {"TAB inside", "a\tb", "a\tb"},
        {"link", "https://e.test/p?a=1&b=2#x", "https://e.test/p?a=1&b=2#x"},
    };
    for (const Case& c : cases) {
        // Each case is checked on its own, and its name is streamed so that a failure points to
        // the row.
        EXPECT_EQ(Cell(c.CellText), c.Written) << c.Name;
    }
}

TEST(ResultCsv, AVeryLongCellIsWrittenWholeWithEveryQuoteDoubled) {
    // Quotes go at 0, 1000, …, 999000: 1000 quotes in 1,000,000 bytes.
    std::string cell(1'000'000, 'x');
    for (std::size_t i = 0; i < cell.size(); i += 1000) {
        cell[i] = '"';
    }
    const std::string written = Cell(cell);
    // Doubling the 1000 quotes adds 1000 bytes, and the enclosing pair adds 2, giving 1,001,002.
    ASSERT_EQ(written.size(), cell.size() + 1000 + 2);
    // The output opens with the enclosing quote, then the doubled first quote, then the first x.
    EXPECT_EQ(written.substr(0, 4), "\"\"\"x");
    EXPECT_EQ(written.back(), '"');

    // Five million bytes with nothing special in them come back unchanged and unquoted.
    const std::string plain(5'000'000, 'y');
    EXPECT_EQ(Cell(plain), plain);
}

TEST(ResultCsv, TheFileIsAByteOrderMarkTheHeaderAndOneCrLfEndedRowAResultInOrder) {
    ResultCsv csv;
    // A fresh ResultCsv already holds the three BOM bytes and the CR LF ended header.
    EXPECT_EQ(csv.Bytes(), "\xEF\xBB\xBF序号,标题,链接\r\n");
    csv.AppendRow("1", "第一条, 含逗号", "http://a.test/1");
    csv.AppendRow("2", "", "");
    // The title starts with = and is guarded but not quoted, because it holds no comma, quote or
    // line break. The link holds quotes and so is quoted.
    csv.AppendRow("3", "=cmd|' /C calc'!A0", "http://a.test/\"3\"");
    EXPECT_EQ(csv.Bytes(),
              "\xEF\xBB\xBF序号,标题,链接\r\n"
              "1,\"第一条, 含逗号\",http://a.test/1\r\n"
              "2,,\r\n"
              "3,'=cmd|' /C calc'!A0,\"http://a.test/\"\"3\"\"\"\r\n");
    // TakeBytes hands back the same text, still led by the BOM.
    const std::string taken = csv.TakeBytes();
    EXPECT_EQ(taken.substr(0, 3), "\xEF\xBB\xBF");
}

// An RFC 4180 reader: fields split at commas outside quotes, records at CR LF outside quotes.
std::vector<std::vector<std::string>> ReadCsv(std::string_view text) {
    std::vector<std::vector<std::string>> records(1);
    std::string field;
    bool quoted = false;
    bool fieldWasQuoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Inside quotes, a doubled quote yields one quote and skips its partner. Any other
            // quote closes the field.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field.push_back('"');
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field.push_back(c);
            }
        } else if (c == '"') {
            EXPECT_TRUE(field.empty() && !fieldWasQuoted) << "a quote inside an unquoted field";
            quoted = fieldWasQuoted = true;
        } else if (c == ',') {
            records.back().push_back(std::move(field));
            field.clear();
            fieldWasQuoted = false;
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            records.back().push_back(std::move(field));
            field.clear();
            fieldWasQuoted = false;
            records.emplace_back();
            ++i;
        } else {
            EXPECT_TRUE(c != '\r' && c != '\n') << "a bare line break outside quotes";
            field.push_back(c);
        }
    }
    EXPECT_FALSE(quoted) << "an unterminated quote";
    EXPECT_TRUE(records.back().empty() && field.empty()) << "the last row must end in CR LF";
    records.pop_back();
    return records;
}

TEST(ResultCsv, RandomHostileCellsReadBackAsTheyWentInBehindTheirGuard) {
    const std::string pieces[] = {"a", "中", ",", "\"", "\r", "\n", "\r\n",
                                  "=", "+",  "-", "@",  "\t", " ",  "'"};
    // The fixed seed makes the 2000 rows the same on every run.
    std::mt19937 random(13);
    ResultCsv csv;
    std::vector<std::vector<std::string>> expected = {{"序号", "标题", "链接"}};
    for (int row = 0; row < 2000; ++row) {
        std::vector<std::string> cells(3);
        std::vector<std::string> shown(3);
        for (int column = 0; column < 3; ++column) {
            // Each cell has 0 to 5 pieces, so empty cells are included.
            const int length = static_cast<int>(random() % 6);
            for (int i = 0; i < length; ++i) {
                cells[column] += pieces[random() % std::size(pieces)];
            }
            // The expected guard repeats the rule from the table, keyed on the first byte only.
            // The "\r\n" piece starts with CR, so it is guarded too. A leading LF is not.
            const bool guarded =
                !cells[column].empty() &&
                std::string_view("=+-@\t\r").find(cells[column][0]) != std::string_view::npos;
            shown[column] = (guarded ? "'" : "") + cells[column];
        }
        csv.AppendRow(cells[0], cells[1], cells[2]);
        expected.push_back(shown);
    }
    const std::string& bytes = csv.Bytes();
    ASSERT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    // The BOM is skipped, then every row, header first, must read back as the guarded cells.
    EXPECT_EQ(ReadCsv(std::string_view(bytes).substr(3)), expected);
}

}  // namespace
}  // namespace search
