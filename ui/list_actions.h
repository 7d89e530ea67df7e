// What the user does with the rows of the result list: open the first selected row's link with a
// double-click; through the pop-up menu open or copy the links of as many rows as are selected,
// counted from the first selected one, delete the selected rows, or delete every row after a
// Yes/No box; open the project's home page; copy the selected rows' titles and links. The export
// is in ui/csv_export.h. The handlers keep no state between events.
#pragma once

#include <QMenu>
#include <QPoint>
#include <QStringList>

#include "ui/desktop_services.h"
#include "ui/report_list.h"
#include "ui/status_line.h"

namespace ui {

// Double-click: goes by the selection, not by the point clicked; an empty link opens nothing.
void OpenFirstSelectedLink(const ReportList& list, StatusLine& status, DesktopServices& desktop);

// Right-click: pops up `menu` 3 pixels right of and below `pointer` (global coordinates) when a row
// is selected, and waits until the menu closes.
void PopUpListMenu(const ReportList& list, QMenu& menu, const QPoint& pointer);

// The links the menu's open and copy take: as many rows as are selected, one after the other from
// the first selected row. For a scattered selection that takes in unselected rows in between and
// leaves out selected rows further down.
QStringList LinksFromFirstSelectedRow(const ReportList& list);

// "打开所选链接"
void OpenSelectedLinks(const ReportList& list, StatusLine& status, DesktopServices& desktop);
// "复制所选链接": those links joined by "\r\n", none after the last.
void CopySelectedLinks(const ReportList& list, StatusLine& status, DesktopServices& desktop);
// "删除所选": every selected row goes, then "序号" numbers the rest from 1.
void DeleteSelectedRows(ReportList& list);
// "删除全部", after the box "确定删除全部内容？" is answered Yes.
void DeleteAllRowsAfterConfirmation(ReportList& list, DesktopServices& desktop);
// AdvertItem, and a press on the line under the list.
void OpenMakerSite(DesktopServices& desktop);

// "复制所选标题和链接": every selected row, in list order, as its title, a TAB and its link; the
// lines joined by "\r\n", none after the last, so that they paste into a spreadsheet as two
// columns. A cell that a spreadsheet would run as a formula gets the CSV export's leading
// apostrophe; a TAB or a line break inside a cell becomes a blank, as it would split the row.
void CopySelectedTitlesAndLinks(const ReportList& list, StatusLine& status, DesktopServices& desktop);

}  // namespace ui
