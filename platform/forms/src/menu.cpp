// Menus: the menu bar built from a form's menus, kept in step with their properties.
#include "forms/forms.h"

#include "internal.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

namespace forms {

// Menus register themselves with their form, which builds a Qt menu bar from them and keeps a map
// from each built menu to its action. A property change updates that one action when the bar is
// current, and otherwise asks for a rebuild. Triggered actions go through triggerMenu to
// clickMenu, and menuDepth holds rebuilds back until the outermost command has returned.
Menu::Menu(Form& parent, const std::string& caption) : Caption(this, caption), form_(&parent) {
    detail::implOf(*form_).addMenu(this);
}

Menu::Menu(Menu& parent, const std::string& caption)
    : Caption(this, caption), form_(parent.form_), parentMenu_(&parent) {
    // Joins the parent's items before addMenu, which may rebuild the bar at once and finds entries
    // through items().
    parent.items_.push_back(this);
    detail::implOf(*form_).addMenu(this);
}

Menu::~Menu() {
    // The parent is written to here, so it must outlive its entries.
    if (parentMenu_) {
        auto& v = parentMenu_->items_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    detail::implOf(*form_).removeMenu(this);
}

void Menu::propertyChanged(const void*) {
    // Only the entry's own action changes, so this is safe inside a menu's handler too.
    detail::FormImpl& fi = detail::implOf(*form_);
    if (!fi.menusDirty && fi.actions.count(this) != 0)
        fi.applyMenu(this);
    else
        fi.menusChanged();
}

namespace detail {

void clickMenu(Menu& menu) {
    // One disabled or hidden ancestor is enough to block the command, even if the entry itself is
    // enabled.
    for (Menu* m = &menu; m != nullptr; m = Access::parentMenu(*m))
        if (!m->Enabled || !m->Visible)
            return;
    if (menu.Caption == std::string("-"))
        return;
    Form& f = Access::form(menu);
    if (f.isUnloaded())
        return;
    // The handler may unload its own form, so the guard keeps the form object alive until OnClick
    // returns.
    FormGuard guard(f);
    if (menu.OnClick)
        menu.OnClick();
}

bool FormImpl::hasMenu(const Menu* m) const {
    return std::find(allMenus.begin(), allMenus.end(), m) != allMenus.end();
}

void FormImpl::addMenu(Menu* m) {
    allMenus.push_back(m);
    if (Access::parentMenu(*m) == nullptr)
        topMenus.push_back(m);
    menusChanged();
}

void FormImpl::removeMenu(Menu* m) {
    allMenus.erase(std::remove(allMenus.begin(), allMenus.end(), m), allMenus.end());
    // For an entry below another menu this finds nothing, as only menus without a parent are in
    // topMenus.
    topMenus.erase(std::remove(topMenus.begin(), topMenus.end(), m), topMenus.end());
    // No rebuild while the form goes away; just let no entry point at the menu any more.
    actions.clear();
    menuBar->clear();
    menusDirty = true;
}

void FormImpl::menusChanged() {
    menusDirty = true;
    // The action being triggered must outlive its own handler: rebuild afterwards.
    if (menuDepth > 0)
        return;
    rebuildMenus();
    refreshOuterSize();
}

void FormImpl::triggerMenu(Menu* m) {
    // The action holds a bare pointer, so it is looked up by address among the registered menus
    // before anything reads through it.
    if (!hasMenu(m))
        return;
    ++menuDepth;
    // Counts down on every way out of the function. With a command run inside another, depth goes
    // 2, 1, 0, and only the last step rebuilds, if something changed meanwhile.
    struct Done {
        FormImpl* fi;
        ~Done() {
            if (--fi->menuDepth == 0 && fi->menusDirty)
                fi->menusChanged();
        }
    } done{this};
    clickMenu(*m);
}

void FormImpl::applyMenu(const Menu* m) {
    auto it = actions.find(m);
    if (it == actions.end())
        return;
    QAction* a = it->second;
    if (m->Caption != std::string("-"))
        a->setText(QString::fromStdString(m->Caption));
    a->setEnabled(m->Enabled);
    a->setVisible(m->Visible);
}

void FormImpl::rebuildMenus() {
    // Cleared first, so that property changes after this go to the single action again.
    menusDirty = false;
    actions.clear();
    menuBar->clear();
    Form* f = self;
    for (Menu* top : topMenus) {
        const QString caption = QString::fromStdString(top->Caption);
        if (top->items().empty()) {
            QAction* a = menuBar->addAction(caption);
            QObject::connect(a, &QAction::triggered, [f, top] { implOf(*f).triggerMenu(top); });
            actions[top] = a;
            applyMenu(top);
            continue;
        }
        QMenu* menu = menuBar->addMenu(caption);
        // A menu with entries is represented by its drop-down's own action, so enabling or hiding
        // it affects the whole drop-down.
        actions[top] = menu->menuAction();
        applyMenu(top);
        for (Menu* item : top->items()) {
            QAction* a = item->Caption == std::string("-")
                             ? menu->addSeparator()
                             : menu->addAction(QString::fromStdString(item->Caption));
            QObject::connect(a, &QAction::triggered, [f, item] { implOf(*f).triggerMenu(item); });
            actions[item] = a;
            applyMenu(item);
        }
    }
    menuBar->setVisible(!topMenus.empty());
}

} // namespace detail
} // namespace forms
