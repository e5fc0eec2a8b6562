// The history in the running program: three real recordings are dictated,
// History… in the tray icon's menu shows the History page in the panel, a
// word of the second dictation is searched (after the oldest is picked from
// the list), a word of it is fixed in the fix editor, and the fixed text is
// in the store and learned by personalization; after a restart the fix is
// still there. The page is worked over the accessibility bus, as assistive
// technology works it.
#include "DictationCore/Personalization/CorrectionLearning.h"
#include "DictationCore/Text/Words/WordTokenizer.h"
#include "DictationData/History/HistoryStore.h"
#include "DictationData/Personalization/PersonalizationStore.h"
#include "DictationData/tests/support/StoreFixtures.h"
#include "DictationData/tests/support/StoreRun.h"
#include "Platform/tests/desktop/helpers/support/AccessibleTree.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"
#include "TestSupport/Concurrency/ManualScheduler.h"
#include "ZudavavozIze/History/HistoryGrouping.h"
#include "ZudavavozIze/tests/desktop/Shell/ShellWindows.h"
#include "ZudavavozIze/tests/desktop/support/AppProcess.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace quillotte {
namespace {

namespace fs = std::filesystem;
using testing::eventually;

const fs::path pocketsphinxData = "/usr/share/pocketsphinx/test/data";
constexpr unsigned keyUp = 111;
constexpr unsigned keyReturn = 36;

// The store files of the program's data folder, read while it is not running.
struct StoredHistory {
    ManualScheduler scheduler;
    std::shared_ptr<ModelContainer> container;
    std::shared_ptr<HistoryStore> history;
    std::shared_ptr<PersonalizationStore> personalization;
    explicit StoredHistory(const fs::path& data) : container(testing::openStore(data)) {
        history = std::make_shared<HistoryStore>(container, scheduler.makeStrand(), scheduler.wallClock());
        personalization =
            std::make_shared<PersonalizationStore>(container, scheduler.makeStrand(), scheduler.wallClock());
    }
    std::vector<DictationRecord> records() {
        return testing::valueOf(testing::runTask(scheduler, history->recentRecords(10)));
    }
    std::vector<LearnedRuleRecord> learned() {
        return testing::valueOf(testing::runTask(scheduler, personalization->learnedRules(std::nullopt)));
    }
};

// The longest word of `text` that none of the others has.
std::string wordOnlyIn(const std::string& text, const std::vector<std::string>& others) {
    std::string best;
    for (const std::string& word : WordTokenizer::words(text)) {
        const std::string folded = WordTokenizer::foldedWords(word);
        bool elsewhere = false;
        for (const std::string& other : others)
            for (const std::string& w : WordTokenizer::words(other)) elsewhere |= WordTokenizer::foldedWords(w) == folded;
        if (!elsewhere && word.size() > best.size()) best = word;
    }
    return best;
}

// The word as the user meant it when the recogniser misheard a name: one
// vowel changed, so that it sounds alike and the learning takes the fix as a
// recognition fix (a word that sounds nothing like it would be an edit of
// meaning, which is not learned), and written as a name, with a capital the
// recogniser did not write.
std::string soundAlike(const std::string& text, const std::string& word) {
    const std::string vowels = "aeiou";
    for (std::size_t i = 1; i < word.size(); ++i) {
        if (vowels.find(word[i]) == std::string::npos) continue;
        for (char v : vowels) {
            if (v == word[i]) continue;
            std::string other = word;
            other[i] = v;
            const std::size_t capital = std::isupper(static_cast<unsigned char>(other[0])) ? 1 : 0;
            other[capital] = static_cast<char>(std::toupper(static_cast<unsigned char>(other[capital])));
            std::string fixed = text;
            fixed.replace(fixed.find(word), word.size(), other);
            const auto outcome = CorrectionLearning::learn({text, fixed, Uuid::random(), {}});
            if (!outcome.candidates.empty()) return other;
        }
    }
    return {};
}

TEST(HistoryWindowInTheApplication, ADictationFoundBySearchAndFixedThereIsStoredLearnedAndKeptAfterARestart) {
    if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
    if (!fs::exists(pocketsphinxData)) GTEST_SKIP() << "needs pocketsphinx-testdata";
    testing::TemporaryFolder home;
    const fs::path goForward = home.path() / "goforward.wav";
    ASSERT_EQ(std::system(("sox -q -t raw -r 16000 -e signed-integer -b 16 -c 1 " +
                           (pocketsphinxData / "goforward.raw").string() + " " + goForward.string() + " pad 0 1")
                              .c_str()),
              0);
    const auto young = testing::paddedRecording(
        pocketsphinxData / "librivox/sense_and_sensibility_01_austen_64kb-0880.wav", home.path(), 1);
    const auto amiable = testing::paddedRecording(
        pocketsphinxData / "librivox/sense_and_sensibility_01_austen_64kb-0930.wav", home.path(), 1);
    ASSERT_TRUE(young && amiable);
    for (const fs::path& wav : {goForward, *young, *amiable}) {
        auto run = testing::AppProcess::start({{"--dictate-file", wav.string(), "--print"}, {}, home.path()},
                                              home.path() / "printed.txt");
        ASSERT_TRUE(run);
        ASSERT_EQ(run->waitForExit(std::chrono::seconds(90)), 0) << run->log();
    }
    std::vector<DictationRecord> stored = StoredHistory(home.path() / "data").records();
    ASSERT_EQ(stored.size(), 3u);
    const DictationRecord second = stored[1]; // newest first
    const std::string word = wordOnlyIn(second.insertedText, {stored[0].insertedText, stored[2].insertedText,
                                                              stored[0].rawTranscript, stored[2].rawTranscript});
    ASSERT_GE(word.size(), 3u) << second.insertedText;
    const std::string meant = soundAlike(second.insertedText, word);
    ASSERT_FALSE(meant.empty()) << word;
    std::string fixed = second.insertedText;
    fixed.replace(fixed.find(word), word.size(), meant);

    auto desktop = testing::X11TestDesktop::connect();
    ASSERT_TRUE(desktop);
    {
        auto app = testing::AppProcess::start({{}, {{"QUILLOTTE_LOG_LEVEL", "debug"}}, home.path()});
        ASSERT_TRUE(app);
        ASSERT_TRUE(app->waitForLog("status item installed"));
        std::optional<testing::ShellWindow> icon;
        ASSERT_TRUE(icon = testing::waitForTrayIcon(desktop->display(), app->pid()));
        testing::clickCentre(desktop->display(), *icon, 3);
        ASSERT_TRUE(eventually([&] { return testing::popupOf(desktop->display(), app->pid()).has_value(); }));
        // From the bottom: the next dictation's kind, "Quit Quillotte",
        // "About Quillotte", "Settings…", then "History…".
        for (int i = 0; i < 5; ++i) desktop->tap(keyUp);
        desktop->tap(keyReturn);
        ASSERT_TRUE(app->waitForLog("panel shown")) << app->log();
        ASSERT_TRUE(app->waitForLog("main window page history")) << app->log();
        ASSERT_TRUE(eventually([&] { return testing::panelOf(desktop->display(), app->pid()).has_value(); }));

        const testing::AccessibleTree tree(app->pid());
        // The list reads each dictation as a row, by its preview and
        // summary; pressing the oldest one's row shows it in the detail.
        const testing::AccessibleElement oldest =
            testing::AccessibleElement(HistoryGrouping::previewText(stored[2], 60) + ". ").startingWith();
        ASSERT_TRUE(eventually([&] { return tree.has(oldest); })) << "no row for " << stored[2].insertedText;
        ASSERT_TRUE(eventually([&] { return tree.press(oldest); }));
        ASSERT_TRUE(eventually([&] {
            if (tree.text("The corrected text") == HistoryGrouping::shownText(stored[2])) return true;
            tree.press("Fix this");
            return false;
        })) << "pressing the row did not show its dictation";
        ASSERT_TRUE(eventually([&] { return tree.setText("Search your dictations", word); }));
        // The search selects the one dictation that has the word; its fix
        // editor opens with its text.
        ASSERT_TRUE(eventually([&] {
            if (tree.text("The corrected text") == second.insertedText) return true;
            tree.press("Fix this");
            return false;
        })) << "the editor never showed the second dictation";
        ASSERT_TRUE(tree.setText("The corrected text", fixed));
        ASSERT_TRUE(eventually([&] { return tree.press("Save fix"); }));
        EXPECT_TRUE(app->waitForLog("fix posted, delta")) << app->log();
        EXPECT_TRUE(app->waitForLog("corrections learned candidates=1")) << app->log();
        EXPECT_EQ(app->terminate(), 0);
    }

    {
        StoredHistory after(home.path() / "data");
        const auto rows = after.records();
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[1].finalText, fixed);
        EXPECT_TRUE(rows[1].wasCorrected());
        bool learned = false;
        for (const auto& rule : after.learned())
            learned |= rule.after == meant && WordTokenizer::foldedWords(rule.before) == WordTokenizer::foldedWords(word);
        EXPECT_TRUE(learned) << "no learned correction from " << word << " to " << meant;
    }
    // The program started again keeps the fix.
    {
        auto again = testing::AppProcess::start({{}, {}, home.path()});
        ASSERT_TRUE(again);
        ASSERT_TRUE(again->waitForLog("the history holds 3 dictations"));
        EXPECT_EQ(again->terminate(), 0);
    }
    EXPECT_EQ(StoredHistory(home.path() / "data").records()[1].finalText, fixed);
}

} // namespace
} // namespace quillotte
