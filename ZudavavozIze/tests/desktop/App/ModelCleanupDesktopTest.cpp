// The language-model clean-up in the running program: a GGUF model put in
// the language-model folder of the data folder cleans up a real dictation,
// and a model whose answer is refused leaves the dictated words in place.
#include "DictationData/tests/support/StoreFixtures.h"
#include "Platform/tests/support/LanguageModel/GeneratedLanguageModel.h"
#include "ZudavavozIze/tests/desktop/support/AppProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace quillotte {
namespace {

namespace fs = std::filesystem;

const fs::path pocketsphinxData = "/usr/share/pocketsphinx/test/data";

// Each test has its own home folder, so the only model the program can find there is one the test
// wrote before calling dictate().
class ModelCleanupInTheApplication : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
        if (!fs::exists(pocketsphinxData)) GTEST_SKIP() << "needs pocketsphinx-testdata";
        wav = home.path() / "goforward.wav";
        // Raw audio has no header, so sox must be told the rate, sample format and channel count;
        // "pad 0 1" adds one second of silence at the end.
        const std::string command = "sox -q -t raw -r 16000 -e signed-integer -b 16 -c 1 " +
                                    (pocketsphinxData / "goforward.raw").string() + " " + wav.string() + " pad 0 1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        fs::create_directories(home.path() / "data" / "LanguageModels");
    }
    fs::path modelFile() const { return home.path() / "data" / "LanguageModels" / "model.gguf"; }

    // The printed text of one dictation, and the log.
    std::pair<std::string, std::string> dictate() {
        const fs::path out = home.path() / "printed.txt";
        auto run = testing::AppProcess::start({{"--dictate-file", wav.string(), "--print"}, {}, home.path()}, out);
        // A failed start gives two empty strings, so the caller's comparison of the text fails.
        if (!run) return {};
        const auto status = run->waitForExit(std::chrono::seconds(90));
        // An ASSERT would not compile here, since it returns nothing from a function that must
        // return a pair.
        EXPECT_EQ(status, 0) << run->log();
        std::ifstream in(out);
        // Reads the whole file with its final line break, which is why the expected texts end in
        // "\n".
        std::string text((std::istreambuf_iterator<char>(in)), {});
        return {text, run->log()};
    }

    testing::TemporaryFolder home;
    fs::path wav;
};

TEST_F(ModelCleanupInTheApplication, AModelInPlaceCleansUpTheDictation) {
    // The exclamation mark tells the model's answer from the rules' result, which ends in a full
    // stop for the same recording.
    quillotte::testing::GeneratedLanguageModel::writeScripted(modelFile(), "Go forward ten meters!");
    auto [text, log] = dictate();
    EXPECT_EQ(text, "Go forward ten meters!\n") << log;
    EXPECT_NE(log.find("cleanup apple.on-device"), std::string::npos) << log;
}

TEST_F(ModelCleanupInTheApplication, ARefusedAnswerOrADamagedModelStillInsertsTheDictatedWords) {
    quillotte::testing::GeneratedLanguageModel::writeScripted(modelFile(), "I'm sorry, but I can't help with that.");
    auto [refused, refusedLog] = dictate();
    EXPECT_EQ(refused, "Go forward ten meters.\n") << refusedLog;

    {
        // Overwrites the scripted model from the first half; the block closes the stream, so the
        // bytes are on file before the next run starts.
        std::ofstream out(modelFile(), std::ios::binary | std::ios::trunc);
        out << "half a download";
    }
    auto [damaged, damagedLog] = dictate();
    EXPECT_EQ(damaged, "Go forward ten meters.\n") << damagedLog;
    // Said, with the reason, not only at debug level.
    EXPECT_NE(damagedLog.find("The clean-up model did not load: cannot load " + modelFile().string() +
                              " as a language model: "),
              std::string::npos)
        << damagedLog;
}

TEST_F(ModelCleanupInTheApplication, WithoutAModelTheRulesCleanUpAndTheLogSaysWhy) {
    // SetUp made the model folder but put nothing in it.
    auto [text, log] = dictate();
    EXPECT_EQ(text, "Go forward ten meters.\n") << log;
    EXPECT_NE(log.find("the on-device clean-up model is not in place: there is no model at "), std::string::npos)
        << log;
    EXPECT_NE(log.find("cleanup rule-based"), std::string::npos) << log;
}

} // namespace
} // namespace quillotte
