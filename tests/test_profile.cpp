// The profile-string stand-in: the read rules, in-place writes, line ends, and whole-file replacement.
#include "platform/profile.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "tests/support/file_bytes.h"
#include "tests/support/local_users.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;
using platform::profile::GetString;
using platform::profile::WriteString;
using testsupport::GiveToAnotherUser;

namespace {

// Each test works on config.ini in its own scratch folder, writing and reading it as raw bytes.
class ProfileTest : public ::testing::Test {
protected:
    // Binary, so CR LF, CR CR LF and lone LF line ends reach the file untouched.
    void WriteBytes(const std::string& bytes) { std::ofstream(file_, std::ios::binary) << bytes; }
    std::string ReadBytes() const { return testsupport::FileBytes(file_); }
    // Names in the folder other than config.ini: leftovers of a write.
    std::vector<std::string> Leftovers() const {
        // Only the folder's top level is listed, in directory order, so a test comparing several
        // names sorts them first.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            if (entry.path().filename() != "config.ini") {
                names.push_back(entry.path().filename().string());
            }
        }
        return names;
    }

    // Declared before folder_ and file_ because members are built in declaration order and both
    // are made from it.
    const testsupport::ScratchFolder scratch_{"profile-test"};
    const fs::path folder_ = scratch_.Path();
    const fs::path file_ = folder_ / "config.ini";
};

// Lets files of this process grow to `bytes` at most while it lives; a write beyond fails with EFBIG
// instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    // Only the soft limit is lowered; the hard limit stays as it was, so the destructor can raise
    // the soft limit back.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &former_);
        // SIGXFSZ is ignored before the limit drops, so no write in between can end the process.
        formerHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = former_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit is raised before the handler comes back, so nothing in between can meet SIGXFSZ
    // with its former action.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &former_);
        std::signal(SIGXFSZ, formerHandler_);
    }
    // Copying is deleted so the former limit and handler are restored once, not once per copy.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit former_{};
    void (*formerHandler_)(int) = SIG_DFL;
};

// The default comes back byte for byte, spaces and CR LF included, for a missing file, section or
// key.
TEST_F(ProfileTest, AMissingFileSectionOrKeyGivesTheDefaultUnchanged) {
    EXPECT_EQ(GetString(file_, "system", "pingbi", "  keep me\r\nas is "), "  keep me\r\nas is ");
    WriteBytes("[system]\r\nclean=true\r\n");
    EXPECT_EQ(GetString(file_, "system", "pingbi", "d"), "d");
    EXPECT_EQ(GetString(file_, "date", "clean", "d"), "d");
}

// Rules traced by the cases: section and key match in any case; spaces and tabs around keys,
// values and section names are dropped; matching double or single quotes are stripped and keep the
// spaces inside, while mismatched or lone quotes stay; the first of two equal keys wins; a value
// runs past a later equals sign; an extra CR before CR LF is dropped, also after a closing quote;
// and a lone LF ends a line.
TEST_F(ProfileTest, ReadsValuesByTheProfileRules) {
    WriteBytes(
        "; a comment line\r\n"
        "[System]\r\n"
        "PingBi =  spaced value \t\r\n"
        "quoted=\"  inside quotes  \"\r\n"
        "single='x'\r\n"
        "mismatched=\"x'\r\n"
        "lonequote=\"\r\n"
        "empty=\r\n"
        "twice=first\r\n"
        "twice=second\r\n"
        "  indented = yes\r\n"
        "equals=a=b\r\n"
        "crcr=true\r\r\n"
        "quotedcr=\"q\"\r\r\n"
        "[ date ]\r\n"
        "1=true\n"  // LF alone
        "from=2019-10-12\r\n"
        "[other]\r\n"
        "quoted=elsewhere\r\n");
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"system", "pingbi", "spaced value"},
        {"SYSTEM", "PINGBI", "spaced value"},
        {"system", "quoted", "  inside quotes  "},
        {"system", "single", "x"},
        {"system", "mismatched", "\"x'"},
        {"system", "lonequote", "\""},
        {"system", "empty", ""},
        {"system", "twice", "first"},
        {"system", "indented", "yes"},
        {"system", "equals", "a=b"},
        {"system", "crcr", "true"},
        {"system", "quotedcr", "q"},
        {"date", "1", "true"},
        {"date", "from", "2019-10-12"},
        {"other", "quoted", "elsewhere"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetString(file_, c.section, c.key, "default"), c.value) << c.section << "/" << c.key;
    }
    // A key is looked up only in the section asked for, not in the one that holds it.
    EXPECT_EQ(GetString(file_, "date", "pingbi", "default"), "default");
}

// Values of 20000 and 20001 bytes are read whole, and one of 3 << 20, that is 3145728 bytes, is
// written and read back intact.
TEST_F(ProfileTest, AValueOfAnyLengthIsReadWhole) {
    WriteBytes("[s]\r\nascii=" + std::string(20000, 'a') + "\r\nwide=" + std::string(20001, '\xB0') + "\r\n");
    EXPECT_EQ(GetString(file_, "s", "ascii", ""), std::string(20000, 'a'));
    EXPECT_EQ(GetString(file_, "s", "wide", ""), std::string(20001, '\xB0'));
    const std::string huge(3 << 20, 'h');
    ASSERT_TRUE(WriteString(file_, "s", "huge", huge));
    EXPECT_EQ(GetString(file_, "s", "huge", ""), huge);
}

// Sections come in the order of their first write, keys follow within their section, every line
// ends in CR LF, and no temporary file is left.
TEST_F(ProfileTest, WritesANewFileWithCrLfLines) {
    ASSERT_TRUE(WriteString(file_, "system", "pingbi", "a|b"));
    ASSERT_TRUE(WriteString(file_, "system", "clean", "true"));
    ASSERT_TRUE(WriteString(file_, "date", "1", "false"));
    EXPECT_EQ(ReadBytes(), "[system]\r\npingbi=a|b\r\nclean=true\r\n[date]\r\n1=false\r\n");
    EXPECT_TRUE(Leftovers().empty());
}

// A rewrite ends every line with CR LF and keeps comments, blank lines and the section's own
// spelling. An updated key takes the spelling it was written with, a new key goes after the last
// key of its section and before the blank line, and a new section is added at the end.
TEST_F(ProfileTest, UpdatesInPlaceAddsKeysAtTheEndOfTheirSectionAndKeepsOtherLines) {
    WriteBytes(
        "; kept\n"
        "[System]\n"
        "PINGBI=old\n"
        "clean=false\n"
        "\n"
        "[date]\n"
        "5=true\n");
    ASSERT_TRUE(WriteString(file_, "system", "pingbi", "new"));
    ASSERT_TRUE(WriteString(file_, "SYSTEM", "added", "1"));
    ASSERT_TRUE(WriteString(file_, "date", "from", "2019年"));
    ASSERT_TRUE(WriteString(file_, "extra", "k", "v"));
    EXPECT_EQ(ReadBytes(),
              "; kept\r\n"
              "[System]\r\n"
              "pingbi=new\r\n"
              "clean=false\r\n"
              "added=1\r\n"
              "\r\n"
              "[date]\r\n"
              "5=true\r\n"
              "from=2019年\r\n"
              "[extra]\r\n"
              "k=v\r\n");
}

// A value is cut at its first line end, so it cannot add the section and key that follow inside
// it.
TEST_F(ProfileTest, AValueIsOneLine) {
    ASSERT_TRUE(WriteString(file_, "system", "pingbi", "a|b\r\n[date]\r\n1=true"));
    EXPECT_EQ(ReadBytes(), "[system]\r\npingbi=a|b\r\n");
    EXPECT_EQ(GetString(file_, "system", "pingbi", ""), "a|b");
    EXPECT_EQ(GetString(file_, "date", "1", "none"), "none");
}

// Bytes above 0x7F are not recoded on read, nor when the lines around them are rewritten.
TEST_F(ProfileTest, GbkBytesGoThroughUnchanged) {
    const std::string gbk = "\xC0\xAC\xBB\xF8|\xD0\xE9\xBC\xD9";  // 垃圾|虚假
    WriteBytes("[system]\r\npingbi=" + gbk + "\r\n");
    EXPECT_EQ(GetString(file_, "system", "pingbi", ""), gbk);
    ASSERT_TRUE(WriteString(file_, "system", "clean", "true"));
    EXPECT_EQ(ReadBytes(), "[system]\r\npingbi=" + gbk + "\r\nclean=true\r\n");
}

// Each failing write returns false and leaves no file of its own behind; the folder standing at
// the file's path stays a folder, and only plain remains beside it.
TEST_F(ProfileTest, AFileThatCannotBeWrittenIsLeftAsItWas) {
    // The folder is a regular file.
    const fs::path notAFolder = folder_ / "plain";
    std::ofstream(notAFolder) << "x";
    EXPECT_FALSE(WriteString(notAFolder / "config.ini", "s", "k", "v"));
    // A folder stands where the file should go.
    fs::create_directory(file_);
    EXPECT_FALSE(WriteString(file_, "s", "k", "v"));
    EXPECT_TRUE(fs::is_directory(file_));
    EXPECT_EQ(Leftovers(), std::vector<std::string>{"plain"});
    // A folder inside /proc takes no new files.
    EXPECT_FALSE(WriteString("/proc/self/config.ini", "s", "k", "v"));
}

// Writing through a link changes the file it names, not the link, and the file keeps its 0640
// mode; only the link is left beside config.ini.
TEST_F(ProfileTest, AWriteReplacesTheFileAndKeepsItsPermissionsAndLinks) {
    WriteBytes("[s]\r\nk=1\r\n");
    fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const fs::path link = folder_ / "link.ini";
    fs::create_symlink(file_, link);
    ASSERT_TRUE(WriteString(link, "s", "k", "2"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadBytes(), "[s]\r\nk=2\r\n");
    EXPECT_EQ(fs::status(file_).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Leftovers(), std::vector<std::string>{"link.ini"});
}

// A file written in place would be cut short by the failed write; a replaced one stays whole.
TEST_F(ProfileTest, AWriteThatFailsMidwayLeavesTheFormerFileWhole) {
    // About 2 KB, under the 4096-byte limit, while the new value of 10000 bytes cannot fit.
    const std::string former = "[s]\r\nk=" + std::string(2000, 'o') + "\r\n";
    WriteBytes(former);
    {
        // The limit lasts only to the closing brace, so the checks below run under the former
        // limit.
        FileSizeLimit limit(4096);
        EXPECT_FALSE(WriteString(file_, "s", "k", std::string(10000, 'n')));
    }
    EXPECT_EQ(ReadBytes(), former);
    // The partly written temporary file is gone too.
    EXPECT_TRUE(Leftovers().empty());
}

// The write puts a new inode under the name, so the hard link held keeps the old bytes; a write in
// place would have changed both.
TEST_F(ProfileTest, AWriteMakesANewFileAndLeavesTheOldOneToItsOtherNames) {
    WriteBytes("[s]\r\nk=1\r\n");
    const fs::path held = folder_ / "held";
    fs::create_hard_link(file_, held);
    struct stat before {};
    ASSERT_EQ(::stat(file_.c_str(), &before), 0);
    ASSERT_TRUE(WriteString(file_, "s", "k", "2"));
    struct stat after {};
    ASSERT_EQ(::stat(file_.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(testsupport::FileBytes(held), "[s]\r\nk=1\r\n");
    EXPECT_EQ(ReadBytes(), "[s]\r\nk=2\r\n");
}

// A chain of the user's own links, config.ini to middle.ini to real.ini, is followed both to read
// and to write, and both links stay links.
TEST_F(ProfileTest, TheUsersOwnLinksAreFollowedToTheFileTheyName) {
    const fs::path real = folder_ / "real.ini";
    std::ofstream(real, std::ios::binary) << "[s]\r\nk=1\r\n";
    fs::create_symlink("real.ini", folder_ / "middle.ini");
    fs::create_symlink("middle.ini", file_);
    EXPECT_EQ(GetString(file_, "s", "k", ""), "1");
    ASSERT_TRUE(WriteString(file_, "s", "k", "2"));
    EXPECT_EQ(testsupport::FileBytes(real), "[s]\r\nk=2\r\n");
    EXPECT_TRUE(fs::is_symlink(file_));
    EXPECT_TRUE(fs::is_symlink(folder_ / "middle.ini"));
    // A link to a file not there yet creates it where the link points.
    fs::remove(real);
    ASSERT_TRUE(WriteString(file_, "s", "k", "3"));
    EXPECT_EQ(testsupport::FileBytes(real), "[s]\r\nk=3\r\n");
}

// One save must not turn a file outside the folder into a settings file: a link of another user is
// not followed, for writing nor for reading, also when it stands behind a link of the user's own.
TEST_F(ProfileTest, ALinkOfAnotherUserIsNeitherWrittenNorReadThrough) {
    if (!testsupport::CanGiveFilesAway()) {
        GTEST_SKIP() << "only root can hand a link to another user";
    }
    const fs::path outside = folder_ / "outside.txt";
    const std::string text = "a text file\n[s]\nk=planted\n";
    std::ofstream(outside, std::ios::binary) << text;
    const fs::path foreign = folder_ / "foreign.ini";
    fs::create_symlink(outside, foreign);
    ASSERT_TRUE(GiveToAnotherUser(foreign));
    // First the foreign link itself, then own.ini, a link of the user's own that points at it;
    // each time the write fails, the read gives the default, and the text file is unchanged.
    for (const fs::path& link : {foreign, folder_ / "own.ini"}) {
        SCOPED_TRACE(link.filename().string());
        if (link != foreign) {
            fs::create_symlink(foreign, link);
        }
        EXPECT_FALSE(WriteString(link, "s", "k", "v"));
        EXPECT_EQ(GetString(link, "s", "k", "default"), "default");
        EXPECT_EQ(testsupport::FileBytes(outside), text);
        EXPECT_TRUE(fs::is_symlink(link));
    }
    // outside.txt, foreign.ini and own.ini: the failed writes leave no temporary file.
    EXPECT_EQ(Leftovers().size(), 3u) << "the two links and the text file, nothing else";
}

// A file the user may not write by its permission bits is read and left alone; a file that someone
// else owns (root aside) or may write is neither read nor written, as it could have been planted.
TEST_F(ProfileTest, OnlyATrustedFileIsReadAndOnlyAWritableOneReplaced) {
    using fs::perms;
    // mode is set on a fresh file, anotherUsers hands the file to another user, replaced is what
    // WriteString must return, and read is what GetString must give.
    struct Case {
        perms mode;
        bool anotherUsers;
        bool replaced;
        const char* read;
    } cases[] = {
        {perms::owner_read | perms::group_read | perms::others_read, false, false, "1"},
        {perms::owner_read, false, false, "1"},
        {perms::owner_read | perms::owner_write, false, true, "1"},
        {perms::owner_read | perms::owner_write | perms::group_read | perms::group_write, false, false,
         "default"},
        {perms::owner_read | perms::owner_write | perms::others_read | perms::others_write, false, false,
         "default"},
        // Root may write anything; the owner and the permission bits decide all the same.
        {perms::owner_read | perms::owner_write | perms::others_read, true, false, "default"},
        {perms::owner_read | perms::others_read | perms::others_write, true, false, "default"},
    };
    // Traced rows: 0444 and 0400 are read but not replaced, 0600 is read and replaced, 0660 and
    // 0606 are neither read nor replaced since others may write them, and both rows owned by
    // another user are neither.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << std::oct << static_cast<int>(c.mode) << (c.anotherUsers ? " another's" : ""));
        // Rows that hand the file away need root and are left out without it.
        if (c.anotherUsers && !testsupport::CanGiveFilesAway()) {
            continue;
        }
        // Removed first so each row starts from a new file owned by the user, whatever the last
        // row gave away.
        fs::remove(file_);
        WriteBytes("[s]\r\nk=1\r\n");
        fs::permissions(file_, c.mode);
        if (c.anotherUsers) {
            ASSERT_TRUE(GiveToAnotherUser(file_));
        }
        EXPECT_EQ(GetString(file_, "s", "k", "default"), c.read);
        EXPECT_EQ(WriteString(file_, "s", "k", "2"), c.replaced);
        EXPECT_EQ(ReadBytes(), c.replaced ? "[s]\r\nk=2\r\n" : "[s]\r\nk=1\r\n");
        if (!c.replaced) {
            // A file left alone also keeps its mode.
            EXPECT_EQ(fs::status(file_).permissions(), c.mode);
        }
        // The second read sees the new value only if the file was replaced.
        EXPECT_EQ(GetString(file_, "s", "k", "default"), c.replaced ? "2" : c.read);
        EXPECT_TRUE(Leftovers().empty());
    }
}

// A umask that lets the group write would make the next start distrust the program's own file.
TEST_F(ProfileTest, ANewFileIsWritableByItsOwnerAloneWhateverTheUmask) {
    // Even under umask 0 the new file gets 0644, with no write bit for group or others, which the
    // read rules would refuse.
    const mode_t former = ::umask(0);
    const bool written = WriteString(file_, "s", "k", "v");
    ::umask(former);
    ASSERT_TRUE(written);
    EXPECT_EQ(fs::status(file_).permissions(), fs::perms::owner_read | fs::perms::owner_write |
                                                   fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(GetString(file_, "s", "k", "default"), "v");
}

// Opening a FIFO to read waits for a writer, so a GetString that opened it would hang the test;
// the write fails, and the FIFO stays.
TEST_F(ProfileTest, APipeUnderTheNameIsNeitherWaitedOnNorReplaced) {
    ASSERT_EQ(::mkfifo(file_.c_str(), 0666), 0);
    EXPECT_EQ(GetString(file_, "s", "k", "default"), "default");
    EXPECT_FALSE(WriteString(file_, "s", "k", "v"));
    EXPECT_TRUE(fs::is_fifo(file_));
}

// An Edit gathers writes and touches the file only on Save, which must give the same bytes as the
// same WriteString calls made one at a time on a copy. The seven starting files are: none, empty,
// one section, mixed line ends, duplicate keys and sections differing in case, blank lines, and
// keys before any section.
TEST_F(ProfileTest, AnEditGivesWhatTheSameWritesOneByOneGiveAndWritesOnlyOnSave) {
    const std::optional<std::string> startingFiles[] = {
        std::nullopt,
        "",
        "[system]\r\npingbi=old\r\n",
        "; comment\n[SYSTEM]\nPINGBI = "
        "x\nclean=false\n\n[date]\r\n5=true\r\r\nfrom=2019-10-12\r\n[other]\r\nk=v",
        "[date]\r\n1=a\r\n1=b\r\n[Date]\r\n2=c\r\n",
        "[system]\r\n\r\n\r\n[date]\r\n\r\n",
        "no section\r\nk=v\r\n",
    };
    struct Write {
        const char* section;
        const char* key;
        const char* value;
    } writes[] = {
        {"system", "pingbi", "a|b"},    {"system", "clean", "true"}, {"date", "1", "false"},
        {"Date", "5", "true"},          {"date", "from", "2019年"},  {"new", "k", "v\r\n[x]"},
        {"system", "pingbi", "second"}, {"date", "6", "false"},
    };
    const fs::path oneByOne = folder_ / "one-by-one.ini";
    for (const auto& start : startingFiles) {
        SCOPED_TRACE(start.value_or("(no file)"));
        fs::remove(oneByOne);
        fs::remove(file_);
        if (start) {
            std::ofstream(oneByOne, std::ios::binary) << *start;
            WriteBytes(*start);
        }
        for (const Write& w : writes) {
            ASSERT_TRUE(WriteString(oneByOne, w.section, w.key, w.value));
        }
        platform::profile::Edit edit(file_);
        for (const Write& w : writes) {
            edit.WriteString(w.section, w.key, w.value);
        }
        // Before Save the file is as it started: absent if it was absent, otherwise unchanged.
        EXPECT_EQ(fs::exists(file_), start.has_value());
        if (start) {
            EXPECT_EQ(ReadBytes(), *start);
        }
        ASSERT_TRUE(edit.Save());
        EXPECT_EQ(ReadBytes(), testsupport::FileBytes(oneByOne));
    }
}

// Leftovers are named config.ini.tmp-<process id>-<number>. RemoveLeftovers deletes only this
// file's leftovers whose process has ended, keeping a running process's, another file's and
// config.ini itself.
TEST_F(ProfileTest, LeftoversOfEndedWritesGoAndThoseOfRunningOnesStay) {
    const std::string ended = std::to_string(testsupport::EndedProcessId());
    const std::string running = std::to_string(::getpid());
    for (const std::string& name : {"config.ini.tmp-" + ended + "-0", "config.ini.tmp-" + running + "-0",
                                    "other.ini.tmp-" + ended + "-0"}) {
        std::ofstream(folder_ / name) << "[s]\r\n";
    }
    WriteBytes("[s]\r\nk=1\r\n");
    platform::profile::RemoveLeftovers(file_);
    std::vector<std::string> left = Leftovers();
    // Directory order is unspecified, so the names are sorted before comparing.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"config.ini.tmp-" + running + "-0",
                                              "other.ini.tmp-" + ended + "-0"}));
    EXPECT_EQ(ReadBytes(), "[s]\r\nk=1\r\n");
}

// A byte 0x80 or 0xFF in a name is a character of its own: the ASCII letters after it still match
// without regard to case.
TEST_F(ProfileTest, LettersAfterBytesThatLeadNoCharacterMatchWithoutRegardToCase) {
    // Section and key differ from those asked for only in the case of the ASCII letters after 0x80
    // and 0xFF.
    WriteBytes("[\x80\x31\x41\x62]\r\n\xFF\x32Key=v\r\n");
    EXPECT_EQ(GetString(file_, "\x80\x31\x61\x42", "\xFF\x32KEY", "default"), "v");
}

}  // namespace
