// Cookies kept from one start to the next: the file a session writes, what the next session reads
// from it, what a verification drops, and files another user could have planted.
#include "search/kept_cookies.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "search/service_session.h"
#include "tests/support/file_bytes.h"
#include "tests/support/local_users.h"
#include "tests/support/scratch_folder.h"

namespace search {
namespace {

namespace fs = std::filesystem;

// An https page under /s, so it is sent both the Secure cookie scoped to /s and the domain-wide
// one.
constexpr std::string_view kPage = "https://www.baidu.com/s?wd=kw";

// Each test gets its own scratch folder. File() is the fixed cookies.txt inside it where a session
// keeps its cookies.
class KeptCookiesTest : public ::testing::Test {
protected:
    fs::path File() const { return folder_ / "cookies.txt"; }
    void WriteFile(const std::string& bytes) const { std::ofstream(File(), std::ios::binary) << bytes; }

    // A session that has visited the home page and got its cookies, kept in the folder.
    void VisitWithKeptCookies() const {
        ServiceSession session;
        session.KeepCookiesIn(folder_);
        // Three cookies: a domain cookie with a year-long max-age, a domain cookie with no expiry,
        // and a host-only Secure HttpOnly cookie on /s.
        session.CookieStore().TakeSetCookies(
            "https://www.baidu.com/",
            {"BAIDUID=AB:FG=1; max-age=31536000; path=/; domain=.baidu.com",
             "H_PS_PSSID=7; path=/; domain=.baidu.com",  // for the program's life only
             "sid=9; Max-Age=3600; Path=/s; Secure; HttpOnly"});
        session.HomePageVisited();
        // The save after HomePageVisited writes the file that the later sessions in each test
        // read.
        session.SaveCookiesIfChanged();
    }

    const testsupport::ScratchFolder scratch_{"kept-cookies-test"};
    const fs::path folder_ = scratch_.Path();
};

// Under umask 022 a new file would come out 0644, so the 0600 result shows the session sets the
// mode itself.
TEST_F(KeptCookiesTest, AnAnswerThatChangedTheCookiesReplacesTheFileReadableByTheUserAlone) {
    ::umask(022);
    VisitWithKeptCookies();
    ASSERT_TRUE(fs::exists(File()));
    struct stat info {};
    ASSERT_EQ(::stat(File().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    const std::string text = testsupport::FileBytes(File());
    EXPECT_TRUE(text.starts_with("# Netscape HTTP Cookie File\n")) << text;
    // Tab-separated Netscape fields: domain, subdomain flag, path, secure, expiry, name, value. A
    // domain cookie gets a leading dot and TRUE. An HttpOnly line starts with "#HttpOnly_", and a
    // host-only cookie has FALSE.
    EXPECT_NE(text.find("\n.baidu.com\tTRUE\t/\tFALSE\t"), std::string::npos) << text;
    EXPECT_NE(text.find("\tBAIDUID\tAB:FG=1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n#HttpOnly_www.baidu.com\tFALSE\t/s\tTRUE\t"), std::string::npos) << text;
    // A cookie with no expiry lives only for the program's run and is never written.
    EXPECT_EQ(text.find("H_PS_PSSID"), std::string::npos) << text;
}

TEST_F(KeptCookiesTest, TheNextStartSendsTheKeptCookiesWithoutAHomeVisit) {
    VisitWithKeptCookies();
    ServiceSession next;
    next.KeepCookiesIn(folder_);
    EXPECT_FALSE(next.HomeVisitDue());
    // The kept file alone ends the need for a home visit. sid, with the longer path, comes first.
    // The http /link URL gets only BAIDUID, since sid is Secure and scoped to /s.
    EXPECT_EQ(next.CookieStore().CookieHeaderFor(kPage), "sid=9; BAIDUID=AB:FG=1");
    EXPECT_EQ(next.CookieStore().CookieHeaderFor("http://www.baidu.com/link?url=x"), "BAIDUID=AB:FG=1");
}

TEST_F(KeptCookiesTest, AnAnswerThatChangedNothingLeavesTheFileAlone) {
    VisitWithKeptCookies();
    struct stat before {};
    ASSERT_EQ(::stat(File().c_str(), &before), 0);
    ServiceSession next;
    next.KeepCookiesIn(folder_);
    next.CookieStore().CookieHeaderFor(kPage);
    // BDSVRTM has no expiry, so nothing kept changes.
    next.CookieStore().TakeSetCookies(std::string(kPage), {"BDSVRTM=1; path=/"});
    next.SaveCookiesIfChanged();
    struct stat after {};
    ASSERT_EQ(::stat(File().c_str(), &after), 0);
    // The same inode shows the file was not replaced, so a save with nothing to change writes
    // nothing.
    EXPECT_EQ(after.st_ino, before.st_ino);
}

TEST_F(KeptCookiesTest, AVerificationDropsTheKeptCookiesAndTheFile) {
    VisitWithKeptCookies();
    ServiceSession next;
    next.KeepCookiesIn(folder_);
    // Meeting a verification deletes the file and forgets the cookies. A home visit is then due in
    // this session and in a fresh one.
    next.VerificationMet();
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_TRUE(next.HomeVisitDue());
    EXPECT_EQ(next.CookieStore().CookieHeaderFor(kPage), "");
    ServiceSession after;
    after.KeepCookiesIn(folder_);
    EXPECT_TRUE(after.HomeVisitDue());
}

TEST_F(KeptCookiesTest, WithoutAFolderNothingIsWritten) {
    ServiceSession session;
    session.CookieStore().TakeSetCookies("https://www.baidu.com/", {"BAIDUID=1; Max-Age=60"});
    // No KeepCookiesIn call was made, so saving has nowhere to write.
    session.SaveCookiesIfChanged();
    EXPECT_TRUE(fs::is_empty(folder_));
}

TEST_F(KeptCookiesTest, AFileWithBadLinesIsReadForItsGoodOnes) {
    WriteFile(
        "# Netscape HTTP Cookie File\n"
        ".baidu.com\tTRUE\t/\tFALSE\t4102444800\tBAIDUID\tkept\n"
        "this line is damaged\n"
        ".baidu.com\tTRUE\t/\tFALSE\t1000\told\tgone\n"
        ".com\tTRUE\t/\tFALSE\t4102444800\twide\tsuffix\n"
        "www.baidu.com\tFALSE\t/\tFALSE\t4102444800\tPSTM\t5\n");
    ::chmod(File().c_str(), 0600);
    ServiceSession session;
    session.KeepCookiesIn(folder_);
    EXPECT_FALSE(session.HomeVisitDue());
    // The damaged line, the one with an expiry already past, and the cookie on the bare ".com"
    // suffix are dropped. Both good lines are still read.
    EXPECT_EQ(session.CookieStore().CookieHeaderFor(kPage), "BAIDUID=kept; PSTM=5");
}

// A cookies.txt that someone else could have planted would hand the session their cookies: neither
// read nor replaced.
TEST_F(KeptCookiesTest, APlantedFileIsNeitherReadNorWritten) {
    struct Case {
        const char* name;
        fs::perms mode;
        bool anotherUsers;
    } cases[] = {
        {"the group may write it", fs::perms(0660), false},
        {"anyone may write it", fs::perms(0606), false},
        {"another user's", fs::perms(0600), true},
    };
    const std::string planted =
        "# Netscape HTTP Cookie File\n.baidu.com\tTRUE\t/\tFALSE\t4102444800\tBAIDUID\tplanted\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Handing a file to another user needs privileges the run may lack, so that case is
        // skipped without them.
        if (c.anotherUsers && !testsupport::CanGiveFilesAway()) {
            continue;
        }
        // Each case starts from a freshly written file, not the previous case's.
        fs::remove(File());
        WriteFile(planted);
        fs::permissions(File(), c.mode);
        if (c.anotherUsers) {
            ASSERT_TRUE(testsupport::GiveToAnotherUser(File()));
        }
        ServiceSession session;
        session.KeepCookiesIn(folder_);
        // The session neither trusts the file's cookies nor, through saving or a verification,
        // rewrites or deletes it; its bytes and mode stay as planted.
        EXPECT_TRUE(session.HomeVisitDue());
        EXPECT_EQ(session.CookieStore().CookieHeaderFor(kPage), "");
        session.CookieStore().TakeSetCookies("https://www.baidu.com/",
                                             {"BAIDUID=mine; Max-Age=60; Domain=baidu.com"});
        session.SaveCookiesIfChanged();
        session.VerificationMet();
        EXPECT_EQ(testsupport::FileBytes(File()), planted);
        EXPECT_EQ(fs::status(File()).permissions(), c.mode);
    }
}

TEST_F(KeptCookiesTest, AnotherUsersLinkIsNeitherFollowedNorRead) {
    if (!testsupport::CanGiveFilesAway()) {
        GTEST_SKIP() << "only root can hand a link to another user";
    }
    const fs::path outside = folder_ / "victim.txt";
    const std::string kept =
        "# Netscape HTTP Cookie File\n.baidu.com\tTRUE\t/\tFALSE\t4102444800\tBAIDUID\tvictims\n";
    std::ofstream(outside, std::ios::binary) << kept;
    fs::permissions(outside, fs::perms(0600));
    // cookies.txt becomes a link, owned by another user, to a file holding cookies. The session
    // must neither read through it nor write or delete through it.
    fs::create_symlink(outside, File());
    ASSERT_TRUE(testsupport::GiveToAnotherUser(File()));
    ServiceSession session;
    session.KeepCookiesIn(folder_);
    EXPECT_EQ(session.CookieStore().CookieHeaderFor(kPage), "");
    session.CookieStore().TakeSetCookies("https://www.baidu.com/",
                                         {"BAIDUID=mine; Max-Age=60; Domain=baidu.com"});
    session.SaveCookiesIfChanged();
    session.VerificationMet();
    // The link itself survives, and its target keeps its bytes.
    EXPECT_TRUE(fs::is_symlink(File()));
    EXPECT_EQ(testsupport::FileBytes(outside), kept);
}

TEST_F(KeptCookiesTest, TheUsersOwnLinkIsFollowedToItsTarget) {
    const fs::path elsewhere = folder_ / "elsewhere";
    fs::create_directory(elsewhere);
    // The link is the user's own and points to a file that does not exist yet. Saving creates the
    // file at the target and keeps the link, and the next session reads through the link.
    fs::create_symlink(elsewhere / "cookies.txt", File());
    VisitWithKeptCookies();
    EXPECT_TRUE(fs::is_symlink(File()));
    EXPECT_NE(testsupport::FileBytes(elsewhere / "cookies.txt").find("BAIDUID"), std::string::npos);
    ServiceSession next;
    next.KeepCookiesIn(folder_);
    EXPECT_FALSE(next.HomeVisitDue());
}

}  // namespace
}  // namespace search
