// Header names under a Turkish locale. There the C library's case mapping keeps "I" from becoming
// "i" (its lower case is the dotless ı), and the window's toolkit adopts the user's locale at start-up;
// the engine must still follow a "LOCATION:" redirect and hand its value back. The locale is built
// with localedef into the test's temporary folder; where that cannot be done the tests are skipped
// with the reason.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cwctype>
#include <filesystem>
#include <optional>
#include <string>

#include "search/resolve_link.h"
#include "tests/support/loopback_server.h"
#include "tests/support/peer_process.h"
#include "text/ascii_case.h"
#include "web/web_request.h"

namespace {

using testsupport::LoopbackServer;
using testsupport::RecordedRequest;
using testsupport::Reply;

constexpr const char* kTurkish = "tr_TR.UTF-8";

// The locale's files in `folder`; empty when that worked, else why not.
std::string BuildTurkishLocale(const testsupport::TempFolder& folder) {
    if (folder.Path().empty()) {
        return "no temporary folder";
    }
    std::optional<std::string> localedef = testsupport::FindProgram("localedef");
    if (!localedef) {
        return "localedef is not installed";
    }
    testsupport::PeerProcess build;
    const std::filesystem::path log = folder.Path() / "localedef.log";
    if (!build.Start({*localedef, "-i", "tr_TR", "-f", "UTF-8", (folder.Path() / kTurkish).string()}, log)) {
        return "localedef could not be started";
    }
    if (build.WaitForExit() != 0) {
        return "localedef could not build " + std::string(kTurkish) +
               " (are the locale sources of the Debian package 'locales' installed?): " +
               folder.Read("localedef.log");
    }
    return {};
}

// Sets the Turkish locale for the whole program with setlocale, as the window's toolkit sets the
// user's, and puts the former locale back afterwards. (std::locale is left alone: nothing here reads
// it, and glibc's newlocale leaks its search path when LOCPATH is set.)
class TurkishLocale : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string failure = BuildTurkishLocale(folder_);
        if (!failure.empty()) {
            GTEST_SKIP() << "Turkish locale unavailable: " << failure;
        }
        formerLocale_ = std::setlocale(LC_ALL, nullptr);
        if (const char* path = std::getenv("LOCPATH")) {
            formerLocalePath_ = path;
        }
        ::setenv("LOCPATH", folder_.Path().c_str(), 1);
        if (std::setlocale(LC_ALL, kTurkish) == nullptr) {
            GTEST_SKIP() << "Turkish locale unavailable: the C library does not accept the built locale";
        }
        localeSet_ = true;
        // The rule that broke the C library's ASCII case folding is in force.
        ASSERT_EQ(std::towlower(L'I'), L'\u0131');
    }

    void TearDown() override {
        if (!localeSet_) {
            return;
        }
        std::setlocale(LC_ALL, formerLocale_.c_str());
        if (formerLocalePath_) {
            ::setenv("LOCPATH", formerLocalePath_->c_str(), 1);
        } else {
            ::unsetenv("LOCPATH");
        }
    }

private:
    testsupport::TempFolder folder_{"turkish-locale"};
    std::string formerLocale_;
    std::optional<std::string> formerLocalePath_;
    bool localeSet_ = false;
};

Reply Redirect(std::string location) {
    Reply reply;
    reply.Status = 302;
    reply.Reason = "Found";
    reply.Headers = {{"LOCATION", std::move(location)}};
    return reply;
}

Reply Arrived(const RecordedRequest& request) {
    if (request.Target == "/start") {
        return Redirect("/arrived");
    }
    Reply reply;
    reply.Body = "arrived";
    return reply;
}

TEST_F(TurkishLocale, TheToolkitFoldsEveryAsciiLetter) {
    EXPECT_EQ(text::FoldAscii('I'), 'i');
    EXPECT_EQ(text::UpperAscii('i'), 'I');
    EXPECT_EQ(text::FoldAscii("LOCATION: TITLE"), "location: title");
    EXPECT_TRUE(text::EqualsIgnoringCase("LOCATION", "Location"));
    EXPECT_TRUE(text::StartsWithIgnoringCase("LOCATION: /x", "Location: "));
    EXPECT_TRUE(text::ContainsIgnoringCase("<TITLE>x</TITLE>", "</title>"));
}

TEST_F(TurkishLocale, TheEngineFollowsALocationHeaderInCapitals) {
    LoopbackServer server(Arrived);
    web::WebRequestOutputs out;
    EXPECT_EQ(web::WebRequest(server.BaseUrl() + "/start", {}, &out), "arrived");
    EXPECT_EQ(out.StatusText, "200 OK");
    ASSERT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(server.Requests().back().Target, "/arrived");
}

TEST_F(TurkishLocale, TheEngineReportsALocationHeaderInCapitals) {
    LoopbackServer server(Arrived);
    web::WebRequestOptions options;
    options.NoRedirect = true;
    web::WebRequestOutputs out;
    web::WebRequest(server.BaseUrl() + "/start", options, &out);
    EXPECT_EQ(out.StatusText, "302 Found");
    EXPECT_EQ(out.RedirectLocation, "/arrived");
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(TurkishLocale, TheLinkResolverReturnsALocationHeaderInCapitals) {
    LoopbackServer server([](const RecordedRequest&) { return Redirect("http://target.example/1"); });
    search::ServiceSession session;
    EXPECT_EQ(ResolveLink(server.BaseUrl() + "/link?url=1", session), "http://target.example/1");
    EXPECT_EQ(server.Requests().size(), 1u);
}

}  // namespace
