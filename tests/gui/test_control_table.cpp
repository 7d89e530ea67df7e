// The window's widgets against the control table: each row is a widget named after it, in its
// group box, at its place with its text, state, font and colour; every control lies inside its
// parent and none overlaps another but where the design means it to; and the test window starts as
// the real one does.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "search/control_table.h"
#include "tests/gui/shown_text.h"
#include "tests/support/fake_window.h"
#include "ui/main_window.h"

namespace ui {

using search::ControlFont;
using search::DesignOf;
using search::kControlTable;
using search::RadioGroupOf;
using search::TextColour;
namespace {

class ControlTable : public ::testing::Test {
protected:
    QTemporaryDir folder_;
    std::unique_ptr<MainWindow> window_ = std::make_unique<MainWindow>(folder_.path().toStdU16String());

    QWidget* WidgetOf(const ControlDesign& design) const { return window_->Form().Widget(design.Id); }
    QWidget* ParentOf(const ControlDesign& design) const {
        return design.Parent ? window_->Form().Widget(*design.Parent) : window_.get();
    }
};

QString Utf16(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QRect PlaceOf(const ControlDesign& design) {
    return {design.X, design.Y, design.Width, design.Height};
}

std::string NameOf(const ControlDesign& design) {
    return std::string(design.Name);
}

TEST_F(ControlTable, EveryRowIsAWidgetNamedAfterItInItsParentAtItsPlace) {
    for (const ControlDesign& design : kControlTable) {
        SCOPED_TRACE(NameOf(design));
        QWidget* widget = WidgetOf(design);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->objectName(), Utf16(design.Name));
        EXPECT_EQ(window_->findChild<QWidget*>(Utf16(design.Name)), widget);
        EXPECT_EQ(widget->parentWidget(), ParentOf(design));
        EXPECT_EQ(widget->geometry(), PlaceOf(design));
        if (const std::optional<QString> text = testsupport::ShownText(widget)) {
            EXPECT_EQ(*text, Utf16(design.Text));
        }
    }
}

TEST_F(ControlTable, EveryOptionStartsInItsStateAndEveryTextInItsFontAndColour) {
    for (const ControlDesign& design : kControlTable) {
        SCOPED_TRACE(NameOf(design));
        QWidget* widget = WidgetOf(design);
        if (auto* option = qobject_cast<QAbstractButton*>(widget);
            option != nullptr && option->isCheckable()) {
            EXPECT_EQ(option->isChecked(), design.Selected);
        } else {
            EXPECT_FALSE(design.Selected) << "only an option can start selected";
        }

        const QFont font = widget->font();
        EXPECT_EQ(font.pixelSize(), design.Font == ControlFont::Caption ? 14 : 12);
        EXPECT_EQ(font.bold(), design.Font == ControlFont::Bold);
        EXPECT_EQ(font.families().value(0) == QStringLiteral("幼圆"), design.Font != ControlFont::Default);

        const QColor colour = widget->palette().color(QPalette::WindowText);
        switch (design.Colour) {
            case TextColour::Blue:
                EXPECT_EQ(colour, QColor(0, 0, 255));
                break;
            case TextColour::Red:
                EXPECT_EQ(colour, QColor(255, 0, 0));
                break;
            case TextColour::Default:
                EXPECT_EQ(colour, QApplication::palette(widget).color(QPalette::WindowText));
                break;
        }
    }
}

TEST_F(ControlTable, EveryControlLiesInsideItsParent) {
    for (const ControlDesign& design : kControlTable) {
        SCOPED_TRACE(NameOf(design));
        QRect place = WidgetOf(design)->geometry();
        // The design sets the list one pixel left of the window's edge (see the table); the rest of
        // it lies inside.
        if (design.Id == Control::超级列表框1) {
            EXPECT_EQ(place.left(), -1);
            place.setLeft(0);
        }
        EXPECT_TRUE(ParentOf(design)->rect().contains(place))
            << "parent " << ParentOf(design)->rect().width() << " x " << ParentOf(design)->rect().height();
    }
}

// The overlaps the design means, each explained at its row of the table.
const std::pair<Control, Control> kIntendedOverlaps[] = {
    {Control::单选框EX3, Control::单选框EX7},
    {Control::单选框EX7, Control::编辑框4},
    {Control::标签2, Control::编辑框3},
    {Control::编辑框1, Control::按钮EX1},
};

TEST_F(ControlTable, NoTwoControlsOfOneParentOverlapButWhereTheDesignMeansIt) {
    for (auto first = kControlTable.begin(); first != kControlTable.end(); ++first) {
        for (auto second = first + 1; second != kControlTable.end(); ++second) {
            if (first->Parent != second->Parent) {
                continue;
            }
            SCOPED_TRACE(NameOf(*first) + " and " + NameOf(*second));
            const bool intended = std::find(std::begin(kIntendedOverlaps), std::end(kIntendedOverlaps),
                                            std::pair(first->Id, second->Id)) != std::end(kIntendedOverlaps);
            EXPECT_EQ(WidgetOf(*first)->geometry().intersects(WidgetOf(*second)->geometry()), intended);
        }
    }
}

// In the overlaps the later control of the table is drawn on top: 编辑框4 over 单选框EX7's right part.
TEST_F(ControlTable, TheLaterOfTwoOverlappingControlsIsOnTop) {
    for (const auto& [under, over] : kIntendedOverlaps) {
        QWidget* top = WidgetOf(DesignOf(over));
        const QRect shared = WidgetOf(DesignOf(under))->geometry() & top->geometry();
        SCOPED_TRACE(NameOf(DesignOf(over)));
        QWidget* hit = top->parentWidget()->childAt(shared.center());
        while (hit != nullptr && hit->parentWidget() != top->parentWidget()) {
            hit = hit->parentWidget();
        }
        EXPECT_EQ(hit, top);
    }
}

// The test window stands in for the real one in the search's tests, so both start alike; only the
// dates differ, the real ones being the time of creation and the test window's a fixed time.
TEST_F(ControlTable, TheTestWindowStartsAsTheRealOne) {
    const testsupport::FakeWindow fake;
    for (const ControlDesign& design : kControlTable) {
        SCOPED_TRACE(NameOf(design));
        EXPECT_EQ(fake.IsSelected(design.Id), window_->IsSelected(design.Id));
        EXPECT_EQ(fake.Text(design.Id), window_->Text(design.Id));
    }
    EXPECT_EQ(fake.Caption(), window_->Caption());
    EXPECT_EQ(fake.RowCount(), window_->RowCount());
    EXPECT_EQ(fake.StatusText(), window_->StatusText());
}

// The test window's radio groups come from the table; the real window's are the radio buttons of
// each group box.
TEST_F(ControlTable, TheRadioGroupsAreThoseOfTheRealWindow) {
    for (const ControlDesign& design : kControlTable) {
        if (design.Kind != ControlKind::RadioButton) {
            EXPECT_TRUE(RadioGroupOf(design.Id).empty()) << NameOf(design);
            continue;
        }
        SCOPED_TRACE(NameOf(design));
        QList<QWidget*> group;
        for (Control member : RadioGroupOf(design.Id)) {
            group.append(window_->Form().Widget(member));
        }
        QList<QWidget*> siblings;
        for (RadioButton* sibling :
             ParentOf(design)->findChildren<RadioButton*>(Qt::FindDirectChildrenOnly)) {
            siblings.append(sibling);
        }
        std::sort(group.begin(), group.end());
        std::sort(siblings.begin(), siblings.end());
        EXPECT_EQ(group, siblings);
    }
}

}  // namespace
}  // namespace ui
