// Which link texts reach the default browser: absolute http and https addresses with a host, and
// nothing else a web page might put into a link cell.
#include <gtest/gtest.h>

#include <QStringList>

#include "ui/link_opening.h"

namespace ui {
namespace {

struct LinkCase {
    const char* Link;
    bool Opened;
};

// Accepted texts vary letter case, port, user part, a non-ASCII host and a blank in the path;
// refused ones are other schemes, bare paths, a missing scheme or host, a blank in the host, and
// text that only holds an http address after its start.
const LinkCase kLinks[] = {
    {"http://example.com/a?b=1&c=%20", true},
    {"https://example.com", true},
    {"HTTPS://Example.COM/Path", true},
    {"http://127.0.0.1:8080/", true},
    {"http://user@example.com/", true},
    {"http://例子.测试/路径?词=值", true},
    {"http://example.com/a b", true},
    {"file:///etc/passwd", false},
    {"file://localhost/etc/passwd", false},
    {"javascript:alert(1)", false},
    {"JavaScript:alert(document.cookie)", false},
    {"data:text/html,<script>alert(1)</script>", false},
    {"/usr/bin/xterm", false},
    {"../../etc/passwd", false},
    {"C:\\Windows\\system32\\calc.exe", false},
    {"www.example.com/page", false},
    {"//example.com/page", false},
    {"steam://run/10", false},
    {"mailto:someone@example.com", false},
    {"ftp://example.com/file", false},
    {"http:", false},
    {"http://", false},
    {"http:///etc/passwd", false},
    {"http:example.com", false},
    {"https://exa mple.com/", false},
    {"-dhttp://example.com", false},
};

TEST(LinkOpening, OnlyAbsoluteHttpAndHttpsAddressesWithAHostAreWebAddresses) {
    for (const LinkCase& link : kLinks) {
        SCOPED_TRACE(link.Link);
        const std::optional<QUrl> address = WebAddress(QString::fromUtf8(link.Link));
        EXPECT_EQ(address.has_value(), link.Opened);
        if (address) {
            EXPECT_TRUE(address->scheme() == "http" || address->scheme() == "https");
            EXPECT_FALSE(address->host().isEmpty());
        }
    }
}

// A desktop that only records, as strings, the addresses it is asked to open; every other service
// refuses or returns nothing.
struct Recorder : DesktopServices {
    QStringList Opened;
    void OpenAddress(const QUrl& address) override { Opened.append(address.toString()); }
    bool PutOnClipboard(const QString&) override { return false; }
    bool AskYesNo(const QString&, const QString&) override { return false; }
    std::optional<QString> AskSaveFileName(const QString&) override { return std::nullopt; }
};

TEST(LinkOpening, WebAddressesOpenInOrderEmptyLinksArePassedOverOthersCounted) {
    Recorder desktop;
    const QStringList links = {"http://a.example/1", "", "file:///bin/sh", "https://b.example/2", "", "x:y"};
    EXPECT_EQ(OpenWebLinks(links, desktop), 2);
    EXPECT_EQ(desktop.Opened, (QStringList{"http://a.example/1", "https://b.example/2"}));
    EXPECT_EQ(OpenWebLinks({}, desktop), 0);
    EXPECT_EQ(OpenWebLinks({"", ""}, desktop), 0);
    // Empty lists and empty texts open nothing more.
    EXPECT_EQ(desktop.Opened.size(), 2);
}

TEST(LinkOpening, TheStatusTextCountsTheLinksNotOpened) {
    EXPECT_EQ(LinksNotOpenedText(3), QStringLiteral("有3条链接不是http或https网址，未打开"));
}

}  // namespace
}  // namespace ui
