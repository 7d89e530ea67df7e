// The main window: the form's controls in a fixed, centred frame without a maximize button, the
// keys the window handles (Esc closes it, Enter does nothing), the search button, the result list's
// actions, the input boxes' conveniences, the tips, and the window as the search reads and writes it.
#pragma once

#include <QWidget>
#include <filesystem>
#include <memory>

#include "search/service_session.h"
#include "search/window_controls.h"
#include "ui/desktop_services.h"
#include "ui/input_conveniences.h"
#include "ui/main_window_form.h"
#include "ui/status_line.h"

namespace ui {

using search::Control;
using search::DateTime;
using search::ResultColumn;
using search::WindowControls;

class MainWindow : public QWidget, public WindowControls {
    Q_OBJECT
public:
    // `programFolder` holds config.ini. The window is placed centred on its screen, not shown. The
    // list's actions open, copy and ask through `desktop`.
    explicit MainWindow(std::filesystem::path programFolder,
                        std::unique_ptr<DesktopServices> desktop = SystemDesktopServices());

    const MainWindowForm& Form() const { return form_; }
    // The first field of the status bar 状态条1, which shows every status text.
    StatusLine& Status() { return status_; }

    bool IsSelected(Control control) const override;
    void SetSelected(Control control, bool selected) override;
    std::string Text(Control control) const override;
    void SetText(Control control, const std::string& text) override;
    std::string Caption() const override;
    void SetCaption(const std::string& caption) override;
    bool ManualPageInProgress() const override { return manualPageInProgress_; }
    void SetManualPageInProgress(bool inProgress) override;
    DateTime DateValue(Control control) const override;
    void SetDateValue(Control control, const DateTime& value) override;
    int RowCount() const override;
    int AppendRow(const std::string& firstCell) override;
    void SetCell(int row, ResultColumn column, const std::string& text) override;
    std::string Cell(int row, ResultColumn column) const override;
    void DeleteAllRows() override;
    void SetStatusText(const std::string& text) override;
    std::string StatusText() const override;
    // The window shows the page in the status text alone.
    void PageStarting(std::int64_t) override {}
    void ProcessPendingEvents() override;
    void WaitProcessingEvents(int milliseconds) override;
    bool WindowClosed() const override { return windowClosed_; }

signals:
    // The window is about to close, by the close button, the system menu or Esc: a wait between
    // pages ends at once, and start-up saves what the window holds.
    void closing();
    // The left mouse button went down on a control whose press the control table watches (the page
    // boxes, the custom-site box, the date boxes, the line under the list); the press then goes on
    // to the control as usual.
    void leftButtonPressed(QWidget* control);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void onSearchClicked();
    void onTipsTimeout();
    void onLeftButtonPressed(QWidget* control);

private:
    void PlaceCentred();
    void WatchLeftButton(QWidget* control);
    void ConnectListActions();
    void SetUpInputConveniences();
    void ShowWhetherTheButtonTakesPresses();

    std::filesystem::path programFolder_;
    std::unique_ptr<DesktopServices> desktop_;
    MainWindowForm form_;
    StatusLine status_;
    InputConveniences conveniences_;
    bool windowClosed_ = false;
    bool manualPageInProgress_ = false;
    // The searches' cookies and pauses, kept for the window's life.
    search::ServiceSession serviceSession_;
};

}  // namespace ui
