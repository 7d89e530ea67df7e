// "导出为CSV…" at 100,000 rows: the CSV bytes alone from plain UTF-8 cells, the same from the
// window's list, and the whole menu item on the offscreen window, every row into a file in a
// temporary folder, status text included. The target is under 1 s for the whole item.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "bench/offscreen_benchmarks.h"
#include "search/result_csv.h"
#include "ui/csv_export.h"
#include "ui/main_window.h"

using search::ResultColumn;

namespace {

// A result as the service gives it: a Chinese title, now and then with a comma or quotes, and a
// resolved link.
QString TitleOf(int i) {
    switch (i % 10) {
        case 3:
            return QStringLiteral("拾穗集搜索采集器, 一条带逗号的搜索结果标题 第%1条").arg(i);
        case 7:
            return QStringLiteral("“官方”回应：\"搜索结果\"标题里的引号 第%1条").arg(i);
        default:
            return QStringLiteral("拾穗集搜索采集器的一条搜索结果标题，长度与真实结果相仿 第%1条").arg(i);
    }
}

QString LinkOf(int i) {
    return QStringLiteral("https://tieba.baidu.com/p/%1?pid=9876543210&cid=0").arg(7000000000LL + i);
}

// Answers the save dialog with a file of its folder; opens and copies nothing.
class BenchDesktop : public ui::DesktopServices {
public:
    explicit BenchDesktop(QString path) : path_(std::move(path)) {}
    void OpenAddress(const QUrl&) override {}
    bool PutOnClipboard(const QString&) override { return true; }
    bool AskYesNo(const QString&, const QString&) override { return true; }
    std::optional<QString> AskSaveFileName(const QString&) override { return path_; }

private:
    QString path_;
};

class FilledWindow {
public:
    explicit FilledWindow(int rows)
        : path_(folder_.filePath(QStringLiteral("结果.csv"))),
          window_(std::make_unique<ui::MainWindow>(folder_.path().toStdU16String(),
                                                   std::make_unique<BenchDesktop>(path_))) {
        window_->show();
        ui::ReportList& list = List();
        for (int i = 0; i < rows; ++i) {
            const int row = list.AppendRow(QString::number(i + 1));
            list.SetCell(row, ResultColumn::Title, TitleOf(i));
            list.SetCell(row, ResultColumn::Link, LinkOf(i));
        }
        list.ShowNewRows();
        QCoreApplication::processEvents();
    }

    ui::ReportList& List() const { return *window_->Form().超级列表框1; }
    const ui::MainWindowForm& Form() const { return window_->Form(); }
    QString Status() const { return window_->Status().Text(); }
    const QString& Path() const { return path_; }

private:
    QTemporaryDir folder_;
    QString path_;
    std::unique_ptr<ui::MainWindow> window_;
};

struct Utf8Row {
    std::string Number;
    std::string Title;
    std::string Link;
};

void BM_CsvOfUtf8Rows(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    std::vector<Utf8Row> cells;
    cells.reserve(rows);
    for (int i = 0; i < rows; ++i) {
        cells.push_back({std::to_string(i + 1), TitleOf(i).toStdString(), LinkOf(i).toStdString()});
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        search::ResultCsv csv;
        csv.Reserve(cells.size(), 160);
        for (const Utf8Row& row : cells) {
            csv.AppendRow(row.Number, row.Title, row.Link);
        }
        bytes = csv.Bytes().size();
        benchmark::DoNotOptimize(csv.Bytes().data());
    }
    state.counters["rows"] = rows;
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_CsvOfTheWindowsRows(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    FilledWindow window(rows);
    const std::vector<ui::RowBlock> every = {{0, rows - 1}};
    for (auto _ : state) {
        const std::string csv = ui::RowsAsCsv(window.List(), every);
        benchmark::DoNotOptimize(csv.data());
    }
    state.counters["rows"] = rows;
}

// The menu item as the user picks it: dialog (answered at once), CSV, the file written and synced
// through its rename, the status text. With nothing selected every row goes; with every row
// selected the rows come from the selection's blocks.
void ExportFromTheMenu(benchmark::State& state, bool selectEveryRow) {
    const int rows = static_cast<int>(state.range(0));
    FilledWindow window(rows);
    if (selectEveryRow) {
        window.List().selectAll();
        QCoreApplication::processEvents();
    }
    for (auto _ : state) {
        window.Form().ExportCsvItem->trigger();
        QCoreApplication::processEvents();
    }
    if (!window.Status().startsWith(QStringLiteral("已导出%1条结果到").arg(rows))) {
        state.SkipWithError("the export failed");
    }
    state.counters["rows"] = rows;
    state.counters["MB"] = static_cast<double>(QFileInfo(window.Path()).size()) / 1e6;
}

void BM_ExportEveryRowFromTheMenu(benchmark::State& state) {
    ExportFromTheMenu(state, false);
}

void BM_ExportEverySelectedRowFromTheMenu(benchmark::State& state) {
    ExportFromTheMenu(state, true);
}

BENCHMARK(BM_CsvOfUtf8Rows)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsvOfTheWindowsRows)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportEveryRowFromTheMenu)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ExportEverySelectedRowFromTheMenu)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    return RunOffscreenBenchmarks(argc, argv);
}
