// The press of the search button end to end against the loopback search service: the input check,
// the save and the clearing, the query and filter on the wire, manual pages, the automatic run's
// caption-driven states with presses made during a run, the run's endings, and presses made while a
// request waits for a slow answer.
#include "search/search_run.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <utility>

#include "tests/support/fake_search_service.h"
#include "tests/support/fake_window.h"
#include "tests/support/loopback_server.h"
#include "tests/support/program_text.h"

namespace search {
namespace fs = std::filesystem;
using testsupport::FakeSearchService;
using testsupport::FakeWindow;
using testsupport::Gb;

namespace {

class SearchRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        RunResultCount = 0;
        AutoRunActive = false;
        folder_ =
            fs::temp_directory_path() / ("search-run-test-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        window_.SetText(Control::编辑框1, "kw");
    }
    void TearDown() override { fs::remove_all(folder_); }

    void Press() { SearchRun(window_, folder_, session_); }
    void ManualPage(const std::string& page) {
        window_.Choose(Control::单选框EX4);
        window_.SetText(Control::编辑框2, page);
    }
    void AutomaticPages(const std::string& first, const std::string& last) {
        window_.Choose(Control::单选框EX5);
        window_.SetText(Control::编辑框5, first);
        window_.SetText(Control::编辑框6, last);
    }
    // An automatic run that should end by itself: should it go on instead, the window is closed once
    // more than `mostPages` pages were asked for, so the test fails at once rather than at ctest's
    // time limit. `action` runs first at each event-processing point.
    void EndRunAfter(std::size_t mostPages, std::function<void(int)> action = {}) {
        window_.OnEachProcessEvents([this, mostPages, action](int call) {
            if (action) {
                action(call);
            }
            if (!window_.WindowClosed() && service_.PagesAsked().size() > mostPages) {
                ADD_FAILURE() << "the run went on past page " << service_.PagesAsked()[mostPages - 1];
                window_.Close();
            }
        });
    }
    void WritePauseSetting(const std::string& value) const {
        std::ofstream(folder_ / "config.ini", std::ios::binary) << "[system]\r\npause=" << value << "\r\n";
    }
    // The status texts written after each page, without the progress texts before a page and
    // during a pause.
    std::vector<std::string> PageTexts() const {
        std::vector<std::string> texts;
        for (const std::string& text : window_.StatusTexts()) {
            if (!text.starts_with(Gb("正在获取")) && !text.starts_with(Gb("等待"))) {
                texts.push_back(text);
            }
        }
        return texts;
    }
    // Every status text with the fake clock's time when it was written, in UTF-8.
    std::vector<std::pair<int, std::string>> TimedStatusTexts() const {
        std::vector<std::pair<int, std::string>> texts;
        int clock = 0;
        for (const std::string& call : window_.Log()) {
            if (call.starts_with("WaitProcessingEvents(")) {
                clock += std::stoi(call.substr(21));
            } else if (call.starts_with("SetStatusText(")) {
                texts.emplace_back(clock, testsupport::Utf8(call.substr(14, call.size() - 15)));
            }
        }
        return texts;
    }
    // The arguments of every logged call to `name`, in order.
    std::vector<std::string> ArgumentsOfCalls(const std::string& name) const {
        std::vector<std::string> arguments;
        for (const std::string& call : window_.Log()) {
            if (call.starts_with(name + "(")) {
                arguments.push_back(call.substr(name.size() + 1, call.size() - name.size() - 2));
            }
        }
        return arguments;
    }
    std::vector<std::string> PagesStarted() const { return ArgumentsOfCalls("PageStarting"); }
    std::vector<std::string> Captions() const { return ArgumentsOfCalls("SetCaption"); }

    FakeSearchService service_;
    FakeWindow window_;
    search::ServiceSession session_;
    fs::path folder_;
};

TEST_F(SearchRunTest, ACustomSourceWithoutASiteOnlyShowsTheMessage) {
    window_.Choose(Control::单选框EX7);
    window_.AppendRow("1");
    RunResultCount = 42;
    Press();
    EXPECT_EQ(window_.StatusTexts(), std::vector<std::string>{Gb("请输入自定义网址！！！！！！")});
    EXPECT_EQ(window_.RowCount(), 1);  // 搜索清空 is ticked, and still nothing is cleared
    EXPECT_EQ(RunResultCount, 42);
    EXPECT_EQ(window_.Caption(), "SO");
    EXPECT_FALSE(fs::exists(folder_ / "config.ini"));
    EXPECT_TRUE(service_.Requests().empty());
}

TEST_F(SearchRunTest, APressSavesTheSettingsAndClearsTheListWhenAsked) {
    ManualPage("1");
    window_.AppendRow("1");
    Press();
    EXPECT_TRUE(fs::exists(folder_ / "config.ini"));
    EXPECT_EQ(window_.RowCount(), 10);
    EXPECT_EQ(window_.Cell(0, ResultColumn::Number), "1");

    window_.SetSelected(Control::选择框1, false);
    Press();
    EXPECT_EQ(window_.RowCount(), 20);
    EXPECT_EQ(window_.Cell(19, ResultColumn::Number), "20");
    EXPECT_EQ(window_.StatusText(), Gb("本次获取到10个结果，以上共计20个结果!"));
}

TEST_F(SearchRunTest, EverySourceSendsItsQuery) {
    struct Case {
        Control source;
        std::string wd;
    } cases[] = {
        {Control::单选框EX1, "C# & AT&T site:tieba.baidu.com"},
        {Control::单选框EX2, "C# & AT&T site:weibo.com"},
        {Control::单选框EX6, "C# & AT&T site:bilibili.com"},
        {Control::单选框EX8, "C# & AT&T site:steamcommunity.com"},
        {Control::单选框EX7, "C# & AT&T site:example.org"},
        {Control::单选框EX3, "C# & AT&T"},
    };
    ManualPage("1");
    window_.SetText(Control::编辑框1, "C# & AT&T");
    window_.SetText(Control::编辑框4, "example.org");
    for (const auto& c : cases) {
        window_.Choose(c.source);
        Press();
    }
    auto searches = service_.Searches();
    ASSERT_EQ(searches.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(searches[i].Wd, cases[i].wd);
    }
}

TEST_F(SearchRunTest, AManualPageAsksForItsOffset) {
    struct Case {
        std::string page;
        std::string pn;
    } cases[] = {{"1", "0"}, {"3", "20"}, {"0", "-10"}, {"abc", "-10"}, {Gb("３"), "20"}};
    for (const auto& c : cases) {
        ManualPage(c.page);
        Press();
    }
    auto searches = service_.Searches();
    ASSERT_EQ(searches.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(searches[i].Pn, cases[i].pn) << i;
        EXPECT_FALSE(searches[i].Gpc.has_value());  // 不限制
    }
    EXPECT_EQ(window_.Caption(), "SO");
    EXPECT_TRUE(Captions().empty());
}

TEST_F(SearchRunTest, ARelativeTimeWindowEndsNow) {
    ManualPage("1");
    window_.Choose(Control::单选框2);
    Press();
    auto searches = service_.Searches();
    ASSERT_EQ(searches.size(), 1u);
    ASSERT_TRUE(searches[0].Gpc.has_value());
    long long from = 0;
    long long to = 0;
    ASSERT_EQ(std::sscanf(searches[0].Gpc->c_str(), "stf=%lld,%lld|stftype=1", &from, &to), 2)
        << *searches[0].Gpc;
    EXPECT_EQ(to - from, 604800);
    EXPECT_EQ(*searches[0].Gpc, "stf=" + std::to_string(from) + "," + std::to_string(to) + "|stftype=1");
}

TEST_F(SearchRunTest, ACustomRangeSendsBothDates) {
    ManualPage("1");
    window_.Choose(Control::单选框5);
    window_.SetDateValue(Control::日期框_起始, {2019, 10, 1, 15, 6, 40});
    window_.SetDateValue(Control::日期框_截止, {2019, 10, 2, 15, 6, 40});
    Press();
    auto searches = service_.Searches();
    ASSERT_EQ(searches.size(), 1u);
    EXPECT_EQ(searches[0].Gpc, "stf=1569913600,1570000000|stftype=2");
}

TEST_F(SearchRunTest, AnAutomaticRunFromThreeToThreeHarvestsPageThreeOnly) {
    AutomaticPages("3", "3");
    EndRunAfter(1);
    Press();
    EXPECT_EQ(service_.PagesAsked(), std::vector<int>{3});
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Stop", "SO"}));
    EXPECT_FALSE(AutoRunActive);
    EXPECT_EQ(window_.RowCount(), 10);
    EXPECT_EQ(window_.Cell(0, ResultColumn::Title), Gb("结果 3-1"));
}

TEST_F(SearchRunTest, TheEndPageIsReadAfterEveryPage) {
    AutomaticPages("1", "9");
    window_.OnEachProcessEvents([this](int) {
        if (window_.RowCount() == 5) {
            window_.SetText(Control::编辑框6, "2");
        }
    });
    Press();
    EXPECT_EQ(service_.PagesAsked(), (std::vector<int>{1, 2}));
    EXPECT_EQ(window_.Caption(), "SO");
}

TEST_F(SearchRunTest, ARunFromFiveToThreeGoesOnUntilAPressStopsIt) {
    AutomaticPages("5", "3");
    window_.SetSelected(Control::选择框1, false);
    bool pressed = false;
    EndRunAfter(3, [&](int) {
        // Halfway through page 7: the press stops the run, and the page is still completed.
        if (!pressed && window_.RowCount() == 25) {
            pressed = true;
            Press();
            EXPECT_EQ(window_.Caption(), "SO");
            EXPECT_FALSE(AutoRunActive);
        }
    });
    Press();
    EXPECT_EQ(service_.PagesAsked(), (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(window_.RowCount(), 30);
    EXPECT_EQ(window_.Cell(29, ResultColumn::Title), Gb("结果 7-10"));
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Stop", "SO"}));
    EXPECT_FALSE(AutoRunActive);
}

// A stop press only stops: with 搜索清空 ticked, the rows of the run stay, the count goes on, and
// the settings are not saved again; the page in progress is completed and the bar says the run
// was stopped.
TEST_F(SearchRunTest, AStopPressKeepsTheRowsTheCountAndTheSettingsFile) {
    AutomaticPages("1", "5");
    bool pressed = false;
    window_.OnEachProcessEvents([&](int) {
        if (!pressed && window_.RowCount() == 14) {
            pressed = true;
            fs::remove(folder_ / "config.ini");
            Press();
            EXPECT_EQ(window_.Caption(), "SO");
            EXPECT_FALSE(AutoRunActive);
        }
    });
    Press();
    EXPECT_TRUE(pressed);
    EXPECT_EQ(service_.PagesAsked(), (std::vector<int>{1, 2}));
    ASSERT_EQ(window_.RowCount(), 20);
    EXPECT_EQ(window_.Cell(0, ResultColumn::Title), Gb("结果 1-1"));
    EXPECT_EQ(window_.Cell(19, ResultColumn::Number), "20");
    EXPECT_EQ(RunResultCount, 20);
    EXPECT_EQ(window_.StatusText(), Gb("本次获取到20个结果，以上共计20个结果!  已停止获取"));
    EXPECT_FALSE(fs::exists(folder_ / "config.ini")) << "the stop press saved the settings";
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Stop", "SO"}));
}

// Impatient presses while a manual page is in progress fetch nothing and list nothing twice,
// whatever mode they are made in; presses after the page work as before.
TEST_F(SearchRunTest, PressesDuringAManualPageAreIgnored) {
    struct Case {
        const char* name;
        std::function<void(FakeWindow&)> press;
    } cases[] = {
        {"the same page", [](FakeWindow&) {}},
        {"another page", [](FakeWindow& window) { window.SetText(Control::编辑框2, "4"); }},
        {"an automatic run",
         [](FakeWindow& window) {
             window.Choose(Control::单选框EX5);
             window.SetText(Control::编辑框5, "5");
             window.SetText(Control::编辑框6, "6");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSearchService service;
        FakeWindow window;
        window.SetText(Control::编辑框1, "kw");
        window.Choose(Control::单选框EX4);
        window.SetText(Control::编辑框2, "1");
        int presses = 0;
        window.OnEachProcessEvents([&](int) {
            EXPECT_TRUE(window.ManualPageInProgress());
            if (presses < 3 && window.RowCount() == 2 * presses + 1) {
                ++presses;
                c.press(window);
                SearchRun(window, folder_, session_);
            }
        });
        SearchRun(window, folder_, session_);
        EXPECT_EQ(presses, 3);
        EXPECT_EQ(service.PagesAsked(), std::vector<int>{1});
        EXPECT_EQ(window.RowCount(), 10);
        EXPECT_EQ(window.StatusText(), Gb("本次获取到10个结果，以上共计10个结果!"));
        EXPECT_EQ(window.Caption(), "SO");
        EXPECT_FALSE(window.ManualPageInProgress());

        window.OnEachProcessEvents({});
        window.Choose(Control::单选框EX4);
        window.SetText(Control::编辑框2, "2");
        SearchRun(window, folder_, session_);
        EXPECT_EQ(service.PagesAsked(), (std::vector<int>{1, 2}));
    }
}

TEST_F(SearchRunTest, APressWhileAPageFinishesStartsANestedRunAndTheOlderOneThenStops) {
    AutomaticPages("1", "3");
    window_.SetSelected(Control::选择框1, false);
    int presses = 0;
    window_.OnEachProcessEvents([&](int) {
        if (presses == 0 && window_.RowCount() == 2) {
            ++presses;
            Press();  // stops the run: page 1 finishes
            EXPECT_EQ(window_.Caption(), "SO");
        } else if (presses == 1 && window_.RowCount() == 3) {
            ++presses;
            window_.SetText(Control::编辑框5, "8");
            window_.SetText(Control::编辑框6, "9");
            Press();  // a new run, nested, from 8 to 9
            EXPECT_EQ(window_.Caption(), "SO");
            EXPECT_FALSE(AutoRunActive);
        }
    });
    Press();
    EXPECT_EQ(service_.PagesAsked(), (std::vector<int>{1, 8, 9}));
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Stop", "SO", "Stop", "SO"}));
    ASSERT_EQ(window_.RowCount(), 30);
    EXPECT_EQ(window_.Cell(3, ResultColumn::Title), Gb("结果 8-1"));
    EXPECT_EQ(window_.Cell(29, ResultColumn::Title), Gb("结果 1-10"));
    EXPECT_FALSE(AutoRunActive);
}

TEST_F(SearchRunTest, AManualPressDuringARunHarvestsItsPageAndTheRunGoesOn) {
    AutomaticPages("1", "2");
    window_.SetSelected(Control::选择框1, false);
    bool pressed = false;
    window_.OnEachProcessEvents([&](int) {
        if (!pressed && window_.RowCount() == 1) {
            pressed = true;
            ManualPage("7");
            Press();
            window_.Choose(Control::单选框EX5);
        }
    });
    Press();
    EXPECT_EQ(service_.PagesAsked(), (std::vector<int>{1, 7, 2}));
    EXPECT_EQ(window_.RowCount(), 30);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Stop", "SO"}));
}

TEST_F(SearchRunTest, AFailedPageIsReportedAndTheRunGoesOn) {
    AutomaticPages("1", "3");
    service_.SetPageKind(2, FakeSearchService::PageKind::Failure);
    Press();
    EXPECT_EQ(service_.PagesAsked(), (std::vector<int>{1, 2, 3}));
    const auto texts = PageTexts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_TRUE(texts[1].starts_with(Gb("第2页获取失败"))) << testsupport::Utf8(texts[1]);
    EXPECT_EQ(texts[2], Gb("本次获取到20个结果，以上共计20个结果!"));
}

TEST_F(SearchRunTest, AVerificationPageEndsTheAutomaticRunAndKeepsTheRows) {
    AutomaticPages("1", "5");
    service_.SetPageKind(2, FakeSearchService::PageKind::VerificationRedirect);
    Press();
    EXPECT_EQ(service_.PagesAsked(), (std::vector<int>{1, 2}));
    EXPECT_EQ(window_.RowCount(), 10);
    EXPECT_EQ(window_.StatusText(), Gb("第2页被百度要求安全验证，已停止获取，请稍后再试，以上共计10个结果!"));
    EXPECT_EQ(window_.Caption(), "SO");
    EXPECT_FALSE(AutoRunActive);
}

TEST_F(SearchRunTest, ClosingTheWindowStopsTheRunAtItsNextEventPoint) {
    AutomaticPages("1", "5");
    window_.OnEachProcessEvents([&](int) {
        if (window_.RowCount() == 3) {
            window_.Close();
        }
    });
    Press();
    EXPECT_EQ(service_.PagesAsked(), std::vector<int>{1});
    EXPECT_EQ(window_.RowCount(), 3);
    EXPECT_EQ(service_.LinkRequestCount(), 3);
}

// The run pauses between its pages, never before the first or after the last, in slices short
// enough for a press or a close to end it at once.
TEST_F(SearchRunTest, AnAutomaticRunPausesBetweenItsPages) {
    struct Case {
        std::optional<std::string> setting;
        int shortest;
        int longest;
    } cases[] = {
        {std::nullopt, 1000, 3000}, {"1-3", 1000, 3000},        {"0.25", 250, 250},
        {"0.05-0.15", 50, 150},     {"unreadable", 1000, 3000}, {"0", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting.value_or("(no key)"));
        FakeSearchService service;
        fs::remove(folder_ / "config.ini");
        if (c.setting) {
            WritePauseSetting(*c.setting);
        }
        FakeWindow window;
        window.SetText(Control::编辑框1, "kw");
        window.Choose(Control::单选框EX5);
        window.SetText(Control::编辑框5, "1");
        window.SetText(Control::编辑框6, "4");
        std::map<std::size_t, int> waited;
        int before = 0;
        window.OnEachWait([&](int now) {
            waited[service.PagesAsked().size()] += now - before;
            before = now;
        });
        SearchRun(window, folder_, session_);
        EXPECT_EQ(service.PagesAsked(), (std::vector<int>{1, 2, 3, 4}));
        for (int wait : window.Waits()) {
            EXPECT_GT(wait, 0);
            EXPECT_LE(wait, 100);
        }
        if (c.longest == 0) {
            EXPECT_TRUE(waited.empty());
            continue;
        }
        EXPECT_EQ(waited.size(), 3u);  // after pages 1, 2 and 3
        for (std::size_t pages = 1; pages <= 3; ++pages) {
            EXPECT_GE(waited[pages], c.shortest) << pages;
            EXPECT_LE(waited[pages], c.longest) << pages;
        }
    }
}

TEST_F(SearchRunTest, AManualPageDoesNotPause) {
    ManualPage("2");
    Press();
    Press();
    EXPECT_EQ(service_.PagesAsked(), (std::vector<int>{2, 2}));
    EXPECT_TRUE(window_.Waits().empty());
}

TEST_F(SearchRunTest, AStopPressOrAClosedWindowEndsThePauseAtOnce) {
    for (bool close : {false, true}) {
        SCOPED_TRACE(close ? "close" : "stop");
        FakeSearchService service;
        FakeWindow window;
        window.SetText(Control::编辑框1, "kw");
        window.SetText(Control::编辑框5, "1");
        window.SetText(Control::编辑框6, "5");
        window.OnEachWait([&](int) {
            if (close) {
                window.Close();
            } else if (window.Caption() == "Stop") {
                SearchRun(window, folder_, session_);  // the press, handled during the wait
            }
        });
        SearchRun(window, folder_, session_);
        EXPECT_EQ(service.PagesAsked(), std::vector<int>{1});
        EXPECT_EQ(window.Waits().size(), 1u);
        for (const std::string& text : window.StatusTexts()) {
            EXPECT_FALSE(text.starts_with(Gb("正在获取第2页"))) << testsupport::Utf8(text);
        }
        if (!close) {
            EXPECT_EQ(window.Caption(), "SO");
            EXPECT_FALSE(AutoRunActive);
        }
    }
}

// Before each page the status bar names it and its place in the run; during the pause it counts
// the seconds down to the next page, each number shown when its second begins; after each page the
// page's own text stands as before.
TEST_F(SearchRunTest, AnAutomaticRunShowsEachPageAndCountsThePauseDown) {
    WritePauseSetting("2.45");
    AutomaticPages("4", "6");
    Press();
    using Timed = std::pair<int, std::string>;
    EXPECT_EQ(TimedStatusTexts(), (std::vector<Timed>{
                                      {0, "正在获取第4页（第1页/共3页）…"},
                                      {0, "本次获取到10个结果，以上共计10个结果!"},
                                      {0, "等待3秒后获取第5页…"},
                                      {450, "等待2秒后获取第5页…"},
                                      {1450, "等待1秒后获取第5页…"},
                                      {2450, "正在获取第5页（第2页/共3页）…"},
                                      {2450, "本次获取到20个结果，以上共计20个结果!"},
                                      {2450, "等待3秒后获取第6页…"},
                                      {2900, "等待2秒后获取第6页…"},
                                      {3900, "等待1秒后获取第6页…"},
                                      {4900, "正在获取第6页（第3页/共3页）…"},
                                      {4900, "本次获取到30个结果，以上共计30个结果!"},
                                  }));
    EXPECT_EQ(PagesStarted(), (std::vector<std::string>{"4", "5", "6"}));
}

// A failed page's text would be gone with the countdown's first second: it stays after the count,
// so the user sees why the page gave no rows.
TEST_F(SearchRunTest, TheCountdownAfterAFailedPageKeepsTheFailureInSight) {
    WritePauseSetting("1");
    AutomaticPages("1", "2");
    service_.SetPageKind(1, FakeSearchService::PageKind::Failure);
    Press();
    std::vector<std::string> countdowns;
    std::string failure;
    for (const auto& [time, text] : TimedStatusTexts()) {
        if (text.starts_with("第1页获取失败")) {
            failure = text;
        } else if (text.starts_with("等待")) {
            countdowns.push_back(text);
        }
    }
    ASSERT_FALSE(failure.empty());
    EXPECT_EQ(countdowns, std::vector<std::string>{"等待1秒后获取第2页…  " + failure});
    EXPECT_EQ(window_.StatusText(), Gb("本次获取到10个结果，以上共计10个结果!"));
}

// The run's length follows the end page, which is read again before every page; an end below the
// page about to be fetched never ends the run, so the text gives no length then.
TEST_F(SearchRunTest, TheRunsLengthFollowsTheEndPage) {
    WritePauseSetting("0");
    AutomaticPages("2", "9");
    EndRunAfter(4, [this](int) {
        if (service_.PagesAsked().size() == 1) {
            window_.SetText(Control::编辑框6, "5");
        } else if (service_.PagesAsked().size() == 3) {
            window_.SetText(Control::编辑框6, "3");  // passed already
        } else if (service_.PagesAsked().size() == 4 && window_.Caption() == "Stop") {
            Press();
        }
    });
    Press();
    const std::vector<std::string> expected = {
        "正在获取第2页（第1页/共8页）…",
        "正在获取第3页（第2页/共4页）…",
        "正在获取第4页（第3页/共4页）…",
        "正在获取第5页（第4页）…",
    };
    std::vector<std::string> progress;
    for (const auto& [clock, text] : TimedStatusTexts()) {
        if (text.starts_with("正在获取")) {
            progress.push_back(text);
        }
    }
    EXPECT_EQ(progress, expected);
}

TEST_F(SearchRunTest, ARunWhoseEndIsBelowItsStartShowsNoLength) {
    WritePauseSetting("0");
    AutomaticPages("5", "3");
    EndRunAfter(2, [this](int) {
        if (service_.PagesAsked().size() == 2 && window_.Caption() == "Stop") {
            Press();
        }
    });
    Press();
    const std::vector<std::string> texts = window_.StatusTexts();
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[0], Gb("正在获取第5页（第1页）…"));
    EXPECT_EQ(texts[2], Gb("正在获取第6页（第2页）…"));
}

// A manual search is no run: it names its page alone.
TEST_F(SearchRunTest, AManualPageNamesItsPageBeforeTheRequest) {
    ManualPage("3");
    Press();
    EXPECT_EQ(window_.StatusTexts(),
              (std::vector<std::string>{Gb("正在获取第3页…"), Gb("本次获取到10个结果，以上共计10个结果!")}));
    EXPECT_EQ(PagesStarted(), std::vector<std::string>{"3"});
    // The notice comes before the page's first request and its first row.
    const auto& log = window_.Log();
    const auto notice = std::find(log.begin(), log.end(), "PageStarting(3)");
    const auto firstRow = std::find_if(log.begin(), log.end(),
                                       [](const std::string& call) { return call.starts_with("AppendRow"); });
    EXPECT_LT(notice, firstRow);
}

// A "Stop" during the pause puts the page's text back, with the stop after it, instead of a
// countdown that would never end; a text that a press wrote meanwhile stays.
TEST_F(SearchRunTest, AStopDuringThePauseShowsThePagesTextAgain) {
    for (bool otherText : {false, true}) {
        SCOPED_TRACE(otherText ? "a text written meanwhile" : "the countdown alone");
        WritePauseSetting("3");
        FakeSearchService service;
        FakeWindow window;
        window.SetText(Control::编辑框1, "kw");
        window.SetText(Control::编辑框5, "1");
        window.SetText(Control::编辑框6, "5");
        service.SetPageKind(1, FakeSearchService::PageKind::Failure);
        window.OnEachWait([&](int clock) {
            if (clock == 1500 && window.Caption() == "Stop") {
                SearchRun(window, folder_, session_);  // the press, handled during the wait
                if (otherText) {
                    window.SetStatusText("tip");
                }
            }
        });
        SearchRun(window, folder_, session_);
        EXPECT_EQ(service.PagesAsked(), std::vector<int>{1});
        const std::vector<std::string>& texts = window.StatusTexts();
        ASSERT_GE(texts.size(), 2u);
        EXPECT_TRUE(texts[1].starts_with(Gb("第1页获取失败"))) << testsupport::Utf8(texts[1]);
        EXPECT_EQ(window.StatusText(), otherText ? "tip" : texts[1] + Gb("  已停止获取"));
    }
}

TEST_F(SearchRunTest, ThePressReportsFailedPagesAndVerification) {
    using Kind = FakeSearchService::PageKind;
    struct Case {
        const char* name;
        std::map<int, Kind> kinds;
        bool manual;
        bool failed;
        bool verification;
    } cases[] = {
        {"every page served", {}, false, false, false},
        {"page 2 failed", {{2, Kind::Failure}}, false, true, false},
        {"page 2 asked for a verification", {{2, Kind::VerificationTitle}}, false, false, true},
        {"both", {{1, Kind::Failure}, {3, Kind::CaptchaRedirect}}, false, true, true},
        {"a manual page served", {}, true, false, false},
        {"a manual page failed", {{1, Kind::Failure}}, true, true, false},
        {"a manual page asked for a verification", {{1, Kind::VerificationRedirect}}, true, false, true},
    };
    WritePauseSetting("0");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSearchService service;
        search::ServiceSession session;
        FakeWindow window;
        window.SetText(Control::编辑框1, "kw");
        if (c.manual) {
            window.Choose(Control::单选框EX4);
            window.SetText(Control::编辑框2, "1");
        } else {
            window.SetText(Control::编辑框5, "1");
            window.SetText(Control::编辑框6, "3");
        }
        for (const auto& [page, kind] : c.kinds) {
            service.SetPageKind(page, kind);
        }
        const RunOutcome outcome = SearchRun(window, folder_, session);
        EXPECT_EQ(outcome.PageFailed, c.failed);
        EXPECT_EQ(outcome.VerificationAsked, c.verification);
    }
}

// Ten results with direct links for each page; from `lastPage` on, the service gives that page's
// results again, as the real one does beyond its last page.
std::function<std::vector<testsupport::FakeResult>(int)> ResultsUpTo(int lastPage) {
    return [lastPage](int page) {
        std::vector<testsupport::FakeResult> results;
        const std::string served = std::to_string(std::min(page, lastPage));
        for (int i = 1; i <= 10; ++i) {
            results.push_back({"结果 " + served + "-" + std::to_string(i),
                               "https://r.example/" + served + "-" + std::to_string(i)});
        }
        return results;
    };
}

// A run ends where no later page can have results: at the nothing-found page, at an answer that is
// no result page (saved beside config.ini), and at the last page served again, which adds no rows.
TEST_F(SearchRunTest, AnAutomaticRunEndsWhereNoLaterPageHasResults) {
    struct Case {
        const char* name;
        std::function<void(FakeSearchService&)> serve;
        std::vector<int> pages;
        int rows;
        std::string lastText;  // UTF-8
        bool notAResultPage;
    } cases[] = {
        {"the nothing-found page",
         [](FakeSearchService& service) {
             service.SetResults([](int page) {
                 return page < 3 ? ResultsUpTo(9)(page) : std::vector<testsupport::FakeResult>{};
             });
         },
         {1, 2, 3},
         20,
         "本次获取到20个结果，以上共计20个结果!",
         false},
        {"a script shell",
         [](FakeSearchService& service) {
             service.SetResults(ResultsUpTo(9));
             testsupport::Reply shell;
             shell.Body = "<html><script>location.reload()</script></html>";
             service.SetPageReply(3, shell);
         },
         {1, 2, 3},
         20,
         "第3页不是结果页，已停止获取，以上共计20个结果!",
         true},
        {"the last page again",
         [](FakeSearchService& service) { service.SetResults(ResultsUpTo(3)); },
         {1, 2, 3, 4},
         30,
         "第4页与上一页相同，已无更多结果，以上共计30个结果!",
         false},
    };
    WritePauseSetting("0");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(folder_ / "unrecognised-page.html");
        FakeSearchService service;
        c.serve(service);
        search::ServiceSession session;
        FakeWindow window;
        window.SetText(Control::编辑框1, "kw");
        window.Choose(Control::单选框EX5);
        window.SetText(Control::编辑框5, "1");
        window.SetText(Control::编辑框6, "9");
        window.OnEachProcessEvents([&](int) {
            if (!window.WindowClosed() && service.PagesAsked().size() > 5) {
                ADD_FAILURE() << "the run went on";
                window.Close();
            }
        });
        RunResultCount = 0;
        const RunOutcome outcome = SearchRun(window, folder_, session);
        EXPECT_EQ(service.PagesAsked(), c.pages);
        EXPECT_EQ(window.RowCount(), c.rows);
        EXPECT_EQ(RunResultCount, c.rows);
        EXPECT_EQ(testsupport::Utf8(window.StatusText()), c.lastText);
        EXPECT_EQ(window.Caption(), "SO");
        EXPECT_FALSE(AutoRunActive);
        EXPECT_EQ(outcome.NotAResultPage, c.notAResultPage);
        EXPECT_FALSE(outcome.PageFailed);
        if (c.notAResultPage) {
            EXPECT_EQ(outcome.SavedAnswer, folder_ / "unrecognised-page.html");
            std::ifstream in(folder_ / "unrecognised-page.html", std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
                      "<html><script>location.reload()</script></html>");
        } else {
            EXPECT_FALSE(outcome.SavedAnswer);
            EXPECT_FALSE(fs::exists(folder_ / "unrecognised-page.html"));
        }
    }
}

// Manual presses are pages of their own: the same page asked twice is listed twice.
TEST_F(SearchRunTest, AManualPageIsNeverTheLastPageAgain) {
    window_.SetSelected(Control::选择框1, false);
    ManualPage("2");
    Press();
    Press();
    EXPECT_EQ(service_.PagesAsked(), (std::vector<int>{2, 2}));
    EXPECT_EQ(window_.RowCount(), 20);
    EXPECT_EQ(window_.StatusText(), Gb("本次获取到10个结果，以上共计20个结果!"));
}

// The command line runs without config.ini: nothing is written, not even beside the working folder,
// and the pause the session was given stands.
TEST_F(SearchRunTest, WithoutASettingsFolderNoFileIsTouched) {
    const fs::path former = fs::current_path();
    fs::current_path(folder_);
    session_.SetPause({250, 250});
    AutomaticPages("1", "2");
    SearchRun(window_, std::nullopt, session_);
    fs::current_path(former);
    EXPECT_EQ(service_.PagesAsked(), (std::vector<int>{1, 2}));
    EXPECT_EQ(window_.ClockMilliseconds(), 250);
    EXPECT_TRUE(fs::is_empty(folder_));
}

TEST_F(SearchRunTest, EveryRobotCheckEndsTheRunAndTheNextPressVisitsTheHomePageFirst) {
    using Kind = FakeSearchService::PageKind;
    for (Kind kind : {Kind::CaptchaRedirect, Kind::VerificationRedirect, Kind::VerificationTitle}) {
        SCOPED_TRACE(static_cast<int>(kind));
        FakeSearchService service;
        search::ServiceSession session;
        FakeWindow window;
        window.SetText(Control::编辑框1, "kw");
        window.Choose(Control::单选框EX3);
        window.SetText(Control::编辑框5, "1");
        window.SetText(Control::编辑框6, "5");
        service.SetPageKind(2, kind);
        SearchRun(window, folder_, session);
        EXPECT_EQ(service.PagesAsked(), (std::vector<int>{1, 2}));
        EXPECT_EQ(window.Caption(), "SO");
        EXPECT_FALSE(AutoRunActive);
        EXPECT_EQ(window.StatusText(),
                  Gb("第2页被百度要求安全验证，已停止获取，请稍后再试，以上共计10个结果!"));

        service.SetPageKind(2, Kind::Results);
        window.SetText(Control::编辑框5, "2");
        window.SetText(Control::编辑框6, "2");
        SearchRun(window, folder_, session);
        std::vector<std::string> targets;
        for (const auto& request : service.Requests()) {
            if (request.Target == "/" || request.Target.starts_with("/s?")) {
                targets.push_back(request.Target);
            }
        }
        EXPECT_EQ(targets,
                  (std::vector<std::string>{"/", "/s?wd=kw&pn=0", "/s?wd=kw&pn=10", "/", "/s?wd=kw&pn=10"}));
        EXPECT_EQ(window.RowCount(), 10);
    }
}

// A byte every 10 ms: a result page or a link's answer would take seconds.
constexpr testsupport::TricklePace kCrawl{1, std::chrono::milliseconds(10)};
// 32 bytes every 20 ms: a result page takes a second or two.
constexpr testsupport::TricklePace kSlow{32, std::chrono::milliseconds(20)};

// The press is seen at the window's next turn during the slow page request, which ends there.
TEST_F(SearchRunTest, AStopPressDuringAPageRequestEndsTheRunAtOnce) {
    AutomaticPages("1", "5");
    window_.SetSelected(Control::选择框1, false);
    service_.TricklePage(2, kCrawl);
    int pressedAt = 0;
    window_.OnEachRequestSlice([&](int slice) {
        if (pressedAt == 0 && service_.PagesAsked().size() == 2) {
            pressedAt = slice;
            Press();
        }
    });
    Press();
    EXPECT_EQ(window_.RequestSliceCount(), pressedAt);
    EXPECT_EQ(service_.PagesAsked(), (std::vector<int>{1, 2}));
    EXPECT_EQ(window_.RowCount(), 10);
    EXPECT_EQ(window_.StatusText(), Gb("第2页已停止获取，以上共计10个结果!"));
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Stop", "SO"}));
    EXPECT_FALSE(AutoRunActive);
}

TEST_F(SearchRunTest, ClosingTheWindowDuringAPageRequestEndsTheRunAtOnce) {
    AutomaticPages("1", "5");
    service_.TricklePage(2, kCrawl);
    int closedAt = 0;
    window_.OnEachRequestSlice([&](int slice) {
        if (closedAt == 0 && service_.PagesAsked().size() == 2) {
            closedAt = slice;
            window_.Close();
        }
    });
    Press();
    EXPECT_EQ(window_.RequestSliceCount(), closedAt);
    EXPECT_EQ(service_.PagesAsked(), (std::vector<int>{1, 2}));
    EXPECT_EQ(window_.RowCount(), 10);
    // Page 2 left no text: a closed window says nothing more.
    for (const std::string& text : window_.StatusTexts()) {
        EXPECT_FALSE(text.starts_with(Gb("第2页"))) << testsupport::Utf8(text);
    }
}

// The link asked for keeps its redirect link; the page's other rows are listed without requests and
// the run ends after the page.
TEST_F(SearchRunTest, AStopPressDuringALinkRequestListsThePageAndEndsTheRun) {
    AutomaticPages("1", "5");
    service_.SetLinkReply(
        "1-4", testsupport::Trickled(testsupport::RedirectReply(FakeSearchService::Target("1-4")), kCrawl));
    bool pressed = false;
    window_.OnEachRequestSlice([&](int) {
        if (!pressed && service_.LinkRequestCount() == 4) {
            pressed = true;
            window_.SetSelected(Control::选择框1, false);
            Press();
        }
    });
    Press();
    EXPECT_EQ(service_.PagesAsked(), std::vector<int>{1});
    EXPECT_EQ(service_.LinkRequestCount(), 4);
    ASSERT_EQ(window_.RowCount(), 10);
    EXPECT_EQ(window_.Cell(2, ResultColumn::Link), FakeSearchService::Target("1-3"));
    for (int row = 3; row < 10; ++row) {
        EXPECT_EQ(window_.Cell(row, ResultColumn::Link),
                  FakeSearchService::RedirectLink("1-" + std::to_string(row + 1)))
            << row;
    }
    // The stop press only stopped: the count stands.
    EXPECT_EQ(window_.StatusText(), Gb("本次获取到10个结果，以上共计10个结果!  已停止获取"));
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Stop", "SO"}));
}

// A stop, then a new run started at the same turn: the new run goes to its end, and the stopped
// run's request ends as soon as the window's turn is over.
TEST_F(SearchRunTest, ARunStartedRightAfterAStopLeavesTheStoppedRunsRequestToEnd) {
    AutomaticPages("1", "5");
    service_.TricklePage(1, kCrawl);
    bool pressed = false;
    int slicesAfterNestedRun = 0;
    // The nested run's own requests give the window turns too, some before the service has seen
    // page 8 asked for: only the first turn presses.
    window_.OnEachRequestSlice([&](int) {
        if (!pressed && service_.PagesAsked().size() == 1) {
            pressed = true;
            Press();  // Stop
            window_.SetText(Control::编辑框5, "8");
            window_.SetText(Control::编辑框6, "8");
            Press();  // a new run of page 8, harvested here and now
            slicesAfterNestedRun = window_.RequestSliceCount();
        }
    });
    Press();
    EXPECT_EQ(window_.RequestSliceCount(), slicesAfterNestedRun);
    EXPECT_EQ(service_.PagesAsked(), (std::vector<int>{1, 8}));
    ASSERT_EQ(window_.RowCount(), 10);
    EXPECT_EQ(window_.Cell(0, ResultColumn::Title), Gb("结果 8-1"));
    EXPECT_EQ(window_.StatusText(), Gb("第1页已停止获取，以上共计10个结果!"));
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Stop", "SO", "Stop", "SO"}));
    EXPECT_FALSE(AutoRunActive);
}

// A manual page made during a run's request is no request of the run: stopping the run while the
// manual page waits lets the manual page finish; the run's own request ends afterwards.
TEST_F(SearchRunTest, StoppingARunLeavesTheRequestOfAManualPageMadeMeanwhileToFinish) {
    AutomaticPages("1", "3");
    window_.SetSelected(Control::选择框1, false);
    service_.TricklePage(1, kCrawl);
    service_.TricklePage(7, kSlow);
    enum class Step { RunWaits, ManualWaits, Done } step = Step::RunWaits;
    window_.OnEachRequestSlice([&](int) {
        if (step == Step::RunWaits && service_.PagesAsked().size() == 1) {
            step = Step::ManualWaits;
            ManualPage("7");
            Press();
        } else if (step == Step::ManualWaits && service_.PagesAsked().size() == 2) {
            step = Step::Done;
            window_.Choose(Control::单选框EX5);
            Press();  // Stop
            EXPECT_FALSE(AutoRunActive);
        }
    });
    Press();
    EXPECT_EQ(step, Step::Done);
    EXPECT_EQ(service_.PagesAsked(), (std::vector<int>{1, 7}));
    ASSERT_EQ(window_.RowCount(), 10);
    EXPECT_EQ(window_.Cell(9, ResultColumn::Link), FakeSearchService::Target("7-10"));
    // The manual page's totals, then the stopped page's text.
    const auto& texts = window_.StatusTexts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), Gb("第1页已停止获取，以上共计10个结果!"));
    EXPECT_NE(std::find(texts.begin(), texts.end(), Gb("本次获取到10个结果，以上共计10个结果!")),
              texts.end());
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Stop", "SO"}));
}

}  // namespace

}  // namespace search
