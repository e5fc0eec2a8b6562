// The Commands page as the main window gets it from the composition root,
// following the running application's edit-by-voice settings.
#include "DictationUI/Commands/CommandsPageView.h"
#include "DictationUI/tests/support/QtTestApplication.h"
#include "ZudavavozIze/App/Shell/ShellPageRegistry.h"
#include "ZudavavozIze/Settings/AppSettings.h"
#include "ZudavavozIze/tests/App/EnvironmentHarness.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using testing::ensureApplication;

TEST(CommandsPageRegistration, TheCommandsItemGetsThePageOverTheRunningSettings) {
    ensureApplication();
    testing::EnvironmentHarness h;
    AppEnvironment& env = h.make();
    ShellPageRegistry registry;
    registerShellPages(registry, env);
    ASSERT_TRUE(registry.has(MainWindowItem::commands));
    env.settings().editByVoiceEnabled = false;
    std::unique_ptr<QWidget> page(registry.make(MainWindowItem::commands));
    auto* view = dynamic_cast<CommandsPageView*>(page.get());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->sectionCount(), 2);
    env.settings().editByVoiceEnabled = true;
    EXPECT_EQ(view->sectionCount(), 3);
    page.reset();
    // The page is gone; a change of the setting reaches nothing dead.
    env.settings().editByVoiceEnabled = false;
    h.scheduler.runUntilIdle();
}

} // namespace
} // namespace quillotte
