// The settings file: what a search writes, what the start-up reads back, and the file's rules.
#include "search/settings_file.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>

#include "platform/profile.h"
#include "search/date_time_text.h"
#include "tests/support/fake_window.h"
#include "tests/support/file_bytes.h"
#include "tests/support/local_users.h"
#include "tests/support/program_text.h"
#include "tests/support/scratch_folder.h"

namespace search {
namespace fs = std::filesystem;
using testsupport::FakeWindow;
using testsupport::Gb;

namespace {

// Each test gets its own scratch folder, and config.ini inside it is the file LoadSettings and
// SaveSettings use for that folder.
class SettingsFileTest : public ::testing::Test {
protected:
    fs::path File() const { return folder_ / "config.ini"; }
    // Binary mode writes the bytes as given, so CR LF and CR CR LF endings reach the file
    // unchanged.
    void WriteFile(const std::string& bytes) { std::ofstream(File(), std::ios::binary) << bytes; }
    std::string ReadFile() const { return testsupport::FileBytes(File()); }

    // scratch_ is declared before folder_, so it is built first and folder_ can read its Path.
    const testsupport::ScratchFolder scratch_{"settings-test"};
    const fs::path folder_ = scratch_.Path();
};

// The six time options in order; the file's date section names them "1" to "6".
const Control kTimeOptions[] = {Control::单选框1, Control::单选框2, Control::单选框3,
                                Control::单选框4, Control::单选框5, Control::单选框6};

// With no file, loading changes nothing and creates nothing. The design state ticks 选择框1 and
// chooses 单选框6.
TEST_F(SettingsFileTest, WithoutAFileTheWindowKeepsItsDesignState) {
    FakeWindow window;
    LoadSettings(window, folder_);
    FakeWindow design;
    EXPECT_EQ(window.Text(Control::编辑框3), design.Text(Control::编辑框3));
    EXPECT_TRUE(window.IsSelected(Control::选择框1));
    for (Control option : kTimeOptions) {
        EXPECT_EQ(window.IsSelected(option), option == Control::单选框6);
    }
    EXPECT_EQ(window.DateValue(Control::日期框_起始), design.DateValue(Control::日期框_起始));
    EXPECT_EQ(window.DateValue(Control::日期框_截止), design.DateValue(Control::日期框_截止));
    EXPECT_FALSE(fs::exists(File()));
}

TEST_F(SettingsFileTest, TheFirstSaveCreatesTheFileInKeyOrder) {
    FakeWindow window;
    SaveSettings(window, folder_);
    // The key order is pingbi, clean, then 1 to 6, with CR LF endings and text in the program's
    // encoding.
    EXPECT_EQ(ReadFile(), Gb("[system]\r\npingbi=垃圾|虚假|假冒\r\nclean=true\r\n[date]\r\n"
                             "1=false\r\n2=false\r\n3=false\r\n4=false\r\n5=false\r\n6=true\r\n"));
}

// from and to are written only while 单选框5 is chosen. In a new file they go right after 5. Dates
// whose time is midnight print as year, month and day only.
TEST_F(SettingsFileTest, ACustomRangeOnTheFirstSaveWritesItsDatesRightAfterFive) {
    FakeWindow window;
    window.Choose(Control::单选框5);
    window.SetDateValue(Control::日期框_起始, {2019, 10, 1, 0, 0, 0});
    window.SetDateValue(Control::日期框_截止, {2019, 10, 2, 0, 0, 0});
    SaveSettings(window, folder_);
    EXPECT_EQ(ReadFile(),
              Gb("[system]\r\npingbi=垃圾|虚假|假冒\r\nclean=true\r\n[date]\r\n1=false\r\n2=false\r\n"
                 "3=false\r\n4=false\r\n5=true\r\nfrom=2019年10月1日\r\nto=2019年10月2日\r\n6=false\r\n"));
}

TEST_F(SettingsFileTest, ACustomRangeAddsItsDatesAndAnotherOptionLeavesThem) {
    FakeWindow window;
    SaveSettings(window, folder_);
    window.Choose(Control::单选框5);
    window.SetDateValue(Control::日期框_起始, {2019, 10, 1, 0, 0, 0});
    window.SetDateValue(Control::日期框_截止, {2019, 10, 12, 8, 0, 3});
    SaveSettings(window, folder_);
    // New keys go to the end of their section, after the "6" the first save wrote.
    const std::string customFile =
        Gb("[system]\r\npingbi=垃圾|虚假|假冒\r\nclean=true\r\n[date]\r\n1=false\r\n2=false\r\n3=false\r\n"
           "4=false\r\n5=true\r\n6=false\r\nfrom=2019年10月1日\r\nto=2019年10月12日8时0分3秒\r\n");
    EXPECT_EQ(ReadFile(), customFile);

    // With option 1 chosen, from and to are not written again, so the 2020 start date never
    // reaches the file and the 2019 range stays.
    window.Choose(Control::单选框1);
    window.SetDateValue(Control::日期框_起始, {2020, 1, 1, 0, 0, 0});
    SaveSettings(window, folder_);
    std::string lastDayFile = customFile;
    // Only the values of keys 1 and 5 change; everything else, from and to included, is byte for
    // byte the same.
    lastDayFile.replace(lastDayFile.find("1=false"), 7, "1=true");
    lastDayFile.replace(lastDayFile.find("5=true"), 6, "5=false");
    EXPECT_EQ(ReadFile(), lastDayFile);

    // At the next start the date boxes show the range of the last custom search.
    FakeWindow started;
    LoadSettings(started, folder_);
    EXPECT_TRUE(started.IsSelected(Control::单选框1));
    EXPECT_FALSE(started.IsSelected(Control::单选框5));
    // The date boxes load from the kept from and to, even though option 1 is the one chosen.
    EXPECT_EQ(started.DateValue(Control::日期框_起始), (DateTime{2019, 10, 1, 0, 0, 0}));
    EXPECT_EQ(started.DateValue(Control::日期框_截止), (DateTime{2019, 10, 12, 8, 0, 3}));
}

TEST_F(SettingsFileTest, ASavedWindowLoadsBackTheSame) {
    FakeWindow window;
    window.SetText(Control::编辑框3, Gb("广告| 推广 |"));
    window.SetSelected(Control::选择框1, false);
    window.Choose(Control::单选框3);
    SaveSettings(window, folder_);

    FakeWindow started;
    LoadSettings(started, folder_);
    EXPECT_EQ(started.Text(Control::编辑框3), Gb("广告| 推广 |"));
    EXPECT_FALSE(started.IsSelected(Control::选择框1));
    for (Control option : kTimeOptions) {
        EXPECT_EQ(started.IsSelected(option), option == Control::单选框3);
    }
}

// After trimming spaces and one pair of quotes, only the exact lower-case "true" ticks the box. "
// true " and "\"true\"" both do; TRUE, 1 and yes do not.
TEST_F(SettingsFileTest, OnlyLowerCaseTrueTicksTheClearOption) {
    struct Case {
        const char* value;
        bool ticked;
    } cases[] = {{"true", true}, {"TRUE", false}, {"True", false},  {"1", false},
                 {"", false},    {"yes", false},  {" true ", true}, {"\"true\"", true}};
    for (const auto& c : cases) {
        WriteFile(std::string("[system]\r\nclean=") + c.value + "\r\n");
        FakeWindow window;
        LoadSettings(window, folder_);
        EXPECT_EQ(window.IsSelected(Control::选择框1), c.ticked) << c.value;
    }
}

// Unquoted values lose their outer spaces. Quotes are removed but keep the spaces inside them. A
// 20000-byte value comes back whole.
TEST_F(SettingsFileTest, TheBlacklistComesBackTrimmedUnquotedAndWhole) {
    struct Case {
        std::string stored;
        std::string loaded;
    } cases[] = {
        {"  a|b  ", "a|b"},
        {"\"a|b\"", "a|b"},
        {"\" a|b \"", " a|b "},
        {"", ""},
        {std::string(20000, 'x'), std::string(20000, 'x')},
    };
    for (const auto& c : cases) {
        WriteFile("[system]\r\npingbi=" + c.stored + "\r\n");
        FakeWindow window;
        LoadSettings(window, folder_);
        EXPECT_EQ(window.Text(Control::编辑框3), c.loaded) << c.stored.substr(0, 20);
    }
}

// On load, a line break saved inside the blacklist ends its value there. The text after it does
// not become keys: option 1 stays unchosen and option 6 stays chosen.
TEST_F(SettingsFileTest, ABlacklistWithALineBreakComesBackUpToTheBreakAndAddsNoLines) {
    FakeWindow window;
    window.SetText(Control::编辑框3, "a|b\r\n[date]\r\n1=true");
    SaveSettings(window, folder_);
    FakeWindow started;
    LoadSettings(started, folder_);
    EXPECT_EQ(started.Text(Control::编辑框3), "a|b");
    EXPECT_FALSE(started.IsSelected(Control::单选框1));
    EXPECT_TRUE(started.IsSelected(Control::单选框6));
}

// The file's bytes are taken without conversion, so the window gets the same bytes Gb gives for
// the words. A to date written without seconds loads with seconds zero.
TEST_F(SettingsFileTest, AFileWrittenByAGbkSystemReadsBackUnchanged) {
    // 垃圾|虚假|假冒 and the dates as a GBK system writes them.
    WriteFile(
        "[system]\r\npingbi=\xC0\xAC\xBB\xF8|\xD0\xE9\xBC\xD9|\xBC\xD9\xC3\xB0\r\nclean=false\r\n"
        "[date]\r\n1=false\r\n2=false\r\n3=false\r\n4=false\r\n5=true\r\n"
        "from=2019\xC4\xEA"
        "10\xD4\xC2"
        "12\xC8\xD5\r\nto=2019\xC4\xEA"
        "10\xD4\xC2"
        "13\xC8\xD5"
        "8\xCA\xB1"
        "5\xB7\xD6\r\n"
        "6=false\r\n");
    FakeWindow window;
    LoadSettings(window, folder_);
    EXPECT_EQ(window.Text(Control::编辑框3), Gb("垃圾|虚假|假冒"));
    EXPECT_FALSE(window.IsSelected(Control::选择框1));
    EXPECT_TRUE(window.IsSelected(Control::单选框5));
    EXPECT_FALSE(window.IsSelected(Control::单选框6));
    EXPECT_EQ(window.DateValue(Control::日期框_起始), (DateTime{2019, 10, 12, 0, 0, 0}));
    EXPECT_EQ(window.DateValue(Control::日期框_截止), (DateTime{2019, 10, 13, 8, 5, 0}));
}

// The dash form is read as a date. Empty text, non-dates and 30 February all load as
// kEarliestDateTime. The to box keeps its design value, as the file has no to key.
TEST_F(SettingsFileTest, DatesReadInTheirFormsAndInvalidOnesAsTheEarliest) {
    struct Case {
        const char* stored;
        DateTime loaded;
    } cases[] = {
        {"2019-10-12", {2019, 10, 12, 0, 0, 0}},
        {"", kEarliestDateTime},
        {"abc", kEarliestDateTime},
        {"2019-02-30", kEarliestDateTime},
    };
    for (const auto& c : cases) {
        WriteFile(std::string("[date]\r\nfrom=") + c.stored + "\r\n");
        FakeWindow window;
        LoadSettings(window, folder_);
        EXPECT_EQ(window.DateValue(Control::日期框_起始), c.loaded) << c.stored;
        EXPECT_EQ(window.DateValue(Control::日期框_截止), FakeWindow().DateValue(Control::日期框_截止));
    }
}

// The window's log is filtered to SetSelected calls on the six options. Each is reduced to the
// option's number plus the call's last two characters, so option 1 set true gives "11)". The
// expected list shows all six are set one by one, false ones included, in order 1 to 6.
TEST_F(SettingsFileTest, EachTimeOptionIsSetExplicitlyInOrder) {
    WriteFile("[date]\r\n1=true\r\n2=false\r\n3=true\r\n4=false\r\n5=false\r\n6=false\r\n");
    FakeWindow window;
    LoadSettings(window, folder_);
    std::vector<std::string> timeCalls;
    for (const std::string& call : window.Log()) {
        for (int i = 0; i < 6; ++i) {
            if (call.starts_with("SetSelected(" + std::to_string(static_cast<int>(kTimeOptions[i])) + ",")) {
                timeCalls.push_back(std::to_string(i + 1) + call.substr(call.size() - 2));
            }
        }
    }
    EXPECT_EQ(timeCalls, (std::vector<std::string>{"11)", "20)", "31)", "40)", "50)", "60)"}));
}

// The clean key and the whole date section are missing, so the tick box and the chosen option keep
// what the test set before loading.
TEST_F(SettingsFileTest, AMissingKeyLeavesItsControlAsItIs) {
    WriteFile("[system]\r\npingbi=only this\r\n");
    FakeWindow window;
    window.SetSelected(Control::选择框1, false);
    window.Choose(Control::单选框2);
    LoadSettings(window, folder_);
    EXPECT_EQ(window.Text(Control::编辑框3), "only this");
    EXPECT_FALSE(window.IsSelected(Control::选择框1));
    for (Control option : kTimeOptions) {
        EXPECT_EQ(window.IsSelected(option), option == Control::单选框2);
    }
}

// A regular file passed as the folder makes the save do nothing and raise nothing, and it leaves
// that file as it was.
TEST_F(SettingsFileTest, AFolderThatCannotBeWrittenIsSilentlySkipped) {
    const fs::path notAFolder = folder_ / "plain";
    std::ofstream(notAFolder) << "x";
    FakeWindow window;
    SaveSettings(window, notAFolder);
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_TRUE(fs::is_regular_file(notAFolder));
}

// Over 60000 bytes of blacklist survive two rounds of save and load unchanged.
TEST_F(SettingsFileTest, ABlacklistOfTenThousandWordsSurvivesASaveAndALoad) {
    std::string blacklist;
    for (int word = 0; word < 10000; ++word) {
        blacklist += (word == 0 ? "" : "|") + Gb("词") + std::to_string(word);
    }
    ASSERT_GT(blacklist.size(), 60000u);
    FakeWindow window;
    window.SetText(Control::编辑框3, blacklist);
    SaveSettings(window, folder_);
    FakeWindow started;
    LoadSettings(started, folder_);
    EXPECT_EQ(started.Text(Control::编辑框3), blacklist);
    SaveSettings(started, folder_);
    FakeWindow again;
    LoadSettings(again, folder_);
    EXPECT_EQ(again.Text(Control::编辑框3), blacklist);
}

// Both CRs of each CR CR LF ending are dropped, so "true" matches and the date parses.
TEST_F(SettingsFileTest, LinesEndingInCrCrLfReadBackWithoutAStrayCr) {
    WriteFile("[system]\r\r\nclean=true\r\r\n[date]\r\r\n1=true\r\r\n6=false\r\r\nfrom=2019-10-12\r\r\n");
    FakeWindow window;
    window.SetSelected(Control::选择框1, false);
    LoadSettings(window, folder_);
    EXPECT_TRUE(window.IsSelected(Control::选择框1));
    EXPECT_TRUE(window.IsSelected(Control::单选框1));
    EXPECT_FALSE(window.IsSelected(Control::单选框6));
    EXPECT_EQ(window.DateValue(Control::日期框_起始), (DateTime{2019, 10, 12, 0, 0, 0}));
}

// The file a save leaves is exactly what writing its keys one by one, in their order, leaves.
TEST_F(SettingsFileTest, ASaveGivesWhatItsKeysWrittenOneByOneGive) {
    // The starting files are: none, empty, a full save, and a file with a comment, sections and
    // keys in another case, an extra section, LF endings, a quoted value and no final line end.
    // The last has a duplicated key and a repeated section.
    const std::optional<std::string> startingFiles[] = {
        std::nullopt,
        "",
        Gb("[system]\r\npingbi=垃圾\r\nclean=true\r\n[date]\r\n1=false\r\n2=false\r\n3=false\r\n4=false\r\n"
           "5=true\r\nfrom=2019年10月1日\r\nto=2019年10月2日\r\n6=false\r\n"),
        "; kept\n[DATE]\nTo=old\n\n[other]\nk=v\n[System]\r\nclean=\"false\"\r\r\nextra=1",
        "[date]\r\n5=a\r\n5=b\r\n[date]\r\n6=c\r\n",
    };
    // One window chooses a relative option with a spaced blacklist; the other chooses the custom
    // range with the box unticked and a leap-day start time.
    FakeWindow relative;
    relative.Choose(Control::单选框2);
    relative.SetText(Control::编辑框3, Gb(" 广告 |推广"));
    FakeWindow custom;
    custom.Choose(Control::单选框5);
    custom.SetSelected(Control::选择框1, false);
    custom.SetDateValue(Control::日期框_起始, {2020, 2, 29, 23, 59, 58});
    const FakeWindow* windows[] = {&relative, &custom};
    // The reference file is built in a subfolder by writing each key with WriteString, in the
    // order a save uses.
    const fs::path oneByOne = folder_ / "one-by-one";
    fs::create_directory(oneByOne);
    for (const auto& start : startingFiles) {
        for (const FakeWindow* window : windows) {
            SCOPED_TRACE(start.value_or("(no file)"));
            // Both files are removed each round, so the nullopt case really starts with no file.
            fs::remove(File());
            fs::remove(oneByOne / "config.ini");
            if (start) {
                WriteFile(*start);
                std::ofstream(oneByOne / "config.ini", std::ios::binary) << *start;
            }
            const fs::path file = oneByOne / "config.ini";
            using platform::profile::WriteString;
            WriteString(file, "system", "pingbi", window->Text(Control::编辑框3));
            WriteString(file, "system", "clean", window->IsSelected(Control::选择框1) ? "true" : "false");
            const std::pair<const char*, Control> relativeKeys[] = {{"1", Control::单选框1},
                                                                    {"2", Control::单选框2},
                                                                    {"3", Control::单选框3},
                                                                    {"4", Control::单选框4}};
            for (const auto& [key, option] : relativeKeys) {
                WriteString(file, "date", key, window->IsSelected(option) ? "true" : "false");
            }
            // from and to follow 5 only when 5 is chosen, matching what the first-save test
            // expects.
            if (window->IsSelected(Control::单选框5)) {
                WriteString(file, "date", "5", "true");
                WriteString(file, "date", "from", DateTimeText(window->DateValue(Control::日期框_起始)));
                WriteString(file, "date", "to", DateTimeText(window->DateValue(Control::日期框_截止)));
            } else {
                WriteString(file, "date", "5", "false");
            }
            WriteString(file, "date", "6", window->IsSelected(Control::单选框6) ? "true" : "false");

            SaveSettings(*window, folder_);
            // The two files must match byte for byte.
            EXPECT_EQ(ReadFile(), testsupport::FileBytes(file));
        }
    }
}

// A press of the search button replaces config.ini once, however many keys it writes; the old file
// is never written over in place.
TEST_F(SettingsFileTest, ASaveReplacesTheFileOnce) {
    WriteFile("[system]\r\npingbi=old\r\n");
    struct stat before {};
    ASSERT_EQ(::stat(File().c_str(), &before), 0);
    // The inotify watch on the folder records every file moved into it and every file closed after
    // writing.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, folder_.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE), 0);
    FakeWindow window;
    window.Choose(Control::单选框5);
    SaveSettings(window, folder_);
    int replacements = 0;
    int writtenInPlace = 0;
    // The buffer is aligned for inotify_event so the cast below is valid. Each event is a header
    // plus len bytes of name, which is how at steps to the next one.
    alignas(inotify_event) char buffer[16384];
    // The watch is non-blocking, so read returns -1 once the queue is empty and the loop ends.
    for (ssize_t got; (got = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (char* at = buffer; at < buffer + got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            const bool isConfig = event->len > 0 && std::string(event->name) == "config.ini";
            replacements += isConfig && (event->mask & IN_MOVED_TO) ? 1 : 0;
            writtenInPlace += isConfig && (event->mask & IN_CLOSE_WRITE) ? 1 : 0;
            at += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watch);
    // Exactly one move onto config.ini and no write-close on it. The new inode confirms a fresh
    // file took the old one's place.
    EXPECT_EQ(replacements, 1);
    EXPECT_EQ(writtenInPlace, 0);
    struct stat after {};
    ASSERT_EQ(::stat(File().c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
}

// Owner write is removed, so the save must leave the bytes as they were, while loading still reads
// them.
TEST_F(SettingsFileTest, AReadOnlyFileIsLeftAloneAndStillLoaded) {
    const std::string stored = "[system]\r\npingbi=stored\r\n";
    WriteFile(stored);
    fs::permissions(File(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    FakeWindow window;
    SaveSettings(window, folder_);
    EXPECT_EQ(ReadFile(), stored);
    FakeWindow started;
    LoadSettings(started, folder_);
    EXPECT_EQ(started.Text(Control::编辑框3), "stored");
}

// Only root can give the link to another user. The save must neither write through the link nor
// replace it, and loading must ignore the file it points to.
TEST_F(SettingsFileTest, AnotherUsersLinkIsNeitherFollowedNorRead) {
    if (!testsupport::CanGiveFilesAway()) {
        GTEST_SKIP() << "only root can hand a link to another user";
    }
    const fs::path outside = folder_ / "notes.txt";
    const std::string notes = "pingbi=from a link\n";
    std::ofstream(outside, std::ios::binary) << "[system]\n" << notes;
    fs::create_symlink(outside, File());
    ASSERT_TRUE(testsupport::GiveToAnotherUser(File()));
    FakeWindow window;
    SaveSettings(window, folder_);
    EXPECT_EQ(testsupport::FileBytes(outside), "[system]\n" + notes);
    EXPECT_TRUE(fs::is_symlink(File()));
    FakeWindow started;
    LoadSettings(started, folder_);
    EXPECT_EQ(started.Text(Control::编辑框3), FakeWindow().Text(Control::编辑框3));
}

// A config.ini that someone else could have planted or changed, in a shared folder, is neither read
// (its blacklist would silently drop every result) nor written: the window keeps its design state.
TEST_F(SettingsFileTest, APlantedFileIsNeitherReadNorWritten) {
    struct Case {
        const char* name;
        fs::perms mode;
        bool anotherUsers;
    } cases[] = {
        {"the group may write it", fs::perms(0664), false},
        {"anyone may write it", fs::perms(0646), false},
        {"another user's", fs::perms(0644), true},
    };
    // The planted blacklist holds a word found in every result title, and clean is set false.
    const std::string planted = Gb("[system]\r\npingbi=结果\r\nclean=false\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // continue rather than skip, so the mode cases still run without root.
        if (c.anotherUsers && !testsupport::CanGiveFilesAway()) {
            continue;
        }
        fs::remove(File());
        WriteFile(planted);
        fs::permissions(File(), c.mode);
        if (c.anotherUsers) {
            ASSERT_TRUE(testsupport::GiveToAnotherUser(File()));
        }
        FakeWindow started;
        LoadSettings(started, folder_);
        // Loading leaves the design blacklist and the ticked box. The save then leaves the file's
        // bytes and its mode exactly as planted.
        EXPECT_EQ(started.Text(Control::编辑框3), FakeWindow().Text(Control::编辑框3));
        EXPECT_TRUE(started.IsSelected(Control::选择框1));
        SaveSettings(started, folder_);
        EXPECT_EQ(ReadFile(), planted);
        EXPECT_EQ(fs::status(File()).permissions(), c.mode);
    }
}

}  // namespace

}  // namespace search
