// The desktop's own services: the clipboard takes the links as plain text, line breaks included,
// the Yes/No box shows its text and caption, has no owner window and tells which button was
// pressed, and the save dialog opens on the proposed file and hands back the chosen one. The boxes
// are answered by the test as soon as they show.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimer>

#include "ui/desktop_services.h"

namespace ui {
namespace {

TEST(SystemDesktop, TheClipboardTakesThePlainTextAndReplacesWhatItHeld) {
    const std::unique_ptr<DesktopServices> desktop = SystemDesktopServices();
    QGuiApplication::clipboard()->setText("earlier");
    const QString links = QStringLiteral("http://a.example/1\r\nhttp://b.example/二\r\n\r\nc");
    ASSERT_TRUE(desktop->PutOnClipboard(links));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), links);
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasText());
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasHtml());
}

struct BoxSeen {
    QString text;
    QString caption;
    bool hasOwner = true;
    int buttons = 0;
};

// Presses `button` on the message box once it is up, and tells what the box showed.
BoxSeen Answer(QMessageBox::StandardButton button, const std::function<bool()>& ask, bool& answer) {
    BoxSeen seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        poll.stop();
        seen = {box->text(), box->windowTitle(), box->parentWidget() != nullptr,
                static_cast<int>(box->buttons().size())};
        box->button(button)->click();
    });
    poll.start(10);
    answer = ask();
    return seen;
}

TEST(SystemDesktop, TheYesNoBoxShowsItsTextAndCaptionAndTellsTheAnswer) {
    const std::unique_ptr<DesktopServices> desktop = SystemDesktopServices();
    const auto ask = [&] {
        return desktop->AskYesNo(QStringLiteral("确定删除全部内容？"), QStringLiteral("警告："));
    };
    bool answer = true;
    const BoxSeen seen = Answer(QMessageBox::No, ask, answer);
    EXPECT_FALSE(answer);
    EXPECT_EQ(seen.text, QStringLiteral("确定删除全部内容？"));
    EXPECT_EQ(seen.caption, QStringLiteral("警告："));
    EXPECT_FALSE(seen.hasOwner);
    EXPECT_EQ(seen.buttons, 2);

    Answer(QMessageBox::Yes, ask, answer);
    EXPECT_TRUE(answer);
}

// Runs `answer` on the file dialog once it is up.
std::optional<QString> AnswerSaveDialog(DesktopServices& desktop, const QString& defaultPath,
                                        const std::function<void(QFileDialog&)>& answer) {
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            poll.stop();
            answer(*dialog);
        }
    });
    poll.start(10);
    return desktop.AskSaveFileName(defaultPath);
}

TEST(SystemDesktop, TheSaveDialogOpensOnTheProposedFileAndHandsBackTheChosenOneWithItsSuffix) {
    const std::unique_ptr<DesktopServices> desktop = SystemDesktopServices();
    QTemporaryDir folder;
    const QString proposed = folder.filePath(QStringLiteral("结果_手机_20240305-0708.csv"));
    const std::optional<QString> chosen = AnswerSaveDialog(*desktop, proposed, [&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("导出为CSV"));
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_FALSE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_EQ(dialog.directory().absolutePath(), QDir(folder.path()).absolutePath());
        EXPECT_EQ(dialog.selectedFiles(), QStringList{proposed});
        dialog.selectFile(folder.filePath(QStringLiteral("早报")));
        static_cast<QDialog&>(dialog).accept();  // QFileDialog::accept, which checks the name
    });
    EXPECT_EQ(chosen, folder.filePath(QStringLiteral("早报.csv")));
}

TEST(SystemDesktop, ACancelledSaveDialogHandsBackNothing) {
    const std::unique_ptr<DesktopServices> desktop = SystemDesktopServices();
    QTemporaryDir folder;
    EXPECT_EQ(
        AnswerSaveDialog(*desktop, folder.filePath("a.csv"), [](QFileDialog& dialog) { dialog.reject(); }),
        std::nullopt);
}

}  // namespace
}  // namespace ui
