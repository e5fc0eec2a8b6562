/*
 * Checks an engine that wraps another clean-up engine: a choice waiting in a shared slot changes
 * the context handed to the inner one, and answers for code are folded to ASCII on the way back.
 * The tests fill the slot or script the fake, run a clean-up to its end on a manual scheduler,
 * then look at the contexts the fake recorded, the result and the slot.
 */
#include "ZudavavozIze/Formatting/FormattingCleanupEngine.h"

#include "DictationCore/Concurrency/Spawn.h"
#include "TestSupport/Concurrency/ManualScheduler.h"
#include "ZudavavozIze/tests/Session/Fakes/SessionFakes.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

struct Wrapped {
    ManualScheduler scheduler;
    std::shared_ptr<FakeCleanupEngine> base = std::make_shared<FakeCleanupEngine>(scheduler.continuousClock());
    std::shared_ptr<ToneOverrideSlot> slot = std::make_shared<ToneOverrideSlot>();
    FormattingCleanupEngine engine{base, slot};

    // Nothing here advances the clock, so the clean-up must finish without waiting on time;
    // otherwise there is no finished value to dereference.
    tl::expected<std::string, CleanupFailure> cleanUp(std::string text, CleanupContext context) {
        auto handle = spawn(scheduler.main(), engine.cleanUp(std::move(text), std::move(context)));
        scheduler.runUntilIdle();
        return *handle.finishedValue();
    }
};

TEST(FormattingCleanupEngine, AChosenKindAppliesToExactlyOneCleanup) {
    Wrapped w;
    CleanupContext context;
    context.appCategory = AppCategory::workChat;
    context.ownRules = {"Keep it short."};
    w.slot->setValue({AppCategory::email, {"  Sign off warmly. ", ""}});
    ASSERT_TRUE(w.cleanUp("hi", context));
    EXPECT_EQ(w.base->contexts.at(0).appCategory, AppCategory::email);
    // The slot's rules follow the context's own, trimmed, and the empty one is dropped.
    EXPECT_EQ(w.base->contexts.at(0).ownRules, (std::vector<std::string>{"Keep it short.", "Sign off warmly."}));
    EXPECT_TRUE(w.slot->value().isEmpty());
    ASSERT_TRUE(w.cleanUp("hi", context));
    EXPECT_EQ(w.base->contexts.at(1).appCategory, AppCategory::workChat);
}

TEST(FormattingCleanupEngine, AFailedCleanupStillSpendsTheChoiceAndPassesTheFailure) {
    Wrapped w;
    w.base->failure = CleanupFailure::rateLimited();
    w.slot->setValue({AppCategory::email, {}});
    auto result = w.cleanUp("hi", CleanupContext{});
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), CleanupFailure::rateLimited());
    EXPECT_TRUE(w.slot->value().isEmpty());
}

TEST(FormattingCleanupEngine, CodeAndTerminalTextIsFoldedToPlainAscii) {
    Wrapped w;
    w.base->clean = [](const std::string&) { return std::string("\u00ABx\u00BB\u00A0\u2212 1\u2032"); };
    CleanupContext code;
    code.appCategory = AppCategory::codeAndTerminal;
    // The fake ignores "t", so the folding acts on its answer: guillemets become double quotes,
    // the no-break space a plain space, the minus sign a hyphen and the prime an apostrophe.
    EXPECT_EQ(*w.cleanUp("t", code), "\"x\" - 1'");
    CleanupContext prose;
    prose.appCategory = AppCategory::prose;
    EXPECT_EQ(*w.cleanUp("t", prose), "\u00ABx\u00BB\u00A0\u2212 1\u2032");
}

} // namespace
} // namespace quillotte
