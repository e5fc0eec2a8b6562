/*
 * Builds the main window's menus from the list in PresentationCommands, and gives windows without
 * a menu bar the same shortcuts. Each menu is filled once when it is made and again just before it
 * opens, so titles and enabled states follow the inputs of that moment. A chosen row does nothing
 * itself but passes its command to perform. The kind rows are the exception: they set the
 * selection on the formatting center directly.
 */
#include "ZudavavozIze/App/Shell/ShellMenuBar.h"

#include "DictationUI/Kinds/KindMarkMenuIcon.h"
#include "ZudavavozIze/Formatting/ToneOverridePicker.h"
#include "ZudavavozIze/Presentation/PresentationCopy.h"

#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <memory>

namespace quillotte {

namespace {

void fill(QMenu* menu, const std::string& name, const PresentationCommands::Inputs& inputs,
          const std::function<void(PresentationCommands::Command)>& perform) {
    // Refilling starts from nothing, otherwise each opening would add the same rows again.
    menu->clear();
    for (const auto& item : PresentationCommands::items(inputs)) {
        if (item.menu != name) continue;
        QAction* action = menu->addAction(QString::fromStdString(item.title));
        action->setEnabled(item.isEnabled);
        if (!item.shortcut.empty()) action->setShortcut(QKeySequence(QString::fromStdString(item.shortcut)));
        // Copied out because the item belongs to a list that is gone by the time the row is
        // clicked.
        const PresentationCommands::Command command = item.command;
        QObject::connect(action, &QAction::triggered, menu, [perform, command] { perform(command); });
    }
}

// The next dictation's kind, one checkable row per choice.
void addKindMenu(QMenu* menu, AppFormattingCenter& center) {
    menu->addSeparator();
    ToneOverrideMenu model(center);
    QMenu* kinds = menu->addMenu(QString::fromStdString(model.title()));
    kinds->setObjectName("nextKindMenu");
    // The submenu's help shows as its row's tooltip; the other rows have none.
    const QString help = QString::fromUtf8(PresentationCopy::nextDictation);
    kinds->menuAction()->setToolTip(help);
    kinds->menuAction()->setStatusTip(help);
    menu->setToolTipsVisible(true);
    // The exclusive group makes the checkable rows behave like radio buttons: checking one
    // unchecks the row checked before.
    auto* group = new QActionGroup(kinds);
    group->setExclusive(true);
    for (const ToneOverridePicker::Row& row : model.picker().rows()) {
        // Dividers have to leave the loop here, since further down row.choice is dereferenced
        // unchecked. Every other row must therefore hold a choice.
        if (row.isDivider) {
            kinds->addSeparator();
            continue;
        }
        QAction* action = kinds->addAction(QString::fromStdString(row.label));
        if (row.mark) action->setIcon(kindMarkMenuIcon(*row.mark, *kinds));
        action->setCheckable(true);
        action->setChecked(row.isSelected);
        group->addAction(action);
        const KindChoice choice = *row.choice;
        // The menu model is local and ends with this function, so the click handler keeps the
        // center's address instead.
        AppFormattingCenter* centre = &center;
        QObject::connect(action, &QAction::triggered, kinds, [centre, choice] { centre->setSelection(choice); });
    }
}

} // namespace

QMenuBar* makeShellMenuBar(QWidget* parent, std::function<PresentationCommands::Inputs()> inputs,
                           std::function<void(PresentationCommands::Command)> perform,
                           AppFormattingCenter* formatting) {
    auto* bar = new QMenuBar(parent);
    bar->setObjectName("menuBar");
    for (const char* name : {"Quillotte", "File", "Window", "Dictation"}) {
        QMenu* menu = bar->addMenu(QString::fromLatin1(name));
        const bool endsInKinds = formatting && std::string(name) == "Dictation";
        // Holds its own copies of the name and both functions, since it runs long after this
        // function has returned. The kinds come after fill(), which clears the menu and would
        // remove them.
        auto refill = [menu, name = std::string(name), inputs, perform, formatting, endsInKinds] {
            fill(menu, name, inputs(), perform);
            if (endsInKinds) addKindMenu(menu, *formatting);
        };
        // Filled now so that the shortcuts work before a menu was opened.
        refill();
        QObject::connect(menu, &QMenu::aboutToShow, menu, refill);
    }
    return bar;
}

void addShellShortcuts(QWidget* window, std::function<void(PresentationCommands::Command)> perform) {
    // Built once from default inputs, and isEnabled is not applied, so these shortcuts reach
    // perform whatever the current state is.
    for (const auto& item : PresentationCommands::items({})) {
        if (item.shortcut.empty()) continue;
        auto* action = new QAction(QString::fromStdString(item.title), window);
        action->setObjectName(QStringLiteral("shortcut"));
        action->setShortcut(QKeySequence(QString::fromStdString(item.shortcut)));
        action->setShortcutContext(Qt::WindowShortcut);
        const PresentationCommands::Command command = item.command;
        QObject::connect(action, &QAction::triggered, window, [perform, command] { perform(command); });
        // A shortcut only takes effect once its action belongs to a widget; having the window as
        // parent is not enough.
        window->addAction(action);
    }
}

} // namespace quillotte
