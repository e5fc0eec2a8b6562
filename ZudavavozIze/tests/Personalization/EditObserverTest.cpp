/*
 * Checks how the edit observer turns a user's changes to freshly inserted text into correction
 * events. The fixture fills a fake accessibility field, tells the observer what was inserted,
 * edits the field and collects what arrives on the event bus. field() has to come before insert(),
 * because the watched span is found from the caret. The tests then end the watch, by focus,
 * stop(), time or a new start, before they look for events.
 */
#include "ZudavavozIze/tests/Personalization/PersonalizationHarness.h"

#include "DictationCore/Text/Utf16.h"
#include "ZudavavozIze/Personalization/PersonalizationSettingKeys.h"

#include <gmock/gmock.h>

namespace quillotte::testing {
namespace {

namespace Keys = PersonalizationSettingKeys;
using Field = platform::FakeAccessibility::Field;

// The edit observer of a coordinator over a fake field whose text the
// "user" edits; what reaches the bus is collected.
class EditWatch : public PersonalizationHarness {
public:
    EditWatch() {
        settings.store().setValue(true, Keys::watchEdits);
        make();
        coordinator->start();
        waiting.push_back(spawn(scheduler.main(), collect(bus, &published)));
        // The collector has to reach its first wait before a test begins, or early events could be
        // missed.
        scheduler.runUntilIdle();
    }
    static Task<void> collect(std::shared_ptr<CorrectionEventBus> bus, std::vector<CorrectionEvent>* out) {
        AsyncStream<CorrectionEvent> events = co_await bus->events();
        // The stream is enough from here on; holding the bus would keep it alive for as long as
        // the collector waits.
        bus.reset();
        while (auto event = co_await events.next()) out->push_back(std::move(*event));
    }
    // A field holding `text` with the caret at its end, just after `inserted`.
    void field(const std::string& text, std::optional<std::string> subrole = "AXTextField") {
        // Ranges count UTF-16 units, not UTF-8 bytes; the two differ once the text holds a
        // non-ASCII character.
        const auto length = static_cast<std::int64_t>(utf16Length(text));
        accessibility->setApplication(fieldPid, Field{subrole, platform::TextRange{length, 0}, toUtf16(text), {}, {}, {}, {}});
    }
    // Only reports the insertion; the field must already hold the text.
    void insert(const std::string& inserted) {
        observer().start(inserted, std::string(fieldApp));
        scheduler.runUntilIdle();
    }
    // Does not move the clock: a test that wants the settle delay to pass has to advance it.
    void edit(const std::string& text) {
        accessibility->editField(fieldPid, toUtf16(text),
                                 platform::TextRange{static_cast<std::int64_t>(utf16Length(text)), 0});
        scheduler.runUntilIdle();
    }
    EditObserver& observer() { return coordinator->editObserver(); }

    std::vector<CorrectionEvent> published;
};

TEST_F(EditWatch, AFixedWordIsPublishedWithItsContextWhenTheUserLeavesTheField) {
    field("Notes: the meeting is on chewsday at noon");
    insert("the meeting is on chewsday at noon");
    ASSERT_TRUE(observer().isWatching());
    EXPECT_EQ(logged("edit watch started in org.kde.kwrite"), 1u);
    edit("Notes: the meeting is on tuesday at noon");
    scheduler.advance(milliseconds(750));
    accessibility->moveFocus(fieldPid);
    scheduler.runUntilIdle();
    EXPECT_FALSE(observer().isWatching());
    EXPECT_EQ(accessibility->observerCount(), 0u);
    ASSERT_EQ(published.size(), 1u);
    // Context reaches three words back from the changed one: meeting, is and on stay, while the
    // word the is fourth and is dropped. After it only two words exist and both stay.
    EXPECT_EQ(published[0].insertedText, "meeting is on chewsday at noon");
    EXPECT_EQ(published[0].finalText, "meeting is on tuesday at noon");
    EXPECT_EQ(published[0].targetBundleIdentifier, fieldApp);
    EXPECT_EQ(published[0].sourceDeviceName, "Mac");
    EXPECT_EQ(logged("edit watch found 1 learnable spans"), 1u);
    // The coordinator learned it.
    EXPECT_EQ(stored(personalization->learnedRules(std::nullopt)).size(), 1u);
}

TEST_F(EditWatch, AnEditWithinTheLastSettleDelayIsReadWhenTheWatchEnds) {
    field("wear going home");
    insert("wear going home");
    edit("we are going home");
    // No time has passed since the edit, so the delayed read is still to come. Stopping has to
    // read the field itself or the fix would be lost.
    observer().stop();
    scheduler.runUntilIdle();
    ASSERT_EQ(published.size(), 1u);
    EXPECT_EQ(published[0].finalText, "we are going home");
}

TEST_F(EditWatch, CasingPunctuationAndUndoneEditsPublishNothing) {
    struct Row {
        const char* name;
        std::vector<std::string> edits;
    };
    // The undone row holds thursday for a full settle delay before going back, so the final text
    // must be compared with the inserted one, not with the last reading.
    const Row rows[] = {
        {"casing", {"The Meeting is on Tuesday"}},
        {"punctuation", {"the meeting is on tuesday."}},
        {"undone", {"the meeting is on thursday", "the meeting is on tuesday"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        field("the meeting is on tuesday");
        insert("the meeting is on tuesday");
        for (const auto& text : row.edits) {
            edit(text);
            scheduler.advance(milliseconds(750));
        }
        observer().stop();
        scheduler.runUntilIdle();
        EXPECT_TRUE(published.empty());
        EXPECT_EQ(logged("edit watch found"), 0u);
    }
}

TEST_F(EditWatch, TheWatchEndsAfterTwoMinutesAndANewStartPublishesTheRunningWatchFirst) {
    field("see you on wensday");
    insert("see you on wensday");
    edit("see you on wednesday");
    // Time alone ends the watch here, and it still publishes its fix.
    scheduler.advance(seconds(120));
    EXPECT_FALSE(observer().isWatching());
    EXPECT_EQ(published.size(), 1u);

    field("call me at for");
    insert("call me at for");
    edit("call me at four");
    // The running watch is closed first, so the change of for to four is published and not lost.
    insert("something else");
    EXPECT_EQ(published.size(), 2u);
}

TEST_F(EditWatch, EveryReasonNotToWatchLeavesTheObserverIdle) {
    struct Row {
        const char* name;
        std::function<void(EditWatch&)> arrange;
        std::optional<std::string> bundle;
        bool logsDenyList;
    };
    // The deny list message is due for a missing identifier and for the password manager; the
    // other rows fail on a different condition and must not log it.
    const Row rows[] = {
        {"learningOff", [](EditWatch& t) { t.settings.learnFromMyEdits = false; }, fieldApp, false},
        {"watchingOff", [](EditWatch& t) { t.settings.store().setValue(false, Keys::watchEdits); }, fieldApp, false},
        {"noIdentifier", [](EditWatch&) {}, std::nullopt, true},
        {"passwordManager", [](EditWatch&) {}, "org.keepassxc.KeePassXC", true},
        {"noListenAccess",
         [](EditWatch& t) { t.keyboard->setListenAccess({platform::ListenAccess::Status::denied, "no"}); }, fieldApp,
         false},
        {"notTrusted", [](EditWatch& t) { t.accessibility->setTrusted(false); }, fieldApp, false},
        {"anotherAppInFront",
         [](EditWatch& t) { t.workspace->setFrontmostApplication(platform::RunningApplication{"org.gnome.gedit", 7, {}}); },
         fieldApp, false},
        {"noFocusedElement", [](EditWatch& t) { t.accessibility->setApplication(fieldPid, std::nullopt); }, fieldApp,
         false},
        {"passwordField", [](EditWatch& t) { t.field("hunter2", "AXSecureTextField"); }, fieldApp, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Rows change shared fakes and settings, so the conditions for watching are restored
        // first. A leftover from the row before then can't be what stops the watch.
        log->clear();
        settings.learnFromMyEdits = true;
        settings.store().setValue(true, Keys::watchEdits);
        keyboard->setListenAccess({platform::ListenAccess::Status::granted, ""});
        accessibility->setTrusted(true);
        workspace->setFrontmostApplication(platform::RunningApplication{fieldApp, fieldPid, "KWrite"});
        field("hello there");
        // Comes after field(), because the last row replaces that field with a secure one.
        row.arrange(*this);
        observer().start("hello there", row.bundle);
        scheduler.runUntilIdle();
        EXPECT_FALSE(observer().isWatching());
        EXPECT_EQ(logged("edit watch skipped: app is on the deny list"), row.logsDenyList ? 1u : 0u);
    }
    observer().start("", std::string(fieldApp));
    scheduler.runUntilIdle();
    EXPECT_FALSE(observer().isWatching());
}

TEST_F(EditWatch, AFieldWithoutValueNotificationsCannotBeWatched) {
    // Set before insert(), since registration has to fail as the watch starts. The code 7 ends up
    // in the log.
    accessibility->refuseNotification(platform::AccessibilityNotification::valueChanged, 7);
    field("hello there");
    insert("hello there");
    EXPECT_FALSE(observer().isWatching());
    EXPECT_EQ(logged("no value notifications here (7)"), 1u);
    EXPECT_EQ(accessibility->observerCount(), 0u);
}

// A caret closer to the start than the text is long anchors at 0; the
// window never reaches outside the field.
TEST_F(EditWatch, ACaretBeforeTheInsertedLengthAnchorsAtTheStart) {
    // Counting back 15 units from a caret at 2 gives -13, which is held at 0.
    accessibility->setApplication(fieldPid, Field{"AXTextField", platform::TextRange{2, 0}, u"in the mourning", {}, {}, {}, {}});
    insert("in the mourning");
    edit("in the morning");
    observer().stop();
    scheduler.runUntilIdle();
    ASSERT_EQ(published.size(), 1u);
    EXPECT_EQ(published[0].finalText, "in the morning");
    for (const auto& range : accessibility->rangesAsked()) {
        EXPECT_GE(range.location, 0);
        EXPECT_LE(range.location + range.length, 15);
    }
}

} // namespace
} // namespace quillotte::testing
