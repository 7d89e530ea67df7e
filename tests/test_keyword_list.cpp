// Keywords files: the lines that are keywords, the ones skipped, and files refused with the reason.
#include "app/keyword_list.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "tests/support/scratch_folder.h"

namespace app {
namespace {

using Keywords = std::vector<std::string>;

TEST(KeywordList, KeepsTheKeywordLinesInFileOrder) {
    struct Case {
        std::string name;
        std::string bytes;
        Keywords keywords;
    } cases[] = {
        {"plain", "春节 习俗\nseo 工具\n", {"春节 习俗", "seo 工具"}},
        {"no last line end", "a\nb", {"a", "b"}},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"byte-order mark", "\xEF\xBB\xBF关键词\r\n", {"关键词"}},
        {"blank lines", "\n  \n\t\na\n\r\n\nb\n\n", {"a", "b"}},
        {"comments", "# list\na\n  # indented comment\nb#not a comment\n", {"a", "b#not a comment"}},
        {"trimmed", "  a b \t\r\n", {"a b"}},
        {"repeated", "a\nb\na\n a\n", {"a", "b"}},
        {"a mark inside is kept",
         "a\n\xEF\xBB\xBF"
         "b\n",
         {"a",
          "\xEF\xBB\xBF"
          "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KeywordList list = ReadKeywords(c.bytes);
        EXPECT_EQ(list.Error, "");
        EXPECT_EQ(list.Keywords, c.keywords);
    }
}

TEST(KeywordList, RefusesWhatIsNoListOfKeywordsNamingTheLine) {
    struct Case {
        std::string bytes;
        std::string error;
    } cases[] = {
        {"", "it holds no keyword"},
        {"\xEF\xBB\xBF", "it holds no keyword"},
        {"# only\n\n  \r\n", "it holds no keyword"},
        {"a\n\xD6\xD0\xCE\xC4\n", "line 2 is not UTF-8"},  // GBK, as a Windows editor may save it
        {"a\nb\n# \xFF\n", "line 3 is not UTF-8"},         // in a comment too: the file is not UTF-8
        {std::string("\xFF\xFE"
                     "a\0\n\0",
                     6),
         "line 1 is not UTF-8"},  // UTF-16
        {"a\nb\x01"
         "c\n",
         "line 2 holds a control character"},
        {"a\tb\n", "line 1 holds a control character"},
        {"a\rb\n", "line 1 holds a control character"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const KeywordList list = ReadKeywords(c.bytes);
        EXPECT_EQ(list.Error, c.error);
        EXPECT_TRUE(list.Keywords.empty());
    }
}

TEST(KeywordList, AFileIsReadOrRefusedWithTheReason) {
    testsupport::ScratchFolder folder("keyword-list-test");
    const std::filesystem::path file = folder.Path() / "keywords.txt";
    std::ofstream(file, std::ios::binary) << "\xEF\xBB\xBF# 监测\r\n品牌 口碑\r\n\r\n竞品\r\n";
    EXPECT_EQ(ReadKeywordsFile(file).Keywords, (Keywords{"品牌 口碑", "竞品"}));

    EXPECT_EQ(ReadKeywordsFile(folder.Path() / "missing.txt").Error, "there is no such file");
    EXPECT_EQ(ReadKeywordsFile(folder.Path()).Error, "it cannot be read as a file");
    const std::filesystem::path pipe = folder.Path() / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(ReadKeywordsFile(pipe).Error, "it cannot be read as a file");  // without waiting for a writer
    std::filesystem::create_symlink(file, folder.Path() / "link.txt");
    EXPECT_EQ(ReadKeywordsFile(folder.Path() / "link.txt").Keywords.size(), 2u);
}

}  // namespace
}  // namespace app
