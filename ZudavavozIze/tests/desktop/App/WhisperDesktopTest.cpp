// The Whisper engine in the running program: a ggml model put in the
// Whisper folder of the data folder dictates a real recording.
#include "DictationData/tests/support/StoreFixtures.h"
#include "Platform/tests/support/GeneratedWhisperModel.h"
#include "ZudavavozIze/tests/desktop/support/AppProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace quillotte {
namespace {

namespace fs = std::filesystem;

const fs::path pocketsphinxData = "/usr/share/pocketsphinx/test/data";

// "go forward ten meters" as a WAV file, and a Whisper model in the home's
// model folder; the generated model hears these words in any audio.
bool writeRecordingAndModel(const fs::path& home, const fs::path& wav) {
    const std::string command = "sox -q -t raw -r 16000 -e signed-integer -b 16 -c 1 " +
                                (pocketsphinxData / "goforward.raw").string() + " " + wav.string() + " pad 0 1";
    if (std::system(command.c_str()) != 0) return false;
    quillotte::testing::GeneratedWhisperModel::writeFolder(
        home / "data" / "whisper.cpp" / "models" / "ggerganov" / "whisper.cpp" / "small.en",
        quillotte::testing::WhisperModelShape::small(), {{"go", "forward", "ten", "meters"}, 2.0});
    return true;
}

TEST(WhisperInTheApplication, AModelInTheWhisperFolderDictatesARecording) {
    if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
    if (!fs::exists(pocketsphinxData)) GTEST_SKIP() << "needs pocketsphinx-testdata";
    testing::TemporaryFolder home;
    const fs::path wav = home.path() / "goforward.wav";
    ASSERT_TRUE(writeRecordingAndModel(home.path(), wav));

    const fs::path printed = home.path() / "printed.txt";
    auto run = testing::AppProcess::start(
        {{"--dictate-file", wav.string(), "--engine", "whisper", "--print"}, {}, home.path()}, printed);
    ASSERT_TRUE(run);
    ASSERT_EQ(run->waitForExit(std::chrono::seconds(90)), 0) << run->log();
    std::ifstream in(printed);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "Go forward ten meters.\n") << run->log();
    const std::string log = run->log();
    EXPECT_NE(log.find("speech whisper"), std::string::npos) << log;
    EXPECT_NE(log.find("speech model phase=load stage=graphics variant=small.en"), std::string::npos) << log;
    // The program links no whisper.cpp: it came from the runtimes' module.
    EXPECT_NE(log.find("the model runtimes are loaded (libquillotte-model-runtimes.so)"), std::string::npos) << log;
}

// Without the runtimes' module the Whisper choice cannot load its model: the
// log says why, and the dictation fails as it does for a model that does
// not load.
TEST(WhisperInTheApplication, WithoutTheRuntimesModuleTheLogSaysWhyAndNothingIsPrinted) {
    if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
    if (!fs::exists(pocketsphinxData)) GTEST_SKIP() << "needs pocketsphinx-testdata";
    testing::TemporaryFolder home;
    const fs::path wav = home.path() / "goforward.wav";
    ASSERT_TRUE(writeRecordingAndModel(home.path(), wav));
    const fs::path missing = home.path() / "nowhere" / "libquillotte-model-runtimes.so";

    const fs::path printed = home.path() / "printed.txt";
    auto run = testing::AppProcess::start({{"--dictate-file", wav.string(), "--engine", "whisper", "--print"},
                                           {{"QUILLOTTE_MODEL_RUNTIMES_MODULE", missing.string()}},
                                           home.path()},
                                          printed);
    ASSERT_TRUE(run);
    const std::optional<int> status = run->waitForExit(std::chrono::seconds(90));
    ASSERT_TRUE(status) << run->log();
    EXPECT_NE(*status, 0) << run->log();
    std::ifstream in(printed);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "") << run->log();
    const std::string log = run->log();
    EXPECT_NE(log.find("the model runtimes cannot be loaded: the module libquillotte-model-runtimes.so is not "
                       "installed (looked for " +
                       missing.string() + ")"),
              std::string::npos)
        << log;
}

// A recording far shorter than the model takes to load: the trigger waits
// for the warm-up's "Ready", as a user does, and the words are heard.
TEST(WhisperInTheApplication, ARecordingShorterThanTheModelsLoadIsHeard) {
    if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
    if (!fs::exists(pocketsphinxData)) GTEST_SKIP() << "needs pocketsphinx-testdata";
    testing::TemporaryFolder home;
    const fs::path wav = home.path() / "go.wav";
    const std::string command = "sox -q -t raw -r 16000 -e signed-integer -b 16 -c 1 " +
                                (pocketsphinxData / "goforward.raw").string() + " " + wav.string() + " trim 0.5 0.6";
    ASSERT_EQ(std::system(command.c_str()), 0);
    quillotte::testing::GeneratedWhisperModel::writeFolder(
        home.path() / "data" / "whisper.cpp" / "models" / "ggerganov" / "whisper.cpp" / "small.en",
        quillotte::testing::WhisperModelShape::baseEn(), {{"go", "forward"}, 0.6});

    const fs::path printed = home.path() / "printed.txt";
    auto run = testing::AppProcess::start(
        {{"--dictate-file", wav.string(), "--engine", "whisper", "--print"}, {}, home.path()}, printed);
    ASSERT_TRUE(run);
    ASSERT_EQ(run->waitForExit(std::chrono::seconds(90)), 0) << run->log();
    std::ifstream in(printed);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "Go forward.\n") << run->log();
    const std::string log = run->log();
    const auto ready = log.find("Ready. Hold");
    ASSERT_NE(ready, std::string::npos) << log;
    EXPECT_LT(ready, log.find("hotkey event triggerDown")) << log;
}

} // namespace
} // namespace quillotte
