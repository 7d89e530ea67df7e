// The list's rows into a CSV file.
#include "ui/csv_export.h"

#include <QByteArray>
#include <QDir>
#include <QStandardPaths>
#include <QStringView>
#include <optional>

#include "search/result_csv.h"
#include "ui/whole_file.h"

namespace ui {

using search::ResultColumn;
namespace {

constexpr qsizetype kKeywordLengthInName = 40;

// A result row of a Chinese title and a resolved link takes about this many bytes of CSV; a close
// guess spares the buffer most of its regrowth.
constexpr std::size_t kBytesPerRowGuess = 160;

QString KeywordForFileName(const QString& keyword) {
    QString part;
    part.reserve(keyword.size());
    for (const QChar c : keyword) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format) {
            part.append(u' ');
        } else if (QStringView(u"/\\:*?\"<>|").contains(c)) {
            part.append(u'_');
        } else {
            part.append(c);
        }
    }
    part = part.simplified();
    if (part.size() > kKeywordLengthInName) {
        // Never between the two halves of a character outside the basic plane.
        const qsizetype cut = part.at(kKeywordLengthInName - 1).isHighSurrogate() ? kKeywordLengthInName - 1
                                                                                  : kKeywordLengthInName;
        part = part.left(cut).trimmed();
    }
    return part;
}

std::vector<RowBlock> RowsToExport(const ReportList& list) {
    std::vector<RowBlock> blocks = list.SelectedBlocks();
    if (blocks.empty() && list.RowCount() > 0) {
        blocks.push_back({0, list.RowCount() - 1});
    }
    return blocks;
}

int RowCountOf(const std::vector<RowBlock>& blocks) {
    int count = 0;
    for (const RowBlock& block : blocks) {
        count += block.Last - block.First + 1;
    }
    return count;
}

// Replaces `path` with `bytes`: the new content goes to a file beside it that takes its name only
// when whole. The error's text when that fails.
}  // namespace

QString ExportFileName(const QString& keyword, const QDateTime& now) {
    const QString part = KeywordForFileName(keyword);
    const QString stamp = now.toString(QStringLiteral("yyyyMMdd-HHmm"));
    return part.isEmpty() ? QStringLiteral("结果_%1.csv").arg(stamp)
                          : QStringLiteral("结果_%1_%2.csv").arg(part, stamp);
}

std::string RowsAsCsv(const ReportList& list, const std::vector<RowBlock>& blocks) {
    search::ResultCsv csv;
    csv.Reserve(static_cast<std::size_t>(RowCountOf(blocks)), kBytesPerRowGuess);
    for (const RowBlock& block : blocks) {
        for (int row = block.First; row <= block.Last; ++row) {
            const QByteArray number = list.Cell(row, ResultColumn::Number).toUtf8();
            const QByteArray title = list.Cell(row, ResultColumn::Title).toUtf8();
            const QByteArray link = list.Cell(row, ResultColumn::Link).toUtf8();
            csv.AppendRow(std::string_view(number.data(), static_cast<std::size_t>(number.size())),
                          std::string_view(title.data(), static_cast<std::size_t>(title.size())),
                          std::string_view(link.data(), static_cast<std::size_t>(link.size())));
        }
    }
    return csv.TakeBytes();
}

QDir ExportFolder() {
    const QDir documents(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    return documents.exists() ? documents : QDir::home();
}

void ExportRowsToCsv(const ReportList& list, const QString& keyword, StatusLine& status,
                     DesktopServices& desktop, const platform::files::CommitSteps& commit) {
    const std::optional<QString> path = desktop.AskSaveFileName(
        ExportFolder().filePath(ExportFileName(keyword, QDateTime::currentDateTime())));
    if (!path || path->isEmpty()) {
        return;
    }
    const std::vector<RowBlock> blocks = RowsToExport(list);
    const QString shownPath = QDir::toNativeSeparators(*path);
    if (const std::optional<QString> error = WriteWholeFile(*path, RowsAsCsv(list, blocks), commit)) {
        status.Show(QStringLiteral("导出失败：%1（%2）").arg(shownPath, *error));
        return;
    }
    status.Show(QStringLiteral("已导出%1条结果到%2").arg(QString::number(RowCountOf(blocks)), shownPath));
}

}  // namespace ui
