// The pause setting: the forms it takes, what a missing or unreadable key means, and that saving the
// other settings leaves it as the user wrote it.
#include "search/pause_setting.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "search/settings_file.h"
#include "tests/support/fake_window.h"
#include "tests/support/file_bytes.h"
#include "tests/support/program_text.h"

namespace search {
namespace fs = std::filesystem;
using search::kDefaultPause;
using search::ParsePauseSetting;
using search::PauseRange;
using search::ReadPauseSetting;

namespace {

// Seconds go in and milliseconds come out. One value gives a range with both ends equal, a
// reversed range is put in order, spaces around the numbers and the dash are allowed, and a
// fraction under a millisecond becomes 0. 3600 is accepted but 3600.5 is not, and signs,
// exponents, commas, units, inf and a full-width digit are all rejected.
TEST(PauseSetting, ReadsARangeOrOneValueInSeconds) {
    struct Case {
        std::string text;
        // No value here means the text is rejected.
        std::optional<PauseRange> range;
    } cases[] = {
        {"1-3", PauseRange{1000, 3000}},
        {"0", PauseRange{0, 0}},
        {"0-0", PauseRange{0, 0}},
        {"2.5", PauseRange{2500, 2500}},
        {".5", PauseRange{500, 500}},
        {" 0.25 - 1.75 ", PauseRange{250, 1750}},
        {"3-1", PauseRange{1000, 3000}},
        {"0.0004", PauseRange{0, 0}},
        {"3600", PauseRange{3600000, 3600000}},
        {"3600.5", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {"1-", std::nullopt},
        {"-", std::nullopt},
        {"1-2-3", std::nullopt},
        {"1,5", std::nullopt},
        {"1e3", std::nullopt},
        {"inf", std::nullopt},
        {"1 s", std::nullopt},
        {testsupport::Gb("１"), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParsePauseSetting(c.text), c.range) << c.text;
    }
}

// Each test gets its own folder in the temporary directory, named by process id and test name, so
// parallel runs and separate tests never share a config.ini.
class PauseSettingFile : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ =
            fs::temp_directory_path() / ("pause-setting-test-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears whatever an earlier run with the same process id and test name left behind.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    void Write(const std::string& content) const {
        // Binary, so the CR LF line ends reach the file as written.
        std::ofstream(folder_ / "config.ini", std::ios::binary) << content;
    }
    std::string Content() const { return testsupport::FileBytes(folder_ / "config.ini"); }

    fs::path folder_;
};

// The answer is kDefaultPause for a missing file, a missing key, a key in another section or an
// unparseable value. Section and key match in any case, spaces around the equals sign are dropped,
// and quotes around the value are stripped.
TEST_F(PauseSettingFile, AMissingOrUnreadableKeyMeansTheDefault) {
    EXPECT_EQ(ReadPauseSetting(folder_), kDefaultPause);  // no file
    struct Case {
        std::string content;
        PauseRange range;
    } cases[] = {
        {"[system]\r\npingbi=a|b\r\n", kDefaultPause},
        {"[system]\r\npause=0\r\n", PauseRange{0, 0}},
        {"[SYSTEM]\r\nPause = 0.5-1\r\n", PauseRange{500, 1000}},
        {"[system]\r\npause=\"2\"\r\n", PauseRange{2000, 2000}},
        {"[system]\r\npause=soon\r\n", kDefaultPause},
        {"[date]\r\npause=0\r\n", kDefaultPause},
    };
    for (const auto& c : cases) {
        Write(c.content);
        EXPECT_EQ(ReadPauseSetting(folder_), c.range) << c.content;
    }
}

// SaveSettings keeps the user's pause line byte for byte, and when there was no pause key it adds
// none.
TEST_F(PauseSettingFile, SavingTheSettingsLeavesThePauseAsWritten) {
    testsupport::FakeWindow window;
    Write("[system]\r\npause=0.5-1\r\n");
    SaveSettings(window, folder_);
    EXPECT_NE(Content().find("pause=0.5-1\r\n"), std::string::npos) << Content();
    EXPECT_EQ(ReadPauseSetting(folder_), (PauseRange{500, 1000}));

    // Without the file, the second save starts from no pause key at all.
    fs::remove(folder_ / "config.ini");
    SaveSettings(window, folder_);
    EXPECT_EQ(Content().find("pause"), std::string::npos) << Content();
}

}  // namespace

}  // namespace search
