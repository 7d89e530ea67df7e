// The main window's form: the controls of the table at their places, sizes and start states.
#include "ui/main_window_form.h"

#include <cstddef>

#include "ui/fonts.h"
#include "ui/maker_site.h"

namespace ui {

using search::DesignOf;
namespace {

QWidget* ParentOf(const MainWindowForm& form, QWidget* window, Control control) {
    const std::optional<Control> parent = DesignOf(control).Parent;
    return parent ? form.Widget(*parent) : window;
}

void BuildListMenu(MainWindowForm& form, QWidget* window) {
    form.ListMenu = new QMenu("菜单", window);
    form.ListMenu->setObjectName("ListMenu");
    form.ListMenu->setFont(DefaultFont());
    form.OpenSelectedItem = form.ListMenu->addAction("打开所选链接");
    form.CopySelectedItem = form.ListMenu->addAction("复制所选链接");
    form.DeleteSelectedItem = form.ListMenu->addAction("删除所选");
    form.DeleteAllItem = form.ListMenu->addAction("删除全部");
    form.AdvertItem = form.ListMenu->addAction(QString::fromUtf8(kAdvertCaption));
    form.AdvertItem->setObjectName("AdvertItem");
    // The items that take rows elsewhere, apart from the five above.
    form.ListMenu->addSeparator();
    form.CopyTitlesAndLinksItem = form.ListMenu->addAction("复制所选标题和链接");
    form.CopyTitlesAndLinksItem->setObjectName("CopyTitlesAndLinksItem");
    form.ExportCsvItem = form.ListMenu->addAction("导出为CSV…");
    form.ExportCsvItem->setObjectName("ExportCsvItem");
}

}  // namespace

MainWindowForm BuildMainWindowForm(QWidget* window) {
    MainWindowForm form;
    // In table order, so each group box exists before the controls it holds.
#define CONTROL(name, kind, ...)                                                                \
    form.name = ControlBuilder<ControlKind::kind>::Build(ParentOf(form, window, Control::name), \
                                                         DesignOf(Control::name));
#include "search/window_controls.def"
#undef CONTROL

    form.tips = new QTimer(window);
    form.tips->setObjectName("tips");
    form.tips->setInterval(kTipsPeriodMs);
    BuildListMenu(form, window);
    return form;
}

QWidget* MainWindowForm::Widget(Control control) const {
    QWidget* const widgets[] = {
#define CONTROL(name, ...) name,
#include "search/window_controls.def"
#undef CONTROL
    };
    return widgets[static_cast<std::size_t>(control)];
}

}  // namespace ui
