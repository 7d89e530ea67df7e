// The main window's form: every control at its place with its text, font and initial state, the
// frame, the list, the status bar, the menu and the timer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <memory>

#include "tests/gui/shown_text.h"
#include "ui/main_window.h"

namespace ui {
namespace {

// Each test gets a fresh MainWindow built over its own temporary folder and never shown, so these
// tests read only the state that construction leaves behind.
class WindowForm : public ::testing::Test {
protected:
    // Declared before window_ on purpose: members are built in declaration order, and the window's
    // initializer reads this folder's path, so the reverse order would read an unconstructed
    // QTemporaryDir; the folder is also destroyed after the window.
    QTemporaryDir folder_;
    std::unique_ptr<MainWindow> window_ = std::make_unique<MainWindow>(folder_.path().toStdU16String());

    // findChild searches recursively by default, so controls nested inside group boxes are found
    // by object name alone; the result is nullptr both when no object has that name and when it is
    // not a T.
    template <typename T = QWidget>
    T* Find(const char* name) const {
        return window_->findChild<T*>(QString::fromUtf8(name));
    }
};

// One row of the expected layout: a control's object name, the name of the widget that must be its
// direct parent, its geometry in that parent's coordinates, and the text it must show.
struct Placed {
    const char* Name;
    const char* Container;  // "" for the window itself
    QRect Place;
    // nullptr skips the text check (the list and the date boxes), while "" demands an empty text.
    const char* Text;
};

// Places are relative to the container, as the design gives them.
const Placed kPlaces[] = {
    {"分组框1", "", {0, 0, 200, 112}, "换页设置"},
    {"分组框2", "", {216, 0, 192, 112}, "搜索来源"},
    {"分组框4", "", {424, 0, 408, 112}, "过滤"},
    {"分组框3", "", {848, 0, 192, 112}, "搜索"},
    {"超级列表框1", "", {-1, 114, 1040, 403}, nullptr},
    {"透明标签2",
     "",
     {0, 518, 1040, 16},
     "拾穗集搜索采集器是一款方便易用的百度搜索网址（seo检测、舆情检测）/贴吧/哔哩哔哩/微博信息采集器，"
     "可以帮助用户节省操作时间，让你轻松获取需要的内容。"},
    {"单选框EX4", "分组框1", {23, 34, 72, 16}, "手动选页"},
    {"标签1", "分组框1", {96, 28, 40, 24}, "页码:"},
    {"编辑框2", "分组框1", {136, 31, 40, 20}, "10"},
    {"单选框EX5", "分组框1", {23, 66, 72, 16}, "自动换页"},
    {"编辑框5", "分组框1", {96, 62, 32, 20}, "1"},
    {"标签3", "分组框1", {132, 62, 13, 24}, "-"},
    {"编辑框6", "分组框1", {145, 62, 32, 20}, "10"},
    {"单选框EX1", "分组框2", {18, 30, 72, 16}, "百度贴吧"},
    {"单选框EX2", "分组框2", {18, 53, 72, 16}, "新浪微博"},
    {"单选框EX3", "分组框2", {18, 77, 72, 16}, "All"},
    {"单选框EX6", "分组框2", {96, 30, 72, 16}, "Bilibili"},
    {"单选框EX8", "分组框2", {96, 53, 72, 16}, "Steam"},
    {"单选框EX7", "分组框2", {64, 76, 72, 18}, "自定义"},
    {"编辑框4", "分组框2", {120, 77, 56, 16}, ""},
    {"标签2", "分组框4", {16, 18, 168, 24}, "过滤所含关键字(\"|\"分割):"},
    {"编辑框3", "分组框4", {16, 40, 184, 56}, "垃圾|虚假|假冒"},
    {"单选框1", "分组框4", {216, 22, 64, 16}, "一天前"},
    {"单选框2", "分组框4", {216, 42, 64, 16}, "一周前"},
    {"单选框3", "分组框4", {216, 62, 64, 16}, "一月前"},
    {"单选框4", "分组框4", {216, 82, 64, 16}, "一年前"},
    {"单选框5", "分组框4", {280, 22, 56, 16}, "自定义"},
    {"单选框6", "分组框4", {336, 22, 56, 16}, "不限制"},
    {"日期框_起始", "分组框4", {282, 43, 110, 20}, nullptr},
    {"标签4", "分组框4", {280, 64, 112, 12}, "↑起始     截止↓"},
    {"日期框_截止", "分组框4", {282, 77, 110, 20}, nullptr},
    {"透明标签1", "分组框3", {22, 21, 48, 16}, "关键字:"},
    {"选择框1", "分组框3", {102, 23, 72, 12}, "搜索清空"},
    {"编辑框1", "分组框3", {22, 41, 149, 38}, ""},
    {"按钮EX1", "分组框3", {22, 78, 149, 19}, "SO"},
};

// For each row the control must exist, have the named container as its direct parent, not merely
// as an ancestor, and have exactly the given geometry. When the row has a text, ShownText must
// yield it; a control with no shown text reads as an empty QString, so it passes only against "".
TEST_F(WindowForm, EveryControlSitsInItsContainerAtItsPlaceWithItsText) {
    for (const Placed& expected : kPlaces) {
        SCOPED_TRACE(expected.Name);
        QWidget* control = Find(expected.Name);
        ASSERT_NE(control, nullptr);
        // The window case is picked by testing the first character, which relies on every row
        // giving "" rather than nullptr for the window.
        QWidget* container = *expected.Container == '\0' ? window_.get() : Find(expected.Container);
        EXPECT_EQ(control->parentWidget(), container);
        // Geometry is compared exactly, so 超级列表框1 must keep its x of -1 and its 403 height.
        EXPECT_EQ(control->geometry(), expected.Place);
        if (expected.Text != nullptr) {
            EXPECT_EQ(testsupport::ShownText(control).value_or(QString()), QString::fromUtf8(expected.Text));
        }
    }
}

// The design starts with one option on in each group except the time options, where only 单选框6 is
// on, and with the 选择框1 check box ticked; the list and the status text start empty.
TEST_F(WindowForm, OptionsStartInTheirDesignStates) {
    const std::pair<Control, bool> states[] = {
        {Control::单选框EX4, false}, {Control::单选框EX5, true},  {Control::单选框EX1, true},
        {Control::单选框EX2, false}, {Control::单选框EX3, false}, {Control::单选框EX6, false},
        {Control::单选框EX8, false}, {Control::单选框EX7, false}, {Control::单选框1, false},
        {Control::单选框2, false},   {Control::单选框3, false},   {Control::单选框4, false},
        {Control::单选框5, false},   {Control::单选框6, true},    {Control::选择框1, true},
    };
    for (const auto& [control, selected] : states) {
        // The trace shows the control's numeric enum value, so a failure names which entry of the
        // table differs.
        SCOPED_TRACE(static_cast<int>(control));
        EXPECT_EQ(window_->IsSelected(control), selected);
    }
    EXPECT_EQ(window_->RowCount(), 0);
    EXPECT_EQ(window_->StatusText(), "");
    EXPECT_EQ(window_->Caption(), "SO");
}

TEST_F(WindowForm, FrameIsFixedCentredAndHasNoMaximizeButton) {
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("拾穗集搜索采集器 v1.0"));
    // Equal minimum and maximum sizes are what make the frame impossible to resize.
    EXPECT_EQ(window_->minimumSize(), window_->maximumSize());
    EXPECT_EQ(window_->size(), kClientSize);
    const Qt::WindowFlags flags = window_->windowFlags();
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowStaysOnTopHint));

    // Centring is checked against the screen the window is on, using an outer size of 1045 by 586
    // and integer division: on a 1920 by 1080 screen at the origin the expected position is ((1920
    // - 1045) / 2, (1080 - 586) / 2) = (437, 247).
    const QRect screen = window_->screen()->geometry();
    EXPECT_EQ(window_->pos(), QPoint(screen.left() + (screen.width() - 1045) / 2,
                                     screen.top() + (screen.height() - 586) / 2));
}

TEST_F(WindowForm, CaptionsAndBoldLabelsUseTheDesignFaceAndChineseHasGlyphs) {
    struct FontCase {
        const char* Name;
        int PixelSize;
        bool Bold;
    };
    const FontCase cases[] = {
        {"分组框1", 14, false}, {"分组框2", 14, false}, {"分组框3", 14, false}, {"分组框4", 14, false},
        {"标签1", 12, true},    {"标签2", 12, true},    {"标签4", 12, true},    {"透明标签1", 14, false},
    };
    for (const FontCase& expected : cases) {
        SCOPED_TRACE(expected.Name);
        const QFont font = Find(expected.Name)->font();
        // value(0) yields an empty string when the family list is empty, so a font without a
        // family fails the comparison instead of indexing past the end.
        EXPECT_EQ(font.families().value(0), QStringLiteral("幼圆"));
        EXPECT_EQ(font.pixelSize(), expected.PixelSize);
        EXPECT_EQ(font.bold(), expected.Bold);
        // inFont asks whether the resolved font has a glyph for the character; the streamed
        // message appears only when the check fails.
        EXPECT_TRUE(QFontMetrics(font).inFont(QChar(u'换'))) << "Chinese would show as boxes";
    }
    // Controls inside a group box keep the default font, not the group box's caption font.
    for (const char* name : {"单选框EX4", "编辑框2", "单选框1", "选择框1", "按钮EX1"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Find(name)->font().pixelSize(), 12);
        EXPECT_FALSE(Find(name)->font().bold());
        EXPECT_TRUE(QFontMetrics(Find(name)->font()).inFont(QChar(u'页')));
    }
}

TEST_F(WindowForm, TransparentLabelsAreBlueAndRedAndPaintNoBackground) {
    auto* keywordLabel = Find<QLabel>("透明标签1");
    auto* description = Find<QLabel>("透明标签2");
    EXPECT_EQ(keywordLabel->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_EQ(description->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // With autoFillBackground off, the label paints no background and the parent shows through.
    EXPECT_FALSE(keywordLabel->autoFillBackground());
    EXPECT_FALSE(description->autoFillBackground());
    // Plain text format keeps characters of the description from being taken as rich-text markup.
    EXPECT_EQ(description->textFormat(), Qt::PlainText);
}

TEST_F(WindowForm, ReportListHasThreeDraggableColumnsThatDoNotSort) {
    auto* list = Find<QTableView>("超级列表框1");
    QHeaderView* header = list->horizontalHeader();
    // Asserted first because the loop below reads header data and widths for columns 0 to 2.
    ASSERT_EQ(list->model()->columnCount(), 3);
    const char* titles[] = {"序号", "标题", "链接"};
    // The three widths add up to 1035 of the list's 1040 pixels.
    const int widths[] = {50, 500, 485};
    for (int column = 0; column < 3; ++column) {
        EXPECT_EQ(list->model()->headerData(column, Qt::Horizontal).toString(),
                  QString::fromUtf8(titles[column]));
        EXPECT_EQ(list->columnWidth(column), widths[column]);
    }
    EXPECT_TRUE(header->sectionsMovable());
    // Header sections that take no clicks, together with sorting being off, mean a click on a
    // column title never reorders the rows.
    EXPECT_FALSE(header->sectionsClickable());
    EXPECT_FALSE(list->isSortingEnabled());
    // The mask keeps only the horizontal bits, so whatever vertical alignment the header carries
    // does not affect the comparison.
    EXPECT_EQ(header->defaultAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_TRUE(list->showGrid());
    EXPECT_EQ(list->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(list->verticalHeader()->isVisible());
    // A custom policy means the view emits a request signal rather than showing a built-in menu.
    EXPECT_EQ(list->contextMenuPolicy(), Qt::CustomContextMenu);
}

TEST_F(WindowForm, StatusBarIsOnePartAlongTheBottomWithoutSizeGrip) {
    auto* bar = Find<QStatusBar>("状态条1");
    EXPECT_FALSE(bar->isSizeGripEnabled());
    // QRect::bottom() is top + height - 1, so equality with the client height minus one puts the
    // bar's last pixel row on the window's last row.
    EXPECT_EQ(bar->geometry().bottom(), kClientSize.height() - 1);
    EXPECT_EQ(bar->geometry().left(), 0);
    EXPECT_EQ(bar->width(), kClientSize.width());
    // A single label among the bar's descendants is what makes it a one-part bar.
    EXPECT_EQ(bar->findChildren<QLabel*>().size(), 1);

    // The same text must read back both through StatusText and through the status object the
    // window exposes.
    window_->SetStatusText("abc");
    EXPECT_EQ(window_->StatusText(), "abc");
    EXPECT_EQ(window_->Status().Text(), "abc");
}

// The five items first and unchanged; after them a separator, then the copy of titles and links
// and the export.
TEST_F(WindowForm, ListMenuIsHiddenWithItsFiveItemsThenTheCopyAndExportItems) {
    // The menu is looked up by object name; it is a free-standing popup, which is why the check
    // further down finds no menu bar.
    auto* menu = Find<QMenu>("ListMenu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), QStringLiteral("菜单"));
    EXPECT_FALSE(menu->isVisible());
    const QList<QAction*> items = menu->actions();
    // Asserted so the indexing of items 0 to 7 below stays in range.
    ASSERT_EQ(items.size(), 8);
    const char* captions[] = {"打开所选链接", "复制所选链接", "删除所选", "删除全部"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(items[i]->text(), QString::fromUtf8(captions[i]));
    }
    // Compared by pointer identity with the form's item; only a non-empty text is required because
    // its text is not fixed here.
    EXPECT_EQ(items[4], window_->Form().AdvertItem);
    EXPECT_FALSE(items[4]->text().isEmpty());
    EXPECT_TRUE(items[5]->isSeparator());
    EXPECT_EQ(items[6], window_->Form().CopyTitlesAndLinksItem);
    EXPECT_EQ(items[6]->text(), QStringLiteral("复制所选标题和链接"));
    EXPECT_EQ(items[7], window_->Form().ExportCsvItem);
    EXPECT_EQ(items[7]->text(), QStringLiteral("导出为CSV…"));
    // Every item, the separator included, must be enabled and not checkable.
    for (QAction* item : items) {
        EXPECT_TRUE(item->isEnabled());
        EXPECT_FALSE(item->isCheckable());
    }
    EXPECT_TRUE(window_->findChildren<QMenuBar*>().isEmpty());
}

TEST_F(WindowForm, TipsTimerRunsEveryTwentySeconds) {
    auto* tips = window_->findChild<QTimer*>("tips");
    ASSERT_NE(tips, nullptr);
    // An interval of 20000 ms is 20 s; the timer must already be running after construction and
    // must repeat.
    EXPECT_EQ(tips->interval(), 20000);
    EXPECT_TRUE(tips->isActive());
    EXPECT_FALSE(tips->isSingleShot());
}

TEST_F(WindowForm, MultiLineBoxesWrapAndScroll) {
    for (const char* name : {"编辑框1", "编辑框3"}) {
        SCOPED_TRACE(name);
        auto* box = Find<QPlainTextEdit>(name);
        // WidgetWidth wraps lines at the box's visible width instead of scrolling sideways.
        EXPECT_EQ(box->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        EXPECT_EQ(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }
}

// Making the inactive highlight equal to the base colour, and highlighted text equal to plain
// text, hides a selection while the control lacks focus; the last check keeps the selection
// visible when it has focus.
TEST_F(WindowForm, SelectionOfEditBoxesAndListIsNotShownWithoutFocus) {
    for (const char* name : {"编辑框1", "编辑框2", "编辑框3", "编辑框4", "超级列表框1"}) {
        SCOPED_TRACE(name);
        const QPalette palette = Find(name)->palette();
        EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::Highlight),
                  palette.color(QPalette::Inactive, QPalette::Base));
        EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::HighlightedText),
                  palette.color(QPalette::Inactive, QPalette::Text));
        EXPECT_NE(palette.color(QPalette::Active, QPalette::Highlight),
                  palette.color(QPalette::Active, QPalette::Base));
    }
}

}  // namespace
}  // namespace ui
