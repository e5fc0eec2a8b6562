// A kind of the user's own and a clean-up rule, made on the Kinds and Rules
// pages, reach a real dictation of the running program and are still there
// after a restart. The pages' models run in this process over the store
// files in the program's data folder; the dictations are the program itself
// (`--dictate-file` with `--own-kind`), one fresh process each.
#include "DictationData/Personalization/PersonalizationStore.h"
#include "DictationData/tests/support/StoreFixtures.h"
#include "DictationData/tests/support/StoreRun.h"
#include "DictationUI/Kinds/KindsPageModel.h"
#include "DictationUI/Rules/RulesModel.h"
#include "Platform/tests/support/LanguageModel/GeneratedLanguageModel.h"
#include "ZudavavozIze/Rules/MacRulesService.h"
#include "ZudavavozIze/Rules/StoreKinds.h"
#include "ZudavavozIze/tests/desktop/support/AppProcess.h"

#include "TestSupport/Concurrency/ManualScheduler.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

namespace quillotte {
namespace {

namespace fs = std::filesystem;

const fs::path pocketsphinxData = "/usr/share/pocketsphinx/test/data";
// An own kind builds on the normal rules (then its borrowed kind's built-in
// rules, then its own sentences), so the page's rule is a normal rule.
const CleanupRuleSubject kNormal = CleanupRuleSubject::normalRules();
constexpr const char* kKindName = "Shell notes";
constexpr const char* kKindRule = "Keep every command exactly as spoken.";
constexpr const char* kPageRule = "Write numbers as digits.";

class KindsAndRulesInTheApplication : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
        if (!fs::exists(pocketsphinxData)) GTEST_SKIP() << "needs pocketsphinx-testdata";
        wav = home.path() / "goforward.wav";
        const std::string command = "sox -q -t raw -r 16000 -e signed-integer -b 16 -c 1 " +
                                    (pocketsphinxData / "goforward.raw").string() + " " + wav.string() + " pad 0 1";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }

    // The pages' models over the program's own store files, for one step.
    struct Pages {
        ManualScheduler scheduler;
        std::shared_ptr<ModelContainer> container;
        std::shared_ptr<PersonalizationStore> store;
        explicit Pages(const fs::path& data) : container(testing::openStore(data)) {
            store = std::make_shared<PersonalizationStore>(container, scheduler.makeStrand(), scheduler.wallClock());
        }
        template <class T>
        T run(Task<T> task) {
            return testing::runTask(scheduler, std::move(task));
        }
    };

    // The printed text and the log of one dictation by a new process.
    std::pair<std::string, std::string> dictate(std::vector<std::string> extra = {}) {
        std::vector<std::string> arguments{"--dictate-file", wav.string(), "--print"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        const fs::path out = home.path() / "printed.txt";
        auto run = testing::AppProcess::start({arguments, {{"QUILLOTTE_LOG_LEVEL", "debug"}}, home.path()}, out);
        if (!run) return {};
        EXPECT_EQ(run->waitForExit(std::chrono::seconds(90)), 0) << run->log();
        std::ifstream in(out);
        return {std::string((std::istreambuf_iterator<char>(in)), {}), run->log()};
    }

    // How many tokens the clean-up model was given.
    static long promptTokens(const std::string& log) {
        std::smatch match;
        if (!std::regex_search(log, match, std::regex("clean-up requested: ([0-9]+) tokens"))) return -1;
        return std::stol(match[1]);
    }

    testing::TemporaryFolder home;
    fs::path wav;
};

TEST_F(KindsAndRulesInTheApplication, AKindAndARuleMadeOnThePagesTidyTheNextDictationAndStay) {
    // The Kinds page: a kind drawn with the code and terminal mark, one rule of its own.
    {
        Pages pages(home.path() / "data");
        ASSERT_TRUE(pages.container);
        auto kinds = KindsPageModel::make(std::make_shared<StoreKinds>(pages.store), {});
        pages.run(kinds->load());
        kinds->makeKind();
        ASSERT_TRUE(kinds->editing().get());
        CustomKindDraft draft = *kinds->editing().get();
        draft.name = kKindName;
        draft.markCategory = AppCategory::codeAndTerminal;
        draft.rules = {kKindRule};
        kinds->closeEditor();
        pages.run(kinds->save(draft));
        ASSERT_FALSE(kinds->problem().get()) << *kinds->problem().get();
        ASSERT_EQ(kinds->kinds().get().size(), 1u);

        // The Rules page lists it, and takes a normal rule, which the kind builds on.
        auto rules = RulesModel::make(std::make_shared<MacRulesService>(pages.store));
        pages.run(rules->load());
        ASSERT_EQ(rules->customKinds().get().size(), 1u);
        EXPECT_EQ(rules->customKinds().get()[0].borrows, AppCategory::codeAndTerminal);
        ASSERT_TRUE(pages.run(rules->addRule(kPageRule, kNormal, std::nullopt)));
    }

    // Picked for the next dictation, the kind tidies the words as code and
    // terminal text: no capital, no full stop, unlike the normal rules.
    auto [plain, plainLog] = dictate();
    EXPECT_EQ(plain, "Go forward ten meters.\n") << plainLog;
    auto [asKind, asKindLog] = dictate({"--own-kind", kKindName});
    EXPECT_EQ(asKind, "go forward ten meters\n") << asKindLog;

    // With the on-device model in place, both rules go to the model with the
    // dictation. The test model's answer does not depend on what it is told,
    // so what shows is the size of what it was given.
    fs::create_directories(home.path() / "data" / "LanguageModels");
    testing::GeneratedLanguageModel::writeScripted(home.path() / "data" / "LanguageModels" / "model.gguf",
                                                   "go forward 10 meters");
    auto [withRules, withRulesLog] = dictate({"--own-kind", kKindName});
    EXPECT_EQ(withRules, "go forward 10 meters\n") << withRulesLog;
    const long tokensWithRules = promptTokens(withRulesLog);
    ASSERT_GT(tokensWithRules, 0) << withRulesLog;

    // After a restart the kind and both rules are still there: the same
    // kind is found by name and the model is given just as much.
    auto [again, againLog] = dictate({"--own-kind", kKindName});
    EXPECT_EQ(again, "go forward 10 meters\n") << againLog;
    EXPECT_EQ(promptTokens(againLog), tokensWithRules) << againLog;
    {
        Pages pages(home.path() / "data");
        auto rules = RulesModel::make(std::make_shared<MacRulesService>(pages.store));
        pages.run(rules->load());
        ASSERT_EQ(rules->customKinds().get().size(), 1u);
        EXPECT_EQ(rules->customKinds().get()[0].sentences, (std::vector<std::string>{kKindRule}));
        const auto own = rules->state(kNormal).own;
        ASSERT_EQ(own.size(), 1u);
        EXPECT_EQ(own[0].text, kPageRule);
        // Without the page's rule, the model is given less.
        pages.run(rules->removeRule(own[0].id, kNormal));
    }
    auto [without, withoutLog] = dictate({"--own-kind", kKindName});
    const long tokensWithout = promptTokens(withoutLog);
    EXPECT_GT(tokensWithout, 0) << withoutLog;
    EXPECT_LT(tokensWithout, tokensWithRules) << withoutLog;

    auto [unknown, unknownLog] = [&] {
        const fs::path out = home.path() / "printed.txt";
        auto run = testing::AppProcess::start(
            {{"--dictate-file", wav.string(), "--print", "--own-kind", "Nobody's"}, {}, home.path()}, out);
        EXPECT_TRUE(run);
        EXPECT_EQ(run->waitForExit(std::chrono::seconds(90)), 1);
        return std::pair<std::string, std::string>{"", run->log()};
    }();
    EXPECT_NE(unknownLog.find("no kind of your own is named Nobody's"), std::string::npos) << unknownLog;
}

} // namespace
} // namespace quillotte
