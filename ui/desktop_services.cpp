// The desktop services of the running desktop, over Qt's desktop services, clipboard, message box
// and file dialog.
#include "ui/desktop_services.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>

namespace ui {
namespace {

class SystemServices : public DesktopServices {
public:
    void OpenAddress(const QUrl& address) override { QDesktopServices::openUrl(address); }

    // The clipboard gives no verdict of its own: it took the text when it hands the same text back.
    bool PutOnClipboard(const QString& text) override {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (clipboard == nullptr) {
            return false;
        }
        clipboard->setText(text);
        return clipboard->text() == text;
    }

    bool AskYesNo(const QString& text, const QString& caption) override {
        return QMessageBox::question(nullptr, caption, text, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    }

    // A name typed without a suffix gets ".csv", so the file opens in a spreadsheet program.
    std::optional<QString> AskSaveFileName(const QString& defaultPath) override {
        QFileDialog dialog(nullptr, QStringLiteral("导出为CSV"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilter(QStringLiteral("CSV 文件 (*.csv)"));
        dialog.setDefaultSuffix(QStringLiteral("csv"));
        dialog.selectFile(defaultPath);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return std::nullopt;
        }
        return dialog.selectedFiles().front();
    }
};

}  // namespace

std::unique_ptr<DesktopServices> SystemDesktopServices() {
    return std::make_unique<SystemServices>();
}

}  // namespace ui
