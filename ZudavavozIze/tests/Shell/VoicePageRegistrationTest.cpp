// The Voice page as the main window gets it from the composition root, and
// the speech engine each take is given: the one dictation uses at the
// moment of the take, not the one of the page's set-up.
#include "DictationData/tests/support/StoreRun.h"
#include "DictationUI/tests/support/QtTestApplication.h"
#include "ZudavavozIze/App/Shell/ShellPageRegistry.h"
#include "ZudavavozIze/App/Shell/VoicePageServices.h"
#include "ZudavavozIze/tests/App/EnvironmentHarness.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using testing::ensureApplication;

TEST(VoicePageRegistration, TheVoiceItemGetsTheVoicePage) {
    ensureApplication();
    testing::EnvironmentHarness h;
    AppEnvironment& env = h.started({true, true});
    ShellPageRegistry registry;
    registerShellPages(registry, env);
    ASSERT_TRUE(registry.has(MainWindowItem::voice));
    std::unique_ptr<QWidget> page(registry.make(MainWindowItem::voice));
    ASSERT_TRUE(dynamic_cast<VoicePage*>(page.get()));
    h.scheduler.runUntilIdle();
}

// The engine used to be copied when the page was set up, so after a switch
// of engine the takes still fed the old one.
TEST(VoicePageRegistration, EachTakeGetsTheEngineInUseNowPrepared) {
    testing::EnvironmentHarness h;
    AppEnvironment& env = h.started();
    auto first = std::make_shared<testing::WarmUpEngine>(h.scheduler.continuousClock());
    auto second = std::make_shared<testing::WarmUpEngine>(h.scheduler.continuousClock());
    first->preparing = second->preparing = Duration{};
    env.speech().speechEngine.set(first);
    const std::weak_ptr<AppEnvironment> weak = env.weak_from_this();
    auto given = testing::runTask(h.scheduler, voiceTakeEngine(weak, &h.scheduler.main()));
    ASSERT_TRUE(given);
    EXPECT_EQ(given->engine, first);
    EXPECT_EQ(first->prepares, 1);
    env.speech().speechEngine.set(second);
    given = testing::runTask(h.scheduler, voiceTakeEngine(weak, &h.scheduler.main()));
    ASSERT_TRUE(given);
    EXPECT_EQ(given->engine, second);
    second->failure = SpeechEngineError::notPrepared();
    EXPECT_FALSE(testing::runTask(h.scheduler, voiceTakeEngine(weak, &h.scheduler.main())))
        << "an engine that cannot be prepared gives no take";
}

} // namespace
} // namespace quillotte
