// The service's cookies kept from one start of the program to the next, seen on the wire of the
// loopback service: the next start sends them at once without a home visit, and a robot check
// drops them, so the page after it starts with a fresh visit.
#include <gtest/gtest.h>

#include <filesystem>

#include "search/harvest_page.h"
#include "search/kept_cookies.h"
#include "search/search_run.h"
#include "search/service_session.h"
#include "tests/support/fake_search_service.h"
#include "tests/support/fake_window.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scratch_folder.h"

namespace search {
namespace {

using testsupport::FakeSearchService;

class CookiesAcrossStartsTest : public ::testing::Test {
protected:
    void SetUp() override { RunResultCount = 0; }

    // One page as a fresh start of the program would ask for it, its session reading the folder.
    PageOutcome StartAndHarvest(int page) {
        ServiceSession session;
        session.KeepCookiesIn(folder_);
        testsupport::FakeWindow window;
        return HarvestPage(window, session, page, "kw", {}, "");
    }

    std::vector<std::string> PageTargets() const {
        std::vector<std::string> targets;
        for (const auto& request : service_.Requests()) {
            if (!request.Target.starts_with("/link")) {
                targets.push_back(request.Target);
            }
        }
        return targets;
    }

    // The Cookie header sent with the request for `target`, the last one if there are several.
    std::string CookieSentFor(std::string_view target) const {
        std::string cookie;
        for (const auto& request : service_.Requests()) {
            if (request.Target == target) {
                cookie = request.Header("Cookie");
            }
        }
        return cookie;
    }

    const testsupport::ScratchFolder scratch_{"cookies-across-starts"};
    const std::filesystem::path folder_ = scratch_.Path();
    FakeSearchService service_;
};

TEST_F(CookiesAcrossStartsTest, TheNextStartSendsTheKeptCookiesWithoutAHomeVisit) {
    ASSERT_EQ(StartAndHarvest(1), PageOutcome::Harvested);
    const std::string firstCookies = CookieSentFor("/s?wd=kw&pn=0");
    ASSERT_NE(firstCookies.find("BAIDUID="), std::string::npos) << firstCookies;
    const std::string file = testsupport::FileBytes(folder_ / kCookieFileName);
    EXPECT_NE(file.find("\tBAIDUID\t0C5D4F1A8E2B7C3D9F6A1B2C3D4E5F60:FG=1\n"), std::string::npos) << file;

    ASSERT_EQ(StartAndHarvest(2), PageOutcome::Harvested);
    EXPECT_EQ(PageTargets(), (std::vector<std::string>{"/", "/s?wd=kw&pn=0", "/s?wd=kw&pn=10"}));
    // The page's own cookie (BDSVRTM) was a session cookie: it lived as long as the first start.
    EXPECT_EQ(CookieSentFor("/s?wd=kw&pn=10"), FakeSearchService::HomeCookies());
}

TEST_F(CookiesAcrossStartsTest, ARobotCheckDropsTheKeptCookiesAndTheNextPageVisitsTheHomePageAgain) {
    ASSERT_EQ(StartAndHarvest(1), PageOutcome::Harvested);
    ASSERT_TRUE(std::filesystem::exists(folder_ / kCookieFileName));
    service_.SetPageKind(2, FakeSearchService::PageKind::VerificationTitle);
    ServiceSession session;
    session.KeepCookiesIn(folder_);
    testsupport::FakeWindow window;
    ASSERT_EQ(HarvestPage(window, session, 2, "kw", {}, ""), PageOutcome::VerificationAsked);
    EXPECT_FALSE(std::filesystem::exists(folder_ / kCookieFileName));
    EXPECT_EQ(HarvestPage(window, session, 3, "kw", {}, ""), PageOutcome::Harvested);
    EXPECT_EQ(PageTargets(),
              (std::vector<std::string>{"/", "/s?wd=kw&pn=0", "/s?wd=kw&pn=10", "/", "/s?wd=kw&pn=20"}));
    EXPECT_EQ(CookieSentFor("/"), "");
}

}  // namespace
}  // namespace search
