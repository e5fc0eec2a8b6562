/*
 * Checks how PasteEditApplier deletes a selection, undoes an edit and pastes a replacement, by
 * looking at the key events and texts that reach its fakes. ApplierHarness gives the applier two
 * scripted inserters, one for pasting and one for the clipboard, plus a fake keyboard. The
 * applier's tasks run on a ManualScheduler, which runToEnd drives until the task has its result.
 */
#include "ZudavavozIze/EditByVoice/PasteEditApplier.h"

#include "Platform/Input/FakeKeyPoster.h"
#include "ZudavavozIze/tests/support/RunTask.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using Event = platform::FakeKeyPoster::Event;

// Records the text before it looks at `error`, so `texts` counts attempts, failed ones included.
struct ScriptedInserter final : TextInserter {
    std::optional<InsertionError> error;
    std::vector<std::string> texts;
    InsertionStrategy strategy() const override { return InsertionStrategy::paste; }
    Task<InsertionAvailability> availability() override { co_return InsertionAvailability::available(); }
    Task<tl::expected<void, InsertionError>> insert(std::string text) override {
        texts.push_back(std::move(text));
        if (error) co_return tl::unexpected(*error);
        co_return tl::expected<void, InsertionError>{};
    }
};

struct ApplierHarness {
    ManualScheduler scheduler;
    platform::FakeKeyPoster keys;
    std::shared_ptr<ScriptedInserter> inserter = std::make_shared<ScriptedInserter>();
    std::shared_ptr<ScriptedInserter> clipboard = std::make_shared<ScriptedInserter>();
    // Built last from the members above it and destroyed first, so the keys and the clock outlive
    // it.
    PasteEditApplier applier{{inserter, clipboard, keys, scheduler.makeStrand(), scheduler.continuousClock()}};
};

TEST(PasteEditApplier, DeletesWithOneBackspaceOnceModifiersAreUp) {
    ApplierHarness h;
    h.keys.holdModifiers(platform::HeldModifiers::control, 3);
    const auto deleted = testing::runToEnd(h.scheduler, h.applier.deleteSelection());
    EXPECT_TRUE(deleted.has_value());
    const unsigned backspace = *h.keys.keyCode(platform::NamedKey::backspace);
    // Control is held when the deletion starts, yet the events hold just a plain backspace press
    // and release.
    EXPECT_EQ(h.keys.events(), (std::vector<Event>{{backspace, true}, {backspace, false}}));

    h.keys.setCanPost(false);
    EXPECT_EQ(testing::runToEnd(h.scheduler, h.applier.deleteSelection()),
              tl::unexpected(InsertionError::failed("deleteNotPosted")));
    EXPECT_EQ(h.keys.events().size(), 2u);
}

TEST(PasteEditApplier, UndoesWithControlZAndOnlyWhenKeysMayBePosted) {
    ApplierHarness h;
    EXPECT_TRUE(testing::runToEnd(h.scheduler, h.applier.undoLastEdit()));
    const unsigned control = *h.keys.keyCode(platform::NamedKey::leftControl);
    const unsigned z = *h.keys.keyCodeForCharacter("z");
    // Control goes down before z and comes up after it, so z arrives as part of the chord and no
    // modifier stays down.
    EXPECT_EQ(h.keys.events(), (std::vector<Event>{{control, true}, {z, true}, {z, false}, {control, false}}));

    // Without the right to post, nothing goes out and the undo is not spent.
    h.keys.setCanPost(false);
    EXPECT_FALSE(testing::runToEnd(h.scheduler, h.applier.undoLastEdit()));
    h.keys.setCanPost(true);
    // Posting is allowed again, but no key gives "z"; the count of 4 below shows that not even a
    // lone Control press went out.
    h.keys.removeFromLayout("z");
    EXPECT_FALSE(testing::runToEnd(h.scheduler, h.applier.undoLastEdit()));
    EXPECT_EQ(h.keys.events().size(), 4u);
}

TEST(PasteEditApplier, LeavesAnUnpastedReplacementOnTheClipboardButNotARefusedOne) {
    ApplierHarness h;
    h.inserter->error = InsertionError::failed("pasteNotFetched");
    EXPECT_FALSE(testing::runToEnd(h.scheduler, h.applier.paste("London")).has_value());
    EXPECT_EQ(h.clipboard->texts, std::vector<std::string>{"London"});
    // A blocked insertion must not reach the clipboard, where other programs could read the text,
    // so the count stays at 1.
    h.inserter->error = InsertionError::blocked(BlockedInsertionReason::secureTextField());
    EXPECT_FALSE(testing::runToEnd(h.scheduler, h.applier.paste("hunter2")).has_value());
    EXPECT_EQ(h.clipboard->texts.size(), 1u);
    h.inserter->error.reset();
    EXPECT_TRUE(testing::runToEnd(h.scheduler, h.applier.paste("Paris")).has_value());
    EXPECT_EQ(h.clipboard->texts.size(), 1u);
}

} // namespace
} // namespace quillotte
