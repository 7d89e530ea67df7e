// The main window: frame, keys, search button and the operations the search uses.
#include "ui/main_window.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMouseEvent>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

#include "search/control_table.h"
#include "search/search_run.h"
#include "ui/accessible_roles.h"
#include "ui/csv_export.h"
#include "ui/list_actions.h"
#include "ui/program_text.h"
#include "ui/tips.h"

namespace ui {

using search::ControlDesign;
using search::kControlTable;
using search::SearchRun;
namespace {

// Multi-line boxes hand their lines out joined by "\r\n", as the search and the settings file
// expect of a multi-line box.
QString ToWindowsLineBreaks(QString text) {
    // toPlainText separates lines with LF, so each one becomes "\r\n". For example, "a\nb" gives
    // "a\r\nb".
    return text.replace(u'\n', QStringLiteral("\r\n"));
}
QString ToQtLineBreaks(QString text) {
    // This is the reverse step for text written into a box: "a\r\nb" becomes "a\nb", and a lone CR
    // stays as it is.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace

MainWindow::MainWindow(std::filesystem::path programFolder, std::unique_ptr<DesktopServices> desktop)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      programFolder_(std::move(programFolder)),
      desktop_(std::move(desktop)),
      form_(BuildMainWindowForm(this)),
      status_(form_.状态条1) {
    // The default argument already supplies SystemDesktopServices. This check also covers a caller
    // that passes nullptr, so desktop_ is never null afterwards.
    if (desktop_ == nullptr) {
        desktop_ = SystemDesktopServices();
    }
    // The cookies live beside the settings, from one start to the next.
    serviceSession_.KeepCookiesIn(programFolder_);
    setObjectName("MainWindow");
    InstallAccessibleRoles();
    setWindowTitle("拾穗集搜索采集器 v1.0");
    // A fixed client size means the user cannot resize the window. PlaceCentred uses kOuterSize,
    // frame included, because move() places the frame's corner.
    setFixedSize(kClientSize);
    PlaceCentred();

    // Closes the window as the close button does, from whichever control has the focus.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    connect(form_.按钮EX1, &QPushButton::clicked, this, &MainWindow::onSearchClicked);
    connect(form_.tips, &QTimer::timeout, this, &MainWindow::onTipsTimeout);
    ConnectListActions();
    SetUpInputConveniences();
    // Direct, so the step runs before the control handles the press.
    connect(this, &MainWindow::leftButtonPressed, this, &MainWindow::onLeftButtonPressed,
            Qt::DirectConnection);
    // For each table row that asks for it, the control and all its children get this window as
    // event filter. eventFilter then reports their left presses through leftButtonPressed.
    for (const ControlDesign& design : kControlTable) {
        if (design.LeftPressWatched) {
            WatchLeftButton(form_.Widget(design.Id));
        }
    }
    // The timer starts last, after its timeout is connected, so the first tip appears
    // kTipsPeriodMs (20 s) after construction.
    form_.tips->start();
}

void MainWindow::ConnectListActions() {
    // Every connection has this window as context, so the handlers end with the window. The
    // lambdas hold the list pointer and this.
    ReportList* list = form_.超级列表框1;
    connect(list, &ReportList::listDoubleClicked, this,
            [this, list] { OpenFirstSelectedLink(*list, status_, *desktop_); });
    connect(list, &QWidget::customContextMenuRequested, this, [this, list](const QPoint& pointer) {
        // With the list's CustomContextMenu policy, the position comes in the viewport's
        // coordinates, so it is mapped from the viewport, not from the table widget.
        PopUpListMenu(*list, *form_.ListMenu, list->viewport()->mapToGlobal(pointer));
    });
    connect(form_.OpenSelectedItem, &QAction::triggered, this,
            [this, list] { OpenSelectedLinks(*list, status_, *desktop_); });
    connect(form_.CopySelectedItem, &QAction::triggered, this,
            [this, list] { CopySelectedLinks(*list, status_, *desktop_); });
    connect(form_.DeleteSelectedItem, &QAction::triggered, this, [list] { DeleteSelectedRows(*list); });
    connect(form_.DeleteAllItem, &QAction::triggered, this,
            [this, list] { DeleteAllRowsAfterConfirmation(*list, *desktop_); });
    connect(form_.AdvertItem, &QAction::triggered, this, [this] { OpenMakerSite(*desktop_); });
    connect(form_.CopyTitlesAndLinksItem, &QAction::triggered, this,
            [this, list] { CopySelectedTitlesAndLinks(*list, status_, *desktop_); });
    connect(form_.ExportCsvItem, &QAction::triggered, this,
            [this, list] { ExportRowsToCsv(*list, form_.编辑框1->toPlainText(), status_, *desktop_); });
}

// Which option a press on each input box selects.
void MainWindow::SetUpInputConveniences() {
    // 编辑框5 and 编辑框6 both select 单选框EX5. On a press, conveniences_.Run finds the rule by the
    // control that was pressed.
    conveniences_.SelectOnPress(form_.编辑框2, form_.单选框EX4);
    conveniences_.SelectOnPress(form_.编辑框5, form_.单选框EX5);
    conveniences_.SelectOnPress(form_.编辑框6, form_.单选框EX5);
    conveniences_.SelectOnPress(form_.编辑框4, form_.单选框EX7);
    conveniences_.LimitDatesOnPress(form_.日期框_起始, form_.日期框_截止, form_.单选框5);
}

void MainWindow::PlaceCentred() {
    // This centres the window on its current screen. For example, a 1920 x 1080 screen at the
    // origin gives (437, 247) for the 1045 x 586 outer size, since the halves are rounded down.
    const QRect screenArea = screen()->geometry();
    move(screenArea.left() + (screenArea.width() - kOuterSize.width()) / 2,
         screenArea.top() + (screenArea.height() - kOuterSize.height()) / 2);
}

// A date box hands the press to the inner parts it is made of, so they are watched too.
void MainWindow::WatchLeftButton(QWidget* control) {
    // findChildren searches recursively, so parts nested more deeply are watched too. Only the
    // children that exist at this moment get the filter.
    control->installEventFilter(this);
    for (QWidget* part : control->findChildren<QWidget*>()) {
        part->installEventFilter(this);
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only left presses are reported; every other event and button passes by untouched.
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        QWidget* control = qobject_cast<QWidget*>(watched);
        // The loop climbs from the pressed part to the table's control. It stops at a widget whose
        // parent is a group box or this window, or at a widget with no parent. A date box's inner
        // edit therefore yields the date box itself.
        while (control != nullptr && control->parentWidget() != nullptr &&
               qobject_cast<QGroupBox*>(control->parentWidget()) == nullptr &&
               control->parentWidget() != this) {
            control = control->parentWidget();
        }
        // The filter sees the press before the watched widget does, so the handler runs first.
        emit leftButtonPressed(control);
    }
    // The base returns false, which lets the press go on to the control.
    return QWidget::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The flag is set before closing is emitted. A search woken from WaitProcessingEvents by
    // closing therefore already finds WindowClosed() true.
    windowClosed_ = true;
    emit closing();
    // The close is always accepted; nothing in this handler can cancel it.
    event->accept();
}

void MainWindow::onSearchClicked() {
    // The run gets this window as its WindowControls, the folder that holds config.ini, and the
    // session that lasts as long as the window.
    SearchRun(*this, programFolder_, serviceSession_);
}

void MainWindow::onTipsTimeout() {
    ShowNextTip(status_);
}

void MainWindow::onLeftButtonPressed(QWidget* control) {
    // A press on the line under the list opens the project's home page and skips the input rules.
    if (control == form_.透明标签2) {
        OpenMakerSite(*desktop_);
        return;
    }
    conveniences_.Run(control);
}

bool MainWindow::IsSelected(Control control) const {
    // A control that is not a button, such as an edit box, answers false.
    const auto* button = qobject_cast<const QAbstractButton*>(form_.Widget(control));
    return button != nullptr && button->isChecked();
}

void MainWindow::SetSelected(Control control, bool selected) {
    // Other controls are left as they are. setChecked does not go through nextCheckState, so a
    // RadioButton changes on its own and its group may hold several selected buttons.
    if (auto* button = qobject_cast<QAbstractButton*>(form_.Widget(control))) {
        button->setChecked(selected);
    }
}

std::string MainWindow::Text(Control control) const {
    QWidget* widget = form_.Widget(control);
    // A single-line box gives its text unchanged, a multi-line box gives it with "\r\n" breaks,
    // and any other control gives an empty string.
    if (const auto* line = qobject_cast<const QLineEdit*>(widget)) {
        return ToProgramText(line->text());
    }
    if (const auto* lines = qobject_cast<const QPlainTextEdit*>(widget)) {
        return ToProgramText(ToWindowsLineBreaks(lines->toPlainText()));
    }
    return {};
}

void MainWindow::SetText(Control control, const std::string& text) {
    QWidget* widget = form_.Widget(control);
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        // Other kinds of control ignore the text.
        line->setText(ToQString(text));
    } else if (auto* lines = qobject_cast<QPlainTextEdit*>(widget)) {
        lines->setPlainText(ToQtLineBreaks(ToQString(text)));
    }
}

std::string MainWindow::Caption() const {
    return ToProgramText(form_.按钮EX1->text());
}

void MainWindow::SetCaption(const std::string& caption) {
    form_.按钮EX1->setText(ToQString(caption));
    // The caption decides whether the button takes presses, so each change of caption checks that
    // again.
    ShowWhetherTheButtonTakesPresses();
}

void MainWindow::SetManualPageInProgress(bool inProgress) {
    manualPageInProgress_ = inProgress;
    ShowWhetherTheButtonTakesPresses();
}

// During a manual page the button takes no press, unless it can stop an automatic run.
void MainWindow::ShowWhetherTheButtonTakesPresses() {
    // For example: outside a manual page the button is enabled. During one it stays enabled only
    // while its caption is exactly "Stop".
    form_.按钮EX1->setEnabled(!manualPageInProgress_ || form_.按钮EX1->text() == QStringLiteral("Stop"));
}

DateTime MainWindow::DateValue(Control control) const {
    // A control that is not a DateBox gives a default DateTime, and SetDateValue ignores it.
    if (const auto* date = dynamic_cast<const DateBox*>(form_.Widget(control))) {
        return date->Value();
    }
    return {};
}

void MainWindow::SetDateValue(Control control, const DateTime& value) {
    if (auto* date = dynamic_cast<DateBox*>(form_.Widget(control))) {
        date->SetValue(value);
    }
}

int MainWindow::RowCount() const {
    // This counts stored rows, including rows appended but not yet shown during the repaint hold,
    // so it agrees with the indexes that AppendRow returns.
    return form_.超级列表框1->RowCount();
}

int MainWindow::AppendRow(const std::string& firstCell) {
    // The returned index can be used with SetCell at once, even before the list shows the row.
    return form_.超级列表框1->AppendRow(ToQString(firstCell));
}

void MainWindow::SetCell(int row, ResultColumn column, const std::string& text) {
    form_.超级列表框1->SetCell(row, column, ToQString(text));
}

std::string MainWindow::Cell(int row, ResultColumn column) const {
    return ToProgramText(form_.超级列表框1->Cell(row, column));
}

void MainWindow::DeleteAllRows() {
    form_.超级列表框1->DeleteAllRows();
}

void MainWindow::SetStatusText(const std::string& text) {
    status_.Show(ToQString(text));
}

std::string MainWindow::StatusText() const {
    return ToProgramText(status_.Text());
}

void MainWindow::ProcessPendingEvents() {
    // This handles the events already waiting and returns without waiting for more.
    QCoreApplication::processEvents();
}

// A closing window ends the wait at once.
void MainWindow::WaitProcessingEvents(int milliseconds) {
    // A local event loop keeps the window painting and answering input while it waits. It returns
    // on the timer or on closing, whichever comes first.
    QEventLoop loop;
    // Both the timer and the connection have `loop` as context, so neither outlives this call.
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    connect(this, &MainWindow::closing, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace ui
