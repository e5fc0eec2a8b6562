#include "ZudavavozIze/App/Shell/ShellMenuBar.h"

#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <memory>

namespace quillotte {

namespace {

void fill(QMenu* menu, const std::string& name, const PresentationCommands::Inputs& inputs,
          const std::function<void(PresentationCommands::Command)>& perform) {
    menu->clear();
    for (const auto& item : PresentationCommands::items(inputs)) {
        if (item.menu != name) continue;
        QAction* action = menu->addAction(QString::fromStdString(item.title));
        action->setEnabled(item.isEnabled);
        if (!item.shortcut.empty()) action->setShortcut(QKeySequence(QString::fromStdString(item.shortcut)));
        const PresentationCommands::Command command = item.command;
        QObject::connect(action, &QAction::triggered, menu, [perform, command] { perform(command); });
    }
}

} // namespace

QMenuBar* makeShellMenuBar(QWidget* parent, std::function<PresentationCommands::Inputs()> inputs,
                           std::function<void(PresentationCommands::Command)> perform) {
    auto* bar = new QMenuBar(parent);
    bar->setObjectName("menuBar");
    for (const char* name : {"Quillotte", "File", "Window", "Dictation"}) {
        QMenu* menu = bar->addMenu(QString::fromLatin1(name));
        // Filled now so that the shortcuts work before a menu was opened.
        fill(menu, name, inputs(), perform);
        QObject::connect(menu, &QMenu::aboutToShow, menu,
                         [menu, name = std::string(name), inputs, perform] { fill(menu, name, inputs(), perform); });
    }
    return bar;
}

} // namespace quillotte
