// The main window's content with the application's own pages, rendered
// offscreen: each sidebar page and the settings box. With
// QUILLOTTE_SCREENSHOT_DIR set, the renders are kept as the screenshots in
// docs/.
#include "DictationUI/Editorial/EditorialRows.h"
#include "DictationUI/Kit/Fonts.h"
#include "DictationUI/Shell/MainWindowView.h"
#include "ZudavavozIze/App/Shell/ShellPages.h"
#include "ZudavavozIze/Settings/AppSettings.h"
#include "ZudavavozIze/tests/App/EnvironmentHarness.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <cstdlib>

namespace quillotte {
namespace {

void ensureApplication() {
    if (QCoreApplication::instance()) return;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "quillotte-shell-pages-test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    Fonts::load();
}

void keep(QWidget& widget, const std::string& name) {
    if (const char* dir = std::getenv("QUILLOTTE_SCREENSHOT_DIR"))
        widget.grab().save(QString::fromUtf8(dir) + "/" + QString::fromStdString(name));
}

TEST(ShellPages, EveryPageShowsItsTitleOverTheEmptyState) {
    ensureApplication();
    testing::EnvironmentHarness h;
    AppSettings& settings = h.make().settings();
    MainWindowSelection selection;
    MainWindowView view(selection, MainWindowPresenter::window, ShellPages::factories(settings));
    view.resize(1080, 680 + int(MainWindowView::toolbarHeight));
    view.setStatus({"waveform", "Hold Right Alt to dictate", std::nullopt});
    view.show();
    for (const MainWindowItem item : allCases<MainWindowItem>()) {
        SCOPED_TRACE(caseName(item));
        selection.item.set(item);
        QCoreApplication::processEvents();
        ASSERT_TRUE(view.currentPage());
        EXPECT_TRUE(view.currentPage()->findChild<EditorialEmptyState*>());
        keep(view, "main-window-" + std::string(caseName(item)) + ".png");
    }
}

TEST(ShellPages, TheSettingsBoxChoosesThePresentation) {
    ensureApplication();
    testing::EnvironmentHarness h;
    AppSettings& settings = h.make().settings();
    MainWindowSelection selection;
    MainWindowView view(selection, MainWindowPresenter::window, ShellPages::factories(settings));
    view.resize(1080, 732);
    view.show();
    view.showSettings();
    QCoreApplication::processEvents();
    QWidget* box = view.settingsBox();
    ASSERT_TRUE(box);
    auto* keepIcon = box->findChild<QCheckBox*>("keepsTrayIcon");
    auto* dock = box->findChild<QRadioButton*>("dockWindow");
    ASSERT_TRUE(keepIcon && dock);
    EXPECT_FALSE(keepIcon->isEnabled());
    keep(view, "main-window-settings.png");
    dock->click();
    EXPECT_EQ(settings.presentationMode.get(), AppPresentationMode::dockWindow);
    EXPECT_TRUE(keepIcon->isEnabled());
    keepIcon->click();
    EXPECT_FALSE(settings.keepsMenuBarIconInDock.get());
}

} // namespace
} // namespace quillotte
