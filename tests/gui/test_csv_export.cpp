// "导出为CSV…" on the shown window: the save dialog's proposed file, the selected rows in list order
// or every row, read back from the file; a cancelled dialog; writes that fail, say so, and leave an
// earlier file whole.
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "tests/gui/rows_fixture.h"
#include "ui/csv_export.h"

namespace ui {
namespace {

using testsupport::Link;
using testsupport::Title;

// Every expected file starts with these bytes, then kHeader.
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr char kHeader[] = "序号,标题,链接\r\n";

class CsvExport : public testsupport::ShownRows {
protected:
    // output_ is a fresh temporary folder for each test, so a test sees only the files it wrote.
    QString Target(const QString& name = QStringLiteral("结果.csv")) const { return output_.filePath(name); }

    // Picks the export item from the menu the right-click on `row` pops up, the dialog answered with
    // `path`.
    void ExportFromTheMenu(int row, const std::optional<QString>& path) {
        // The recording desktop answers the save dialog with this path; nullopt cancels it.
        desktop_->SaveAnswer = path;
        // The menu pops up only over a selection; without Shown the export item was never chosen,
        // and the later checks would mean nothing.
        ASSERT_TRUE(RightClick(InsideScreenOnRow(row), Form().ExportCsvItem).Shown);
    }

    static QByteArray Read(const QString& path) {
        QFile file(path);
        // EXPECT rather than ASSERT, since ASSERT cannot return a value; a file that fails to open
        // also fails the comparison that follows.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    }

    static QByteArray Rows(const std::vector<int>& rows) {
        QByteArray csv = QByteArray(kByteOrderMark) + kHeader;
        for (int row : rows) {
            csv +=
                QByteArray::number(row + 1) + ',' + Title(row).toUtf8() + ',' + Link(row).toUtf8() + "\r\n";
        }
        return csv;
    }

    QTemporaryDir output_;
};

TEST_F(CsvExport, TheSelectedRowsGoInListOrderWithTheirHeaderAndByteOrderMark) {
    Fill(8);
    // Row 6, then Ctrl adds rows 1 and 3, and Ctrl+Shift adds the range from 3 to 4; the selection
    // is {1, 3, 4, 6}, which is not the order of the clicks.
    Click(6);
    Click(1, Qt::ControlModifier);
    Click(3, Qt::ControlModifier);
    Click(4, Qt::ControlModifier | Qt::ShiftModifier);
    ExportFromTheMenu(3, Target());
    EXPECT_EQ(Read(Target()), Rows({1, 3, 4, 6})) << "the true selection, not the rows from the first on";
    EXPECT_EQ(Status(), QStringLiteral("已导出4条结果到%1").arg(QDir::toNativeSeparators(Target())));
}

TEST_F(CsvExport, WithoutASelectionEveryRowGoesThoseNotYetShownIncluded) {
    Fill(3);
    // Appended after Fill's ShowNewRows, so this row is not yet shown, yet it must still be
    // exported.
    const int late = List()->AppendRow("4");
    List()->SetCell(late, ResultColumn::Title, Title(3));
    List()->SetCell(late, ResultColumn::Link, Link(3));
    ASSERT_EQ(List()->FirstSelectedRow(), -1);
    desktop_->SaveAnswer = Target();
    // Triggered directly, because with no selection the menu does not pop up.
    Form().ExportCsvItem->trigger();
    EXPECT_EQ(Read(Target()), Rows({0, 1, 2, 3}));
    EXPECT_EQ(Status(), QStringLiteral("已导出4条结果到%1").arg(QDir::toNativeSeparators(Target())));
}

// The menu pops up only with a selection; every row goes from it after Ctrl+A.
TEST_F(CsvExport, CtrlAThenTheMenuExportsEveryRow) {
    Fill(5);
    Click(2);
    // Ctrl+A widens the single selected row to all five.
    QTest::keyClick(List(), Qt::Key_A, Qt::ControlModifier);
    ExportFromTheMenu(2, Target());
    EXPECT_EQ(Read(Target()), Rows({0, 1, 2, 3, 4}));
}

TEST_F(CsvExport, HostileCellsAreQuotedAndFormulasDisarmedInTheFile) {
    Fill(3);
    List()->SetCell(0, ResultColumn::Title, QStringLiteral("=HYPERLINK(\"http://evil.test\",\"点我\")"));
    List()->SetCell(1, ResultColumn::Title, QStringLiteral("两行\r\n标题, 带逗号"));
    List()->SetCell(1, ResultColumn::Link, QString());
    List()->SetCell(2, ResultColumn::Title, QStringLiteral("@SUM(1+1)"));
    List()->SetCell(2, ResultColumn::Link, QStringLiteral("-1"));
    desktop_->SaveAnswer = Target();
    Form().ExportCsvItem->trigger();
    // Row 0 starts with "=", so it gets a leading apostrophe; it also holds quotes and commas, so
    // it is quoted with its inner quotes doubled. Row 1 holds a line break and a comma, so it is
    // quoted, and its empty link gives an empty last field. Row 2's "@" and "-" cells only get the
    // apostrophe, since nothing in them needs quoting.
    EXPECT_EQ(Read(Target()), QByteArray(kByteOrderMark) + kHeader +
                                  "1,\"'=HYPERLINK(\"\"http://evil.test\"\",\"\"点我\"\")\"," +
                                  Link(0).toUtf8() +
                                  "\r\n"
                                  "2,\"两行\r\n标题, 带逗号\",\r\n"
                                  "3,'@SUM(1+1),'-1\r\n");
}

// Points the user's folders into a temporary home while it lives.
class TemporaryHome {
public:
    // Saves HOME and XDG_CONFIG_HOME and points both into folder_; the destructor puts the saved
    // values back.
    TemporaryHome() : home_(qgetenv("HOME")), config_(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("HOME", folder_.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", folder_.filePath(".config").toUtf8());
    }
    ~TemporaryHome() {
        qputenv("HOME", home_);
        qputenv("XDG_CONFIG_HOME", config_);
    }
    // With no name this is the temporary home itself.
    QString Path(const QString& name = {}) const {
        return name.isEmpty() ? folder_.path() : folder_.filePath(name);
    }

private:
    QTemporaryDir folder_;
    QByteArray home_;
    QByteArray config_;
};

TEST_F(CsvExport, TheDialogOpensInTheDocumentsFolderOnTheKeywordAndTheTime) {
    TemporaryHome home;
    // The Documents folder must exist beforehand: the next test shows that none is made.
    ASSERT_TRUE(QDir(home.Path()).mkdir("Documents"));
    Fill(2);
    Form().编辑框1->setPlainText(QStringLiteral("手机/评测"));
    Click(0);
    ExportFromTheMenu(0, std::nullopt);
    ASSERT_EQ(desktop_->SaveDialogs.size(), 1);
    const QFileInfo proposed(desktop_->SaveDialogs.front());
    EXPECT_EQ(proposed.absolutePath(), home.Path("Documents"));
    // The slash in the keyword becomes an underscore. The time part is a regular expression
    // because the dialog proposes the clock's current reading.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^结果_手机_评测_\\d{8}-\\d{4}\\.csv$"))
                    .match(proposed.fileName())
                    .hasMatch())
        << proposed.fileName().toStdString();
}

TEST_F(CsvExport, WithoutADocumentsFolderTheDialogOpensInTheHomeFolder) {
    TemporaryHome home;
    ASSERT_FALSE(QFileInfo::exists(home.Path("Documents")));
    EXPECT_EQ(ExportFolder().absolutePath(), home.Path());
    Fill(1);
    Form().ExportCsvItem->trigger();
    ASSERT_EQ(desktop_->SaveDialogs.size(), 1);
    EXPECT_EQ(QFileInfo(desktop_->SaveDialogs.front()).absolutePath(), home.Path());
    EXPECT_FALSE(QFileInfo::exists(home.Path("Documents"))) << "no folder is made for the user";
}

TEST(ExportFileName, TheKeywordIsMadeFitForAFileNameAndAnEmptyOneLeftOut) {
    // The seconds are dropped: 07:08:59 on 2024-03-05 gives "20240305-0708".
    const QDateTime now(QDate(2024, 3, 5), QTime(7, 8, 59));
    const QString longKeyword = QString(45, QChar(u'长'));
    // 39 letters, then an emoji that takes two UTF-16 units at positions 39 and 40, so a cut at 40
    // units would split it.
    QString emojiAtTheCut = QString(39, u'a') + QStringLiteral("😀") + "bc";
    struct Case {
        QString Keyword;
        QString Name;
    } cases[] = {
        {"手机", "结果_手机_20240305-0708.csv"},
        {"", "结果_20240305-0708.csv"},
        {" \r\n\t ", "结果_20240305-0708.csv"},
        {"  两个  空格  ", "结果_两个 空格_20240305-0708.csv"},
        {"a/b\\c", "结果_a_b_c_20240305-0708.csv"},
        {"a:b*c?d\"e<f>g|h", "结果_a_b_c_d_e_f_g_h_20240305-0708.csv"},
        {"第一行\r\n第二行", "结果_第一行 第二行_20240305-0708.csv"},
        {QString("a") + QChar(u'\0') + "b", "结果_a b_20240305-0708.csv"},
        {QStringLiteral("ab\u202Ecsv.exe"), "结果_ab csv.exe_20240305-0708.csv"},
        {"..", "结果_.._20240305-0708.csv"},
        {longKeyword, "结果_" + QString(40, QChar(u'长')) + "_20240305-0708.csv"},
        {emojiAtTheCut, "结果_" + QString(39, u'a') + "_20240305-0708.csv"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExportFileName(c.Keyword, now), c.Name) << c.Keyword.toStdString();
        EXPECT_FALSE(ExportFileName(c.Keyword, now).contains(u'/'));
    }
}

TEST_F(CsvExport, ACancelledDialogWritesNothingAndSaysNothing) {
    Fill(3);
    Click(1);
    // A status text set beforehand shows that a cancelled dialog leaves the status bar as it was.
    window_->Status().Show("欢迎~");
    ExportFromTheMenu(1, std::nullopt);
    EXPECT_EQ(desktop_->SaveDialogs.size(), 1);
    EXPECT_TRUE(QDir(output_.path()).isEmpty());
    EXPECT_EQ(Status(), QStringLiteral("欢迎~"));
}

TEST_F(CsvExport, AWriteThatCannotBeginSaysWhereAndWhy) {
    Fill(2);
    QFile plainFile(Target("a-file"));
    ASSERT_TRUE(plainFile.open(QIODevice::WriteOnly));
    plainFile.close();
    ASSERT_TRUE(QDir(output_.path()).mkdir("a-folder"));
    // Three ways for the file to fail to open: a missing folder, a parent that is a plain file,
    // and a target that is itself a folder.
    const QString targets[] = {Target("missing/结果.csv"), Target("a-file/结果.csv"), Target("a-folder")};
    for (const QString& target : targets) {
        SCOPED_TRACE(target.toStdString());
        // Cleared on each pass, so the message checked is the one from this target.
        window_->Status().Show(QString());
        desktop_->SaveAnswer = target;
        Form().ExportCsvItem->trigger();
        EXPECT_TRUE(
            Status().startsWith(QStringLiteral("导出失败：%1（").arg(QDir::toNativeSeparators(target))))
            << Status().toStdString();
        EXPECT_TRUE(Status().endsWith(u'）'));
        // Longer than the message with empty brackets means the brackets hold a reason.
        EXPECT_GT(Status().size(), QStringLiteral("导出失败：%1（）").arg(target).size())
            << "a reason is given";
    }
    // Nothing was made beside the two entries, and the plain file is still empty.
    EXPECT_EQ(QDir(output_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{"a-file", "a-folder"}));
    EXPECT_EQ(Read(Target("a-file")), QByteArray());
}

// Under a file-size limit smaller than the export the write breaks off half-way, as on a full disk.
TEST_F(CsvExport, AWriteThatBreaksOffLeavesTheEarlierFileWhole) {
    const QByteArray earlier = "earlier export\r\n";
    {
        QFile file(Target());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(earlier);
    }
    // About 35 bytes a row, some 17 KB in all, well over the 4096-byte limit set below.
    Fill(500);
    desktop_->SaveAnswer = Target();

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // With SIGXFSZ ignored, going past the limit fails the write with EFBIG instead of ending the
    // test process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    Form().ExportCsvItem->trigger();
    // The limit and the signal handler are put back right after the export, before any check can
    // return early and leave them in force.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(Read(Target()), earlier);
    EXPECT_EQ(Status(),
              QStringLiteral("导出失败：%1（%2）")
                  .arg(QDir::toNativeSeparators(Target()), QString::fromLocal8Bit(std::strerror(EFBIG))));
    // Only the earlier file remains: no partly written or temporary file is left beside it.
    EXPECT_EQ(QDir(output_.path()).entryList(QDir::Files), QStringList{"结果.csv"}) << "no half file left";
}

// The last steps of the replacement failing (the flush to disk, the rename) fail the export: the
// status bar says so and the earlier file stays, with no temporary file beside it.
TEST_F(CsvExport, AFailedCommitIsAFailedExport) {
    platform::files::CommitSteps failingFlush;
    // Each case replaces one step of the commit with a failure; every other step keeps its
    // default.
    failingFlush.Flush = [](int) { return std::make_error_code(std::errc::io_error); };
    platform::files::CommitSteps failingRename;
    failingRename.Rename = [](const std::filesystem::path&, const std::filesystem::path&) {
        return std::make_error_code(std::errc::io_error);
    };
    struct Case {
        const char* name;
        platform::files::CommitSteps commit;
    } cases[] = {{"flush", failingFlush}, {"rename", failingRename}};
    Fill(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            QFile file(Target());
            // Each case writes the earlier file again, so each one starts from the same state.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("earlier export\r\n");
        }
        desktop_->SaveAnswer = Target();
        // Called directly so the commit steps can be passed in; the keyword only shapes the
        // proposed name, which the set SaveAnswer overrides.
        ExportRowsToCsv(*List(), QStringLiteral("kw"), window_->Status(), *desktop_, c.commit);
        EXPECT_EQ(Status(),
                  QStringLiteral("导出失败：%1（%2）")
                      .arg(QDir::toNativeSeparators(Target()), QString::fromLocal8Bit(std::strerror(EIO))));
        EXPECT_EQ(Read(Target()), QByteArray("earlier export\r\n"));
        EXPECT_EQ(QDir(output_.path()).entryList(QDir::Files), QStringList{"结果.csv"});
    }
}

TEST_F(CsvExport, AnExportReplacesAnEarlierFile) {
    {
        QFile file(Target());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The earlier file is longer than the export, so an exact match shows it was replaced
        // whole, with no leftover tail.
        file.write(QByteArray(100000, 'x'));
    }
    Fill(1);
    desktop_->SaveAnswer = Target();
    Form().ExportCsvItem->trigger();
    EXPECT_EQ(Read(Target()), Rows({0}));
}

}  // namespace
}  // namespace ui
