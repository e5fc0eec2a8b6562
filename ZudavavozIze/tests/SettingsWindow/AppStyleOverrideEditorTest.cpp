// The per-app tones over a real personalization store: what the list shows,
// what each change writes, and what the next dictation reads back.
#include "ZudavavozIze/SettingsWindow/AppStyleOverrideEditor.h"
#include "DictationData/tests/support/PersonalizationFixture.h"
#include "ZudavavozIze/Session/PersonalizationAdapter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace quillotte::testing {
namespace {

// Runs the editor's tasks to their end against a store and checks each result from more than one
// side. Changes go in through static editor tasks, which get the editor and the store as separate
// arguments. They are read back as the editor's rows, as raw records in the store, and as the kind
// and blocking flag that a session adapter over the same store gives. A record saved straight into
// the store shows in the rows after a load, so a test that does this calls load before it looks at
// the list.
class AppStyleOverrideEditorTest : public PersonalizationTest {
protected:
    // Member initialisers run after the base constructor and before SetUp, so the store and the
    // scheduler must already exist there. Shared ownership lets a test hand a task a weak
    // reference and then drop the editor.
    std::shared_ptr<AppStyleOverrideEditor> editor = [this] {
        auto made = std::make_shared<AppStyleOverrideEditor>(scheduler.wallClock());
        made->store = store;
        return made;
    }();
    PersonalizationAdapter session{store, scheduler.wallClock()};

    void setTone(const std::string& id, AppCategory tone) {
        run(AppStyleOverrideEditor::setTone(editor, editor->store, id, tone));
    }
    // The index counts in the current sorted list, so it can mean another app after a change. With
    // at(), an index past the end throws instead of reading beyond the rows.
    void removeRow(std::size_t at) {
        run(AppStyleOverrideEditor::remove(editor, editor->store, editor->rows.get().at(at)));
    }
    AppCategory nextDictationKind(const std::string& id) { return run(session.appCategory(id)); }
    bool nextDictationBlocked(const std::string& id) { return run(session.blocksInsertion(id)); }
    // Reads past the editor, so it also finds records the list leaves out: disabled ones and ones
    // that have no tone. An id without a record gives nullopt.
    std::optional<AppStyleOverrideRecord> stored(const std::string& id) {
        for (const auto& row : valueOf(run(store->appStyleOverrides())))
            if (row.bundleIdentifier == id) return row;
        return std::nullopt;
    }
    std::vector<std::string> listed() const {
        std::vector<std::string> ids;
        for (const auto& row : editor->rows.get()) ids.push_back(row.bundleIdentifier);
        return ids;
    }
};

TEST_F(AppStyleOverrideEditorTest, AToneReachesTheNextDictationAndRemovingItGivesTheCatalogueBack) {
    // With no override saved, the kind comes from the catalogue; this is the value that must
    // return after the removal below.
    EXPECT_EQ(nextDictationKind("com.microsoft.VSCode"), AppCategory::codeAndTerminal);
    setTone("com.microsoft.VSCode", AppCategory::email);
    ASSERT_EQ(listed(), std::vector<std::string>{"com.microsoft.VSCode"});
    EXPECT_EQ(editor->content().rows.front().name, "Visual Studio Code");
    EXPECT_EQ(editor->content().rows.front().toneName, "Email");
    EXPECT_EQ(nextDictationKind("com.microsoft.VSCode"), AppCategory::email);
    // The same application as this desktop names it.
    EXPECT_EQ(nextDictationKind("code"), AppCategory::email);

    // A second tone for the same app replaces the first. One removal then empties the list, which
    // it could not do if a second row had been added.
    setTone("com.microsoft.VSCode", AppCategory::prose);
    EXPECT_EQ(nextDictationKind("code"), AppCategory::prose);
    removeRow(0);
    EXPECT_TRUE(listed().empty());
    EXPECT_EQ(nextDictationKind("code"), AppCategory::codeAndTerminal);
    // Removing a tone does not delete the record: it stays in the store with its tone cleared and
    // itself disabled.
    const auto row = stored("com.microsoft.VSCode");
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->toneProfile);
    EXPECT_FALSE(row->isEnabled);
}

// The never-type-into flag shares the row: no tone change may lift it.
TEST_F(AppStyleOverrideEditorTest, TheNeverTypeIntoFlagOutlivesEveryToneChange) {
    // An enabled record with no tone but with the blocking flag set. It is written without the
    // editor, hence the load that follows, and having no tone it must not be listed.
    ASSERT_TRUE(run(store->saveAppStyleOverride("org.keepassxc.KeePassXC", std::nullopt, true, true, Date{1000})));
    run(AppStyleOverrideEditor::load(editor));
    EXPECT_TRUE(listed().empty());
    EXPECT_TRUE(nextDictationBlocked("org.keepassxc.KeePassXC"));

    setTone("org.keepassxc.KeePassXC", AppCategory::codeAndTerminal);
    ASSERT_EQ(listed().size(), 1u);
    EXPECT_TRUE(stored("org.keepassxc.KeePassXC")->blocksInsertion);
    EXPECT_EQ(nextDictationKind("org.keepassxc.KeePassXC"), AppCategory::codeAndTerminal);
    // Removal may clear the tone alone. If it dropped the whole record, the blocking flag would go
    // with it and dictation could type into this app again.
    removeRow(0);
    EXPECT_TRUE(listed().empty());
    EXPECT_TRUE(stored("org.keepassxc.KeePassXC")->blocksInsertion);
    EXPECT_TRUE(nextDictationBlocked("org.keepassxc.KeePassXC"));
    EXPECT_EQ(nextDictationKind("org.keepassxc.KeePassXC"), AppCategory::prose);
}

TEST_F(AppStyleOverrideEditorTest, RowsGoByIdentifierAndTheAddMenuByName) {
    EXPECT_EQ(editor->addableApps().size(), 34u);
    setTone("com.tinyspeck.slackmacgap", AppCategory::workChat);
    // This id settles how rows are compared. By character code 'A' (65) sorts before 'a' (97), so
    // com.Apple.x comes first; ignoring case, com.apple.mail would, because 'm' comes before 'x'.
    setTone("com.Apple.x", AppCategory::prose);
    setTone("com.apple.mail", AppCategory::email);
    EXPECT_EQ(listed(), (std::vector<std::string>{"com.Apple.x", "com.apple.mail", "com.tinyspeck.slackmacgap"}));
    const auto addable = editor->addableApps();
    // Three tones were set but two entries leave the menu, 34 - 2 = 32, because com.Apple.x was
    // not among the apps on offer.
    EXPECT_EQ(addable.size(), 32u);
    // Equal neighbours are allowed, since two ids may share a display name.
    for (std::size_t i = 1; i < addable.size(); ++i) EXPECT_LE(addable[i - 1].displayName, addable[i].displayName);
    for (const auto& entry : addable) EXPECT_NE(entry.bundleIdentifier, "com.apple.mail");
    // Tones are offered in the order every list of kinds uses.
    EXPECT_EQ(editor->content().toneNames.front(), "AI prompts");
    // By the identifier order above, rows[1] is com.apple.mail, the one with the email tone.
    EXPECT_EQ(editor->content().rows[1].toneIndex, 4u);
}

// A Linux user's terminal and mail client are offered once each, under the
// id the desktop reports for their windows; a catalogue row of a program
// that is not installed, or under another id of it, is not.
TEST_F(AppStyleOverrideEditorTest, TheAddMenuOffersTheInstalledLinuxApplicationsOfTheCatalogue) {
    // Five ids add three entries, 34 + 3 = 37: the repeated terminal counts once, debian-xterm is
    // offered as xterm, and firefox adds nothing to the count.
    editor->installedApplications = {"org.gnome.Terminal", "thunderbird", "debian-xterm", "firefox",
                                     "org.gnome.Terminal"};
    const auto offered = [&] {
        std::map<std::string, std::string> byId;
        // emplace keeps the first entry of an id and ignores later ones, so a map smaller than the
        // list reveals a duplicate.
        for (const auto& entry : editor->addableApps()) byId.emplace(entry.bundleIdentifier, entry.displayName);
        return byId;
    };
    EXPECT_EQ(editor->addableApps().size(), 37u);
    auto ids = offered();
    EXPECT_EQ(ids.size(), 37u) << "an application offered twice";
    EXPECT_EQ(ids["org.gnome.Terminal"], "Terminal");
    EXPECT_EQ(ids["thunderbird"], "Thunderbird");
    EXPECT_EQ(ids["xterm"], "XTerm");
    for (const char* absent : {"gnome-terminal", "org.mozilla.Thunderbird", "debian-xterm", "org.kde.konsole"})
        EXPECT_FALSE(ids.contains(absent)) << absent;

    // The added terminal takes the catalogue's kind and reaches the window in front.
    const auto addable = editor->addableApps();
    // The iterator points into the local copy of the list, which stays unchanged while the tone is
    // being set.
    const auto terminal =
        std::find_if(addable.begin(), addable.end(), [](const auto& e) { return e.bundleIdentifier == "xterm"; });
    ASSERT_NE(terminal, addable.end());
    setTone(terminal->bundleIdentifier, AppCategory::email);
    EXPECT_EQ(nextDictationKind("xterm"), AppCategory::email);
    ids = offered();
    EXPECT_EQ(ids.size(), 36u);
    EXPECT_FALSE(ids.contains("xterm"));
}

TEST_F(AppStyleOverrideEditorTest, WithoutAStoreNothingIsSavedAndTheListStaysEmpty) {
    // The editor and the task both get no store, while the fixture keeps its own, so the check
    // below can still look for a stray record.
    editor->store = nullptr;
    run(AppStyleOverrideEditor::setTone(editor, nullptr, "com.apple.mail", AppCategory::email));
    EXPECT_TRUE(listed().empty());
    EXPECT_FALSE(stored("com.apple.mail"));
    EXPECT_EQ(editor->addableApps().size(), 34u);
}

// A change started before the pane went away still reaches the store.
TEST_F(AppStyleOverrideEditorTest, AChangeRunsToItsEndWhenThePaneHasGone) {
    std::weak_ptr<AppStyleOverrideEditor> weak = editor;
    auto task = AppStyleOverrideEditor::setTone(weak, store, "com.apple.mail", AppCategory::prose);
    // Drops the fixture's strong reference before the task is run. The store was passed as an
    // argument of its own, so the write does not depend on reaching it through the editor.
    editor.reset();
    run(std::move(task));
    EXPECT_EQ(nextDictationKind("com.apple.mail"), AppCategory::prose);
}

} // namespace
} // namespace quillotte::testing
