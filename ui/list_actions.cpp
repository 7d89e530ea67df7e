// The result list's actions: double-click, pop-up menu and its items, the project's home page.
#include "ui/list_actions.h"

#include "search/result_csv.h"
#include "ui/link_opening.h"
#include "ui/maker_site.h"

namespace ui {

using search::ResultColumn;
namespace {

// The menu's top left corner lies this far right of and below the pointer.
const QPoint kMenuOffset(3, 3);

// A cell as one field of a tab-separated line that a spreadsheet takes as text: guarded as the CSV
// export guards it, before TAB and line breaks become blanks.
QString OnOneLine(QString cell) {
    // StartsFormula takes a char, so only an ASCII first character is tested, and the cast stays
    // in range. For example, "=1+2" becomes "'=1+2".
    if (!cell.isEmpty() && cell.front().unicode() < 0x80 &&
        search::StartsFormula(static_cast<char>(cell.front().unicode()))) {
        cell.prepend(u'\'');
    }
    // The pair is replaced first so that "\r\n" gives one blank, not two. Lone TAB, CR and LF are
    // handled in the loop.
    cell.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar& c : cell) {
        if (c == u'\t' || c == u'\r' || c == u'\n') {
            c = u' ';
        }
    }
    return cell;
}

QString CopiedText(int count) {
    return QStringLiteral("已复制%1条结果!").arg(count);
}

}  // namespace

void OpenFirstSelectedLink(const ReportList& list, StatusLine& status, DesktopServices& desktop) {
    // With nothing selected, FirstSelectedRow gives -1 and Cell answers an empty text for it, so
    // nothing opens.
    const QString link = list.Cell(list.FirstSelectedRow(), ResultColumn::Link);
    if (link.isEmpty()) {
        return;
    }
    // With a one-link list, a refused link makes the count 1, so the status reports one link.
    if (OpenWebLinks({link}, desktop) > 0) {
        status.Show(LinksNotOpenedText(1));
    }
}

void PopUpListMenu(const ReportList& list, QMenu& menu, const QPoint& pointer) {
    // -1 means no row is selected, so the menu's items are never offered on an empty selection
    // from here.
    if (list.FirstSelectedRow() == -1) {
        return;
    }
    menu.exec(pointer + kMenuOffset);
}

QStringList LinksFromFirstSelectedRow(const ReportList& list) {
    const int count = list.SelectedRowCount();
    const int first = list.FirstSelectedRow();
    QStringList links;
    // Every selected row lies at or below `first`, so first + count - 1 never passes the last row.
    // For example, with rows 2 and 7 selected the links come from rows 2 and 3.
    links.reserve(count);
    for (int i = 0; i < count; ++i) {
        links.append(list.Cell(first + i, ResultColumn::Link));
    }
    return links;
}

void OpenSelectedLinks(const ReportList& list, StatusLine& status, DesktopServices& desktop) {
    const int notOpened = OpenWebLinks(LinksFromFirstSelectedRow(list), desktop);
    if (notOpened > 0) {
        status.Show(LinksNotOpenedText(notOpened));
    }
}

void CopySelectedLinks(const ReportList& list, StatusLine& status, DesktopServices& desktop) {
    const QStringList links = LinksFromFirstSelectedRow(list);
    // The count is the number of rows taken, empty links included. It is shown only when
    // PutOnClipboard reports success.
    if (desktop.PutOnClipboard(links.join(QStringLiteral("\r\n")))) {
        status.Show(CopiedText(static_cast<int>(links.size())));
    }
}

void DeleteSelectedRows(ReportList& list) {
    // Deletion closes up the rows and leaves gaps in the numbers until Renumber writes 1 to n
    // again.
    list.DeleteSelectedRows();
    list.Renumber();
}

void DeleteAllRowsAfterConfirmation(ReportList& list, DesktopServices& desktop) {
    // The rows are deleted only when AskYesNo returns true.
    if (desktop.AskYesNo(QStringLiteral("确定删除全部内容？"), QStringLiteral("警告："))) {
        list.DeleteAllRows();
    }
}

void OpenMakerSite(DesktopServices& desktop) {
    // The fixed https address goes straight to the desktop, without passing through WebAddress.
    desktop.OpenAddress(QUrl(QString::fromUtf8(kMakerSiteUrl)));
}

void CopySelectedTitlesAndLinks(const ReportList& list, StatusLine& status, DesktopServices& desktop) {
    QStringList lines;
    // SelectedBlocks come sorted and merged, so each selected row gives exactly one line, in list
    // order, even for a scattered selection.
    for (const RowBlock& block : list.SelectedBlocks()) {
        for (int row = block.First; row <= block.Last; ++row) {
            lines.append(OnOneLine(list.Cell(row, ResultColumn::Title)) + u'\t' +
                         OnOneLine(list.Cell(row, ResultColumn::Link)));
        }
    }
    // The count is the number of lines, which is one per selected row.
    if (desktop.PutOnClipboard(lines.join(QStringLiteral("\r\n")))) {
        status.Show(CopiedText(static_cast<int>(lines.size())));
    }
}

}  // namespace ui
