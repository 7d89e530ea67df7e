// The shown window with rows in its list, and the mouse as the user works the list: clicks with
// modifiers, double-clicks, and right-clicks that read or choose from the pop-up menu.
#pragma once

#include <QContextMenuEvent>
#include <QMenu>
#include <QScreen>
#include <QTimer>

#include "tests/gui/window_fixture.h"

namespace testsupport {

using search::ResultColumn;

inline QString Link(int row) {
    return QStringLiteral("http://example.com/%1").arg(row);
}

inline QString Title(int row) {
    return QStringLiteral("title %1").arg(row);
}

class ShownRows : public ShownWindow {
protected:
    void Fill(int count) {
        for (int i = 0; i < count; ++i) {
            const int row = List()->AppendRow(QString::number(i + 1));
            List()->SetCell(row, ResultColumn::Title, Title(i));
            List()->SetCell(row, ResultColumn::Link, Link(i));
        }
        List()->ShowNewRows();
    }

    void Click(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, modifiers,
                          List()->visualRect(List()->model()->index(row, 1)).center());
    }

    void DoubleClick(const QPoint& point) {
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, point);
        QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, point);
    }

    void DoubleClickRow(int row) { DoubleClick(List()->visualRect(List()->model()->index(row, 1)).center()); }

    QPoint BelowTheLastRow() const { return {100, List()->viewport()->height() - 5}; }

    // The titles of the rows, and whether column 0 numbers them from 1.
    QStringList Titles() const {
        QStringList titles;
        for (int row = 0; row < List()->RowCount(); ++row) {
            titles.append(List()->Cell(row, ResultColumn::Title));
        }
        return titles;
    }
    bool NumberedFromOne() const {
        for (int row = 0; row < List()->RowCount(); ++row) {
            if (List()->Cell(row, ResultColumn::Number) != QString::number(row + 1)) {
                return false;
            }
        }
        return true;
    }

    // A right-click at `point` of the viewport as the platform reports it: the press, then the
    // context-menu request. A menu that pops up is read and then closed, or `choose` is picked.
    struct PopUp {
        bool Shown = false;
        QPoint TopLeft;
    };
    PopUp RightClick(const QPoint& point, QAction* choose = nullptr) {
        PopUp seen;
        QTimer inspect;
        inspect.setSingleShot(true);
        QObject::connect(&inspect, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr) {
                return;
            }
            seen = {true, menu->pos()};
            if (choose != nullptr) {
                menu->setActiveAction(choose);
                QTest::keyClick(menu, Qt::Key_Return);
            } else {
                menu->close();
            }
        });
        inspect.start(0);
        const QPoint global = List()->viewport()->mapToGlobal(point);
        QTest::mousePress(List()->viewport(), Qt::RightButton, {}, point);
        QContextMenuEvent request(QContextMenuEvent::Mouse, point, global);
        QApplication::sendEvent(List()->viewport(), &request);
        QTest::mouseRelease(List()->viewport(), Qt::RightButton, {}, point);
        QCoreApplication::processEvents();
        return seen;
    }

    // A point of row `row` that lies well inside the screen, so the menu needs no moving to fit.
    QPoint InsideScreenOnRow(int row) const {
        const QRect screen = window_->screen()->geometry();
        QPoint point = List()->viewport()->mapFromGlobal(screen.center() - QPoint(100, 100));
        point.setY(List()->visualRect(List()->model()->index(row, 1)).center().y());
        return point;
    }
};

}  // namespace testsupport
