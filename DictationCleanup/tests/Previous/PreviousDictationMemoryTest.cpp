/*
 * Checks which remembered dictation or selection change can still be taken back, and what is left
 * once it has been used. Timestamps are set back from one fixed kNow, so results do not hang on
 * the clock. The helpers build a dictation record and a selection change in the same app; the
 * tests then vary the age, the app and the sort of reversal.
 */
#include "DictationCleanup/Previous/PreviousDictationMemory.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using Reversal = PreviousDictationMemory::Reversal;
const std::optional<std::string> kApp = std::string("org.gnome.TextEditor");
const Date kNow{5000};

LastDictationRecord record(double age, std::optional<std::string> bundle = kApp) {
    LastDictationRecord r;
    r.text = "hello";
    r.bundleID = std::move(bundle);
    // Ages run backwards, so a negative one gives a time after kNow: age -0.5 is 5000.5.
    r.time = kNow.advanced(-age);
    r.method = InsertionStrategy::paste;
    return r;
}

SelectionChange change(SelectionChange::Kind kind, double age = 1) {
    return SelectionChange{"teh", "the", kApp, kNow.advanced(-age), kind};
}

TEST(PreviousDictationMemory, AppliesTheFreshnessWindow) {
    const auto freshAt = [](double age, std::optional<std::string> own, std::optional<std::string> asked) {
        PreviousDictationMemory m{record(age, std::move(own)), Reversal::reinsert("hello", record(age))};
        return m.isFresh(kNow, asked);
    };
    EXPECT_TRUE(freshAt(120.0, kApp, kApp));
    // The limit itself is still inside the window: 120.0 passes and 120.001 does not.
    EXPECT_FALSE(freshAt(120.001, kApp, kApp));
    EXPECT_FALSE(freshAt(-0.5, kApp, kApp));
    // A missing app on either side is no match, even for a record that is recent enough.
    EXPECT_FALSE(freshAt(1, std::nullopt, kApp));
    EXPECT_FALSE(freshAt(1, kApp, std::nullopt));
    EXPECT_FALSE(freshAt(1, kApp, std::string("org.kde.kate")));
}

TEST(PreviousDictationMemory, CountsOnlyWhatCanBeTakenBack) {
    PreviousDictationMemory m;
    m.rememberDictation(record(1));
    // The record is recent and from the right app, but without a reversal there is nothing to take
    // back.
    EXPECT_FALSE(m.isFresh(kNow, kApp));
    EXPECT_FALSE(m.canUndo(kNow, kApp));

    m.rememberSelectionChange(change(SelectionChange::Kind::replacement));
    EXPECT_TRUE(m.canUndo(kNow, kApp));
    EXPECT_EQ(m.pendingSelectionChange(kNow, kApp), (std::pair<std::string, std::string>{"teh", "the"}));
    EXPECT_EQ(m.record, record(1));

    m.spendSelectionChange(kNow);
    EXPECT_EQ(m.reversal, Reversal::spent(kApp, kNow));
    EXPECT_FALSE(m.isFresh(kNow, kApp));
    EXPECT_EQ(m.pendingSelectionChange(kNow, kApp), std::nullopt);

    PreviousDictationMemory command{record(1), Reversal::selectionChange(change(SelectionChange::Kind::command))};
    // A command's change is fresh too, but it offers no pair of texts.
    EXPECT_TRUE(command.isFresh(kNow, kApp));
    EXPECT_EQ(command.pendingSelectionChange(kNow, kApp), std::nullopt);

    PreviousDictationMemory deleted{record(0), Reversal::reinsert("hello", record(30))};
    deleted.spendSelectionChange(kNow);
    // Spending leaves a reinsert as it was.
    EXPECT_TRUE(deleted.reversal->is<Reversal::Reinsert>());

    SelectionChange noBundle = change(SelectionChange::Kind::instruction);
    noBundle.bundleID.reset();
    PreviousDictationMemory spent{std::nullopt, Reversal::selectionChange(noBundle)};
    spent.spendSelectionChange(kNow);
    EXPECT_EQ(spent.reversal, Reversal::spent(std::nullopt, kNow));

    EXPECT_EQ(fromRawValue<SelectionChange::Kind>("replacement"), SelectionChange::Kind::replacement);
    EXPECT_EQ(fromRawValue<SelectionChange::Kind>("Replacement"), std::nullopt);
}

} // namespace
} // namespace quillotte
