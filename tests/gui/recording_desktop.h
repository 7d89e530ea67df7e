// Desktop services that are recorded instead of reaching the desktop: what would be opened in the
// browser, what the clipboard was given, and which Yes/No boxes and save dialogs were asked,
// answered as the test says. No box ever blocks a test and nothing leaves the machine.
#pragma once

#include <QApplication>
#include <QStringList>
#include <QUrl>
#include <optional>
#include <utility>
#include <vector>

#include "ui/desktop_services.h"

namespace testsupport {

struct RecordingDesktop : ui::DesktopServices {
    QStringList Opened;
    bool PopUpShownWhileOpening = false;
    QStringList Clipboard;
    bool ClipboardTakesText = true;
    std::vector<std::pair<QString, QString>> Questions;  // text, caption
    bool AnswerYes = false;
    QStringList SaveDialogs;            // the default path each save dialog opened on
    std::optional<QString> SaveAnswer;  // the path chosen; none cancels

    void OpenAddress(const QUrl& address) override {
        Opened.append(address.toString());
        PopUpShownWhileOpening = PopUpShownWhileOpening || QApplication::activePopupWidget() != nullptr;
    }
    bool PutOnClipboard(const QString& text) override {
        Clipboard.append(text);
        return ClipboardTakesText;
    }
    bool AskYesNo(const QString& text, const QString& caption) override {
        Questions.emplace_back(text, caption);
        return AnswerYes;
    }
    std::optional<QString> AskSaveFileName(const QString& defaultPath) override {
        SaveDialogs.append(defaultPath);
        return SaveAnswer;
    }
};

}  // namespace testsupport
