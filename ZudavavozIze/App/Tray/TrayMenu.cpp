/*
 * Fills one Qt menu along two separate paths. The top-level rows come from a callback and are
 * recreated at construction, in setRows and at each opening; the kind submenu comes from an
 * observed model and is recreated at construction and, after a change, by a task posted to the
 * main executor. Both paths throw the old actions away, so a QAction pointer must not be kept
 * across a rebuild. The submenu itself survives: it is taken out and put back with the rows.
 */
#include "ZudavavozIze/App/Tray/TrayMenu.h"

#include "DictationUI/Kinds/KindMarkMenuIcon.h"
#include "ZudavavozIze/App/Tray/TrayMenuImpl.h"
#include "ZudavavozIze/Presentation/PresentationCopy.h"

#include <QActionGroup>
#include <QGuiApplication>
#include <QIcon>
#include <QKeySequence>
#include <QPixmap>

namespace quillotte {

TrayMenu::TrayMenu(AppFormattingCenter& center, MainExecutor& main, std::function<void()> quit)
    : d(std::make_shared<Impl>(center, main)) {
    d->kinds = new QMenu(&d->menu);
    // The kind submenu's help shows as its tooltip; rows without one show none.
    const QString help = QString::fromUtf8(PresentationCopy::nextDictation);
    d->kinds->menuAction()->setToolTip(help);
    d->kinds->menuAction()->setStatusTip(help);
    d->menu.setToolTipsVisible(true);
    d->quit = std::move(quit);
    // A raw pointer to the Impl is enough for the slots: the menu that emits is a member of it, so
    // the connections end with it.
    Impl* impl = d.get();
    QObject::connect(&d->menu, &QMenu::aboutToShow, [this, impl] {
        if (impl->rowSource) rebuildRows();
        // What the user reads in the menu, so a report of "it said nothing" can be checked.
        std::string shown;
        for (QAction* action : impl->menu.actions())
            if (!action->isSeparator()) shown += (shown.empty() ? "" : " | ") + action->text().toStdString();
        impl->log.info("menu opened: %{public}s", shown);
    });
    rebuildRows();
    rebuild();
}

void TrayMenu::setRows(std::function<std::vector<MenuBarItem>()> rows, std::function<void(MenuBarAction)> perform) {
    d->rowSource = std::move(rows);
    d->perform = std::move(perform);
    rebuildRows();
}

// Emits the menu's own signal, so the slot connected in the constructor rebuilds and logs without
// the menu being shown.
void TrayMenu::aboutToShow() { Q_EMIT d->menu.aboutToShow(); }

void TrayMenu::rebuildRows() {
    // The kind submenu belongs to itself, so clearing only takes it out.
    d->menu.clear();
    std::vector<MenuBarItem> rows;
    if (d->rowSource) rows = d->rowSource();
    // Reached with no source, but also when a source returns nothing, so the menu keeps a way to
    // quit.
    if (rows.empty()) {
        MenuBarItem quitRow;
        quitRow.title = "Quit Quillotte";
        quitRow.action = MenuBarAction::quit;
        rows.push_back(quitRow);
    }
    Impl* impl = d.get();
    for (const MenuBarItem& row : rows) {
        if (row.isSeparator) {
            d->menu.addSeparator();
            continue;
        }
        QAction* action = d->menu.addAction(QString::fromStdString(row.title));
        // A row without an action is greyed even when it says it is enabled, as a click on it
        // would do nothing.
        action->setEnabled(row.isEnabled && row.action.has_value());
        if (!row.shortcut.empty()) action->setShortcut(QKeySequence(QString::fromStdString(row.shortcut)));
        if (!row.action) continue;
        const MenuBarAction chosen = *row.action;
        QObject::connect(action, &QAction::triggered, [impl, chosen] {
            // Once set, `perform` receives quit as well; the constructor's callback serves while
            // it is empty.
            if (impl->perform) impl->perform(chosen);
            else if (chosen == MenuBarAction::quit && impl->quit) impl->quit();
        });
    }
    d->menu.addSeparator();
    d->menu.addAction(d->kinds->menuAction());
}

std::vector<std::string> TrayMenu::shownItemsForTesting() const {
    std::vector<std::string> items;
    for (QAction* action : d->menu.actions()) {
        if (action->isSeparator()) items.push_back("---");
        else if (action->menu()) items.push_back("> " + action->text().toStdString());
        else items.push_back((action->isEnabled() ? "" : "(off) ") + action->text().toStdString());
    }
    return items;
}

bool TrayMenu::chooseForTesting(const std::string& title) {
    for (QAction* action : d->menu.actions()) {
        if (action->isSeparator() || action->menu() || action->text().toStdString() != title) continue;
        // The first row with the title decides: when it is disabled, a later row with the same
        // title is not tried.
        if (!action->isEnabled()) return false;
        action->trigger();
        return true;
    }
    return false;
}

TrayMenu::~TrayMenu() = default;

void TrayMenu::rebuild() {
    std::weak_ptr<Impl> weak = d;
    const auto shown = trackObservation(
        [this] { return std::make_pair(d->model.title(), d->model.picker().rows()); },
        [weak] {
            auto impl = weak.lock();
            if (!impl) return;
            // Posted rather than run inside the change notification. The weak pointer is locked a
            // second time because the Impl may go before the task runs. The rebuild starts a new
            // observation, which is how later changes are followed.
            impl->main.post([weak] {
                if (auto again = weak.lock()) again->owner->rebuild();
            });
        });
    d->owner = this;
    d->rows = shown.second;
    d->kinds->setTitle(QString::fromStdString(shown.first));
    d->kinds->clear();
    auto* group = new QActionGroup(d->kinds);
    group->setExclusive(true);
    for (std::size_t i = 0; i < d->rows.size(); ++i) {
        const ToneOverridePicker::Row& row = d->rows[i];
        if (row.isDivider) {
            d->kinds->addSeparator();
            continue;
        }
        QAction* action = d->kinds->addAction(QString::fromStdString(row.label));
        if (row.mark) action->setIcon(kindMarkMenuIcon(*row.mark, *d->kinds));
        action->setCheckable(true);
        action->setChecked(row.isSelected);
        group->addAction(action);
        // A row that is not a divider must carry a choice. It is copied because the next rebuild
        // replaces d->rows.
        const KindChoice choice = *row.choice;
        Impl* impl = d.get();
        QObject::connect(action, &QAction::triggered, [impl, choice] { impl->model.picker().choose(choice); });
    }
}

std::vector<std::string> TrayMenu::shownKindItemsForTesting() const {
    std::vector<std::string> items;
    for (QAction* action : d->kinds->actions()) {
        if (action->isSeparator()) {
            items.push_back("---");
            continue;
        }
        items.push_back((action->isChecked() ? "* " : "") + action->text().toStdString());
    }
    return items;
}

std::string TrayMenu::shownKindTitleForTesting() const { return d->kinds->title().toStdString(); }

QMenu* TrayMenu::menuForTesting() const { return &d->menu; }

// `row` counts dividers too: in a submenu of label, divider, label, 2 triggers the second label.
// Past the end nothing happens.
void TrayMenu::pickForTesting(std::size_t row) {
    std::size_t i = 0;
    for (QAction* action : d->kinds->actions()) {
        if (i++ == row) action->trigger();
    }
}

} // namespace quillotte
