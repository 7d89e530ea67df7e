// "导出为CSV…" of the list's menu: the rows into a CSV file that a spreadsheet program opens as it
// is (search/result_csv.h), at a place the user picks in a save dialog.
#pragma once

#include <QDateTime>
#include <QDir>
#include <QString>
#include <string>
#include <vector>

#include "platform/own_files.h"
#include "ui/desktop_services.h"
#include "ui/report_list.h"
#include "ui/status_line.h"

namespace ui {

// The name the save dialog proposes: "结果_<keyword>_<yyyyMMdd-HHmm>.csv", or "结果_<yyyyMMdd-HHmm>.csv"
// when the keyword leaves nothing. The keyword is made fit for a file name on any desktop: line
// breaks and other control characters become blanks, blanks are squeezed and trimmed, the characters
// / \ : * ? " < > | become "_", and it is cut to 40 characters.
QString ExportFileName(const QString& keyword, const QDateTime& now);

// The CSV bytes of `blocks`' rows, in order.
std::string RowsAsCsv(const ReportList& list, const std::vector<RowBlock>& blocks);

// Where the save dialog opens: the user's documents folder, or the home folder when there is no
// documents folder (the dialog would otherwise show the name with a path it cannot open).
QDir ExportFolder();

// Asks for a file in the save dialog, which opens in ExportFolder on ExportFileName, then
// writes the selected rows in list order, or every row when none is selected. The file is replaced
// only once the new one is whole, so a failed write leaves an earlier file as it was. The status bar
// tells how many rows went to which file, or that the write failed and why; a cancelled dialog
// writes nothing and leaves the status bar alone.
// `commit` is for tests that make the write's last steps fail.
void ExportRowsToCsv(const ReportList& list, const QString& keyword, StatusLine& status,
                     DesktopServices& desktop, const platform::files::CommitSteps& commit = {});

}  // namespace ui
