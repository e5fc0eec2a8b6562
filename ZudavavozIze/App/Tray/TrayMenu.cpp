#include "ZudavavozIze/App/Tray/TrayMenu.h"

#include "ZudavavozIze/App/Tray/TrayMenuImpl.h"

#include <QActionGroup>

namespace quillotte {

TrayMenu::TrayMenu(AppFormattingCenter& center, MainExecutor& main, std::function<void()> quit)
    : d(std::make_shared<Impl>(center, main)) {
    d->kinds = d->menu.addMenu(QString());
    d->menu.addSeparator();
    QAction* quitAction = d->menu.addAction(QStringLiteral("Quit Quillotte"));
    QObject::connect(quitAction, &QAction::triggered, [quit] {
        if (quit) quit();
    });
    rebuild();
}

TrayMenu::~TrayMenu() = default;

void TrayMenu::rebuild() {
    std::weak_ptr<Impl> weak = d;
    const auto shown = trackObservation(
        [this] { return std::make_pair(d->model.title(), d->model.picker().rows()); },
        [weak] {
            auto impl = weak.lock();
            if (!impl) return;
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
        action->setCheckable(true);
        action->setChecked(row.isSelected);
        group->addAction(action);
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

void TrayMenu::pickForTesting(std::size_t row) {
    std::size_t i = 0;
    for (QAction* action : d->kinds->actions()) {
        if (i++ == row) action->trigger();
    }
}

} // namespace quillotte
