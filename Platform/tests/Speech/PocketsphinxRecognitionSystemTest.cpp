#include "Platform/Speech/PocketsphinxRecognitionSystem.h"
#include "Platform/Speech/PocketsphinxNgramModel.h"
#include "Platform/tests/Defaults/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <sstream>
#include <thread>

namespace quillotte::platform {
namespace {

namespace fs = std::filesystem;

// Resident memory of this process in megabytes.
double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The build stored with each dictation names the recogniser and its model,
// not the kernel it happens to run on.
TEST(PocketsphinxRecognitionSystem, ItsBuildNamesTheRecognizerAndItsModel) {
    const std::string build = PocketsphinxRecognitionSystem::make("/models/en-us")->recognizerBuild();
    EXPECT_TRUE(build.starts_with("pocketsphinx ")) << build;
    EXPECT_TRUE(build.ends_with(", model en-us")) << build;
    EXPECT_EQ(build.find("Linux"), std::string::npos) << build;
    EXPECT_GT(build.size(), std::string("pocketsphinx , model en-us").size()) << "no version: " << build;
}

// Every rebuild of the custom model gives its files a new time; each load
// of them must not keep the one before (models or a whole decoder) alive.
TEST(PocketsphinxRecognitionSystem, ReloadingACustomModelKeepsTheMemoryFlat) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer keeps freed memory in quarantine";
#endif
    auto system = PocketsphinxRecognitionSystem::make();
    if (system->unavailabilityReason()) GTEST_SKIP() << *system->unavailabilityReason();
    TemporaryFolder folder;
    const fs::path lm = folder.path() / "custom.lm";
    const fs::path vocab = folder.path() / "custom.vocab";
    writeFile(vocab, "kombucha K AA M B UW CH AH\n");
    RecognizerSetup setup{"en_US", false, CustomLanguageModelFiles{lm, vocab, 0.5}, {}};
    auto rebuild = [&](int round) {
        writeFile(lm,
                  "\\data\\\nngram 1=4\n\n\\1-grams:\n-0.6 </s>\n-99 <s> 0\n-0.6 kombucha 0\n-0.6 tea 0\n\n\\end\\\n");
        fs::last_write_time(lm, fs::file_time_type::clock::now() + std::chrono::seconds(round));
    };
    auto load = [&] {
        auto recognizer = system->makeRecognizer(setup);
        ASSERT_TRUE(recognizer) << recognizer.error().description();
        ASSERT_TRUE((*recognizer)->begin());
        std::vector<RecognizerResult> results;
        ASSERT_TRUE((*recognizer)->end(results));
    };
    rebuild(0);
    load();
    rebuild(1);
    load();
    const double settled = residentMegabytes();
    for (int round = 2; round < 7; ++round) {
        rebuild(round);
        load();
    }
    EXPECT_LT(residentMegabytes() - settled, 10.0) << "after " << settled << " MB";
}

// Two recognisers at once (a dictation begun while the start's warm-up still
// loads): when both are done one decoder stays for the next, and the other
// is freed soon after, away from the thread that ended it.
TEST(PocketsphinxRecognitionSystem, ASurplusDecoderIsFreedSoonAfterItsRecogniserEnds) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer keeps freed memory in quarantine";
#endif
    auto system = PocketsphinxRecognitionSystem::make();
    if (system->unavailabilityReason()) GTEST_SKIP() << *system->unavailabilityReason();
    const RecognizerSetup setup{"en_US", false, std::nullopt, {}};
    const std::int64_t before = PocketsphinxRecognitionSystem::decodersAliveForTesting();
    auto first = system->makeRecognizer(setup);
    auto second = system->makeRecognizer(setup);
    ASSERT_TRUE(first && second);
    const double withTwo = residentMegabytes();
    first->reset();
    second->reset();
    EXPECT_TRUE(PocketsphinxRecognitionSystem::waitForDecodersAliveForTesting(before + 1, std::chrono::seconds(20)))
        << "the surplus decoder is still alive";
    EXPECT_LT(residentMegabytes(), withTwo - 50.0) << "with two decoders " << withTwo << " MB";
    auto again = system->makeRecognizer(setup);
    ASSERT_TRUE(again) << "the kept decoder serves the next";
    EXPECT_TRUE((*again)->begin());
}

// The surplus decoder still waiting to be freed when its system goes is freed
// then, with the kept one: none outlives the system (nor the test or program
// that made it).
TEST(PocketsphinxRecognitionSystem, NoDecoderOutlivesItsSystem) {
    const std::int64_t before = PocketsphinxRecognitionSystem::decodersAliveForTesting();
    {
        auto system = PocketsphinxRecognitionSystem::make();
        if (system->unavailabilityReason()) GTEST_SKIP() << *system->unavailabilityReason();
        const RecognizerSetup setup{"en_US", false, std::nullopt, {}};
        auto first = system->makeRecognizer(setup);
        auto second = system->makeRecognizer(setup);
        ASSERT_TRUE(first && second);
        EXPECT_EQ(PocketsphinxRecognitionSystem::decodersAliveForTesting(), before + 2);
        first->reset();
        second->reset();
    }
    EXPECT_EQ(PocketsphinxRecognitionSystem::decodersAliveForTesting(), before);
}

} // namespace
} // namespace quillotte::platform

namespace quillotte::platform {
namespace {

// The samples of a 16 kHz mono 16-bit WAV file.
std::vector<std::int16_t> wavSamples(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const auto data = bytes.find("data");
    if (data == std::string::npos) return {};
    std::vector<std::int16_t> samples((bytes.size() - data - 8) / 2);
    std::memcpy(samples.data(), bytes.data() + data + 8, samples.size() * 2);
    return samples;
}

std::string heard(SpeechRecognizer& recognizer, const std::vector<std::int16_t>& samples) {
    EXPECT_TRUE(recognizer.begin());
    std::vector<RecognizerResult> results;
    for (std::size_t at = 0; at < samples.size(); at += 4800)
        EXPECT_TRUE(recognizer.process(std::span(samples).subspan(at, std::min<std::size_t>(4800, samples.size() - at)),
                                       results));
    EXPECT_TRUE(recognizer.end(results));
    std::string text;
    for (const auto& r : results)
        if (r.isFinal) text += r.text;
    return text;
}

std::string recognised(SpeechRecognitionSystem& system, const std::vector<std::int16_t>& samples,
                       const std::vector<std::string>& phrases,
                       std::optional<CustomLanguageModelFiles> custom = std::nullopt) {
    auto recognizer = system.makeRecognizer(RecognizerSetup{"en_US", false, custom, {}});
    EXPECT_TRUE(recognizer) << recognizer.error().description();
    if (!recognizer) return "";
    EXPECT_TRUE((*recognizer)->setContextualStrings(phrases));
    return heard(**recognizer, samples);
}

// LibriVox's "and mister john dashwood had then leisure to consider how much ...".
const fs::path johnDashwood =
    "/usr/share/pocketsphinx/test/data/librivox/sense_and_sensibility_01_austen_64kb-0870.wav";

// A real recording with a rare name ("and mister john dashwood had then
// leisure to consider ..."): the stock model does not hear the name; given
// it as a contextual string (a word no dictionary holds beside it), the
// recogniser does, and a later session without phrases is back to the
// stock model.
TEST(PocketsphinxRecognitionSystem, ContextualStringsMakeARareNameHeard) {
    if (!fs::exists(johnDashwood)) GTEST_SKIP() << "needs pocketsphinx-testdata";
    auto system = PocketsphinxRecognitionSystem::make();
    if (system->unavailabilityReason()) GTEST_SKIP() << *system->unavailabilityReason();
    const auto samples = wavSamples(johnDashwood);
    ASSERT_GT(samples.size(), 16000u);
    const std::string stock = recognised(*system, samples, {});
    const std::string biased = recognised(*system, samples, {"John Dashwood", "Zyxquv"});
    // The decoder keeps the phrases' model for the next session with the same phrases.
    const std::string biasedAgain = recognised(*system, samples, {"john dashwood", "Zyxquv"});
    const std::string again = recognised(*system, samples, {});
    EXPECT_EQ(stock.find("dashwood"), std::string::npos) << stock;
    EXPECT_NE(biased.find("dashwood"), std::string::npos) << biased;
    EXPECT_NE(biasedAgain.find("dashwood"), std::string::npos) << biasedAgain;
    // The decoder adapts to what it heard, so the words may differ; the name
    // is not in the stock model and must not be heard again.
    EXPECT_EQ(again.find("dashwood"), std::string::npos) << again;
}

// The phrases also count on top of a custom language model.
TEST(PocketsphinxRecognitionSystem, ContextualStringsCountOverACustomModel) {
    if (!fs::exists(johnDashwood)) GTEST_SKIP() << "needs pocketsphinx-testdata";
    auto system = PocketsphinxRecognitionSystem::make();
    if (system->unavailabilityReason()) GTEST_SKIP() << *system->unavailabilityReason();
    TemporaryFolder folder;
    const fs::path lm = folder.path() / "custom.lm";
    writeFile(lm, "\\data\\\nngram 1=4\n\n\\1-grams:\n-0.6 </s>\n-99 <s> 0\n-0.6 kombucha 0\n-0.6 tea 0\n\n\\end\\\n");
    const std::string biased = recognised(*system, wavSamples(johnDashwood), {"John Dashwood"},
                                          CustomLanguageModelFiles{lm, std::nullopt, 0.2});
    EXPECT_NE(biased.find("dashwood"), std::string::npos) << biased;
}

// The stock decoder loaded ahead serves the first recogniser of a system
// over its folder (no second decoder is loaded) and hears what a decoder
// loaded on its own hears; a system over another folder neither takes it
// nor loses its own reason for failing.
TEST(PocketsphinxRecognitionSystem, TheFirstRecogniserTakesTheDecoderLoadedAhead) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer keeps freed memory in quarantine";
#endif
    if (!fs::exists(johnDashwood)) GTEST_SKIP() << "needs pocketsphinx-testdata";
    auto system = PocketsphinxRecognitionSystem::make();
    if (system->unavailabilityReason()) GTEST_SKIP() << *system->unavailabilityReason();
    const auto samples = wavSamples(johnDashwood);
    const double before = residentMegabytes();
    PocketsphinxRecognitionSystem::loadStockModelAhead();

    TemporaryFolder empty;
    auto elsewhere = PocketsphinxRecognitionSystem::make(empty.path());
    auto refused = elsewhere->makeRecognizer(RecognizerSetup{"en_US", false, std::nullopt, {}});
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().description().find("is missing"), std::string::npos) << refused.error().description();

    auto ahead = system->makeRecognizer(RecognizerSetup{"en_US", false, std::nullopt, {}});
    ASSERT_TRUE(ahead) << ahead.error().description();
    // One decoder holds about 90 MB; two would be twice that.
    EXPECT_LT(residentMegabytes() - before, 135.0) << "before " << before << " MB";
    const std::string fromAhead = heard(**ahead, samples);
    // While the first is held, the next recogniser loads a decoder of its own.
    const std::string own = recognised(*system, samples, {});
    EXPECT_FALSE(own.empty());
    EXPECT_EQ(fromAhead, own);
}

// "ten of clubs" in a real recording: a decoder that starts from the
// acoustic model's own guess of the cepstral mean heard "i've been up close"
// the first time and the right words every time after.
const fs::path tenOfClubs = "/usr/share/pocketsphinx/test/data/cards/001.wav";
const fs::path modelAcoustic = PocketsphinxRecognitionSystem::defaultModelFolder() / "en-us";

TEST(PocketsphinxRecognitionSystem, TheFirstUtteranceIsHeardAsWellAsTheOnesAfterIt) {
    if (!fs::exists(tenOfClubs)) GTEST_SKIP() << "needs pocketsphinx-testdata";
    TemporaryFolder folder;
    const fs::path kept = folder.path() / "cache" / "mean";
    auto system = PocketsphinxRecognitionSystem::make({}, kept);
    if (system->unavailabilityReason()) GTEST_SKIP() << *system->unavailabilityReason();
    const auto samples = wavSamples(tenOfClubs);
    EXPECT_EQ(recognised(*system, samples, {}), "ten of clubs");
    EXPECT_EQ(recognised(*system, samples, {}), "ten of clubs");
    // Without a file, as the transcribe tool runs, the first is heard as well.
    EXPECT_EQ(recognised(*PocketsphinxRecognitionSystem::make(), samples, {}), "ten of clubs");

    // What was learned is there for the next start.
    std::ifstream in(kept);
    std::string model, values;
    std::getline(in, model);
    std::getline(in, values);
    EXPECT_EQ(model, modelAcoustic.string());
    std::istringstream fields(values);
    std::vector<double> mean{std::istream_iterator<double>(fields), {}};
    ASSERT_EQ(mean.size(), 13u) << values;
    EXPECT_GT(mean[0], 50) << values;
}

// A stored mean seeds the decoders of the next start as it is (here the
// model's own guess, which mishears the recording, shows that it was used);
// a file that is not such a mean is ignored, and the next one learned
// takes its place.
TEST(PocketsphinxRecognitionSystem, AStoredMeanSeedsTheNextStartAndADamagedOneIsIgnored) {
    if (!fs::exists(tenOfClubs)) GTEST_SKIP() << "needs pocketsphinx-testdata";
    if (PocketsphinxRecognitionSystem::make()->unavailabilityReason()) GTEST_SKIP() << "no speech model";
    const auto samples = wavSamples(tenOfClubs);
    const std::string model = modelAcoustic.string() + "\n";
    const std::string stockGuess = "41.00 -5.29 -0.12 5.09 2.48 -4.07 -1.37 -1.78 -5.08 -2.05 -6.45 -1.42 1.17\n";
    struct Row {
        const char* name;
        std::string contents;
        const char* heard;
    };
    // clang-format off
    const Row rows[] = {
        {"stored",          model + stockGuess,                                             "i've been up close"},
        {"empty",           "",                                                             "ten of clubs"},
        {"notText",         std::string("\x00\xff\x13 garbage", 11),                        "ten of clubs"},
        {"otherModel",      "/elsewhere/en-us\n" + stockGuess,                              "ten of clubs"},
        {"twelveValues",    model + "41.00 -5.29 -0.12 5.09 2.48 -4.07 -1.37 -1.78 -5.08 -2.05 -6.45 -1.42\n", "ten of clubs"},
        {"notANumber",      model + "nan -5.29 -0.12 5.09 2.48 -4.07 -1.37 -1.78 -5.08 -2.05 -6.45 -1.42 1.17\n", "ten of clubs"},
        {"cutValue",        model + "41.00 -5.29 -0.12 5.09 2.48 -4.07 -1.37 -1.78 -5.08 -2.05 -6.45 -1.42 1.1x\n", "ten of clubs"},
        {"energyOutOfRange", model + "1e30 -5.29 -0.12 5.09 2.48 -4.07 -1.37 -1.78 -5.08 -2.05 -6.45 -1.42 1.17\n", "ten of clubs"},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TemporaryFolder folder;
        const fs::path kept = folder.path() / "mean";
        writeFile(kept, row.contents);
        auto system = PocketsphinxRecognitionSystem::make({}, kept);
        EXPECT_EQ(recognised(*system, samples, {}), row.heard);
        if (row.contents.starts_with(model + stockGuess)) continue;
        // The mean learned now replaces the damaged file, and the next start hears the words.
        EXPECT_EQ(recognised(*PocketsphinxRecognitionSystem::make({}, kept), samples, {}), "ten of clubs");
    }
}

std::string recognisedOn(SpeechRecognitionSystem& system, const std::string& microphone,
                         const std::vector<std::int16_t>& samples) {
    RecognizerSetup setup{"en_US", false, std::nullopt, {}};
    setup.microphone = microphone;
    auto recognizer = system.makeRecognizer(setup);
    EXPECT_TRUE(recognizer) << recognizer.error().description();
    return recognizer ? heard(**recognizer, samples) : "";
}

std::string contentsOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The test desktop's microphone gives digital silence around the speech,
// as a muted or idle source does: the first session of a new home hears
// the words as the later ones do, and what it keeps is learned from the
// speech, not from the zeros.
TEST(PocketsphinxRecognitionSystem, TheFirstSessionAmidDigitalSilenceIsHeardAsTheLaterOnes) {
    if (!fs::exists(tenOfClubs)) GTEST_SKIP() << "needs pocketsphinx-testdata";
    if (PocketsphinxRecognitionSystem::make()->unavailabilityReason()) GTEST_SKIP() << "no speech model";
    const auto speech = wavSamples(tenOfClubs);
    std::vector<std::int16_t> samples(16000, 0);
    samples.insert(samples.end(), speech.begin(), speech.end());
    samples.insert(samples.end(), 16000, 0);
    std::vector<std::int16_t> dithered = samples;
    for (std::size_t i = 0; i < dithered.size(); ++i)
        if (dithered[i] == 0) dithered[i] = std::int16_t(int(i % 5) - 2);
    for (const auto* input : {&samples, &dithered}) {
        SCOPED_TRACE(input == &samples ? "zeros" : "dither");
        TemporaryFolder folder;
        const fs::path kept = folder.path() / "mean";
        auto system = PocketsphinxRecognitionSystem::make({}, kept);
        EXPECT_EQ(recognised(*system, *input, {}), "ten of clubs");
        EXPECT_EQ(recognised(*system, *input, {}), "ten of clubs");
        EXPECT_EQ(recognised(*PocketsphinxRecognitionSystem::make({}, kept), *input, {}), "ten of clubs");
        // Silence alone changes nothing that was kept.
        const std::string before = contentsOf(kept);
        EXPECT_EQ(recognised(*PocketsphinxRecognitionSystem::make({}, kept), std::vector<std::int16_t>(48000, 0), {}),
                  "");
        EXPECT_EQ(contentsOf(kept), before);
    }
}

// A long first utterance (a sentence read aloud, seven seconds without a
// pause) is held back only until its first three seconds have given the
// microphone's mean; its words then come while it is still spoken, so a key
// that goes up at the last word does not wait for all of it to be decoded.
TEST(PocketsphinxRecognitionSystem, ALongFirstUtteranceIsHeardWhileItIsStillSpoken) {
    if (!fs::exists(johnDashwood)) GTEST_SKIP() << "needs pocketsphinx-testdata";
    auto system = PocketsphinxRecognitionSystem::make();
    if (system->unavailabilityReason()) GTEST_SKIP() << *system->unavailabilityReason();
    const auto samples = wavSamples(johnDashwood);
    ASSERT_GT(samples.size(), 6u * 16000);
    auto recognizer = system->makeRecognizer(RecognizerSetup{"en_US", true, std::nullopt, {}});
    ASSERT_TRUE(recognizer);
    ASSERT_TRUE((*recognizer)->begin());
    std::vector<RecognizerResult> results;
    std::optional<std::size_t> firstWordsAt;
    for (std::size_t at = 0; at < samples.size(); at += 1600) {
        ASSERT_TRUE(
            (*recognizer)
                ->process(std::span(samples).subspan(at, std::min<std::size_t>(1600, samples.size() - at)), results));
        if (!firstWordsAt && !results.empty()) firstWordsAt = at + 1600;
    }
    ASSERT_TRUE((*recognizer)->end(results));
    ASSERT_TRUE(firstWordsAt);
    EXPECT_LT(double(*firstWordsAt) / 16000.0, 4.5);
    std::string text;
    for (const auto& r : results)
        if (r.isFinal) text += r.text;
    EXPECT_NE(text.find("leisure to consider how much"), std::string::npos) << text;
}

// Each microphone keeps a mean of its own: one that mishears (the model's
// own guess, stored for one microphone) never reaches another, whose first
// session is heard right and kept in a file beside it, and the microphone
// it was stored for still starts from it.
TEST(PocketsphinxRecognitionSystem, EachMicrophoneKeepsAMeanOfItsOwn) {
    if (!fs::exists(tenOfClubs)) GTEST_SKIP() << "needs pocketsphinx-testdata";
    if (PocketsphinxRecognitionSystem::make()->unavailabilityReason()) GTEST_SKIP() << "no speech model";
    const auto samples = wavSamples(tenOfClubs);
    const std::string stockGuess =
        modelAcoustic.string() + "\n41.00 -5.29 -0.12 5.09 2.48 -4.07 -1.37 -1.78 -5.08 -2.05 -6.45 -1.42 1.17\n";
    TemporaryFolder folder;
    const fs::path kept = folder.path() / "mean";
    const std::string usb = "alsa_input.usb-Blue_Yeti-00.analog-stereo";
    const std::string builtIn = "alsa_input.pci-0000_00_1f.3.analog-stereo";
    writeFile(folder.path() / ("mean." + usb), stockGuess);
    auto system = PocketsphinxRecognitionSystem::make({}, kept);
    EXPECT_EQ(recognisedOn(*system, builtIn, samples), "ten of clubs");
    // Its own stored mean, which mishears the words, not the other's.
    EXPECT_NE(recognisedOn(*system, usb, samples), "ten of clubs");
    const fs::path builtInFile = folder.path() / ("mean." + builtIn);
    ASSERT_TRUE(fs::exists(builtInFile));
    EXPECT_TRUE(contentsOf(builtInFile).starts_with(modelAcoustic.string() + "\n"));
    EXPECT_NE(contentsOf(builtInFile), stockGuess);
    // An id that is no file name still gets a file of its own in the folder.
    EXPECT_EQ(recognisedOn(*system, "../../elsewhere/mic", samples), "ten of clubs");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.path())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"mean...%2F..%2Felsewhere%2Fmic", "mean." + builtIn, "mean." + usb}));
    // The next start finds each one's own.
    EXPECT_EQ(recognisedOn(*PocketsphinxRecognitionSystem::make({}, kept), builtIn, samples), "ten of clubs");
}

// The decoders search with the process's one copy of the n-gram model, the
// one the clean-up reads: with it loaded, a decoder adds only its own part
// (a decoder with a model of its own adds about 93 MB, 34 of them the model).
TEST(PocketsphinxRecognitionSystem, DecodersSearchWithTheProcesssOneWordModel) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer keeps freed memory in quarantine";
#endif
    auto system = PocketsphinxRecognitionSystem::make();
    if (system->unavailabilityReason()) GTEST_SKIP() << *system->unavailabilityReason();
    auto words = PocketsphinxNgramModel::shared();
    ASSERT_TRUE(words);
    const double before = residentMegabytes();
    auto recognizer = system->makeRecognizer(RecognizerSetup{"en_US", false, std::nullopt, {}});
    ASSERT_TRUE(recognizer) << recognizer.error().description();
    EXPECT_LT(residentMegabytes() - before, 80.0) << "before " << before << " MB";
}

// A custom vocabulary adds its words to the decoder's own model, never to
// the shared one the clean-up and the stock decoders read: neither in the
// decoder loaded ahead nor in one loaded for the vocabulary.
TEST(PocketsphinxRecognitionSystem, ACustomVocabularyLeavesTheSharedWordModelAsItWas) {
    if (!fs::exists(tenOfClubs)) GTEST_SKIP() << "needs pocketsphinx-testdata";
    if (PocketsphinxRecognitionSystem::make()->unavailabilityReason()) GTEST_SKIP() << "no speech model";
    PocketsphinxRecognitionSystem::loadStockModelAhead();
    TemporaryFolder folder;
    const fs::path lm = folder.path() / "custom.lm";
    const fs::path vocab = folder.path() / "custom.vocab";
    writeFile(vocab, "zyxquv Z IH K S K W UW\n");
    writeFile(lm, "\\data\\\nngram 1=4\n\n\\1-grams:\n-0.6 </s>\n-99 <s> 0\n-0.6 zyxquv 0\n-0.6 tea 0\n\n\\end\\\n");
    const auto samples = wavSamples(tenOfClubs);
    auto words = PocketsphinxNgramModel::shared();
    ASSERT_TRUE(words);
    for (const char* decoder : {"loaded ahead", "loaded for the vocabulary"}) {
        SCOPED_TRACE(decoder);
        auto system = PocketsphinxRecognitionSystem::make();
        EXPECT_EQ(recognised(*system, samples, {}, CustomLanguageModelFiles{lm, vocab, 0.2}), "ten of clubs");
        EXPECT_EQ(words->log10Probability("zyxquv", {}), std::nullopt);
        EXPECT_EQ(recognised(*system, samples, {}), "ten of clubs");
    }
}

// The clean-up asks the word model while a dictation is decoded with it:
// each gets what it gets alone.
TEST(PocketsphinxRecognitionSystem, TheWordModelAnswersAlikeWhileADecoderSearchesWithIt) {
    if (!fs::exists(tenOfClubs)) GTEST_SKIP() << "needs pocketsphinx-testdata";
    auto system = PocketsphinxRecognitionSystem::make();
    if (system->unavailabilityReason()) GTEST_SKIP() << *system->unavailabilityReason();
    auto words = PocketsphinxNgramModel::shared();
    ASSERT_TRUE(words);
    struct Asked {
        std::string_view word;
        std::array<std::string_view, 2> history;
    };
    const Asked asked[] = {{"period", {"the", "summer"}},
                           {"that", {"rather", "forget"}},
                           {NgramModel::sentenceEnd, {"on", "monday"}},
                           {"clubs", {"ten", "of"}}};
    std::vector<std::optional<double>> alone;
    for (const Asked& a : asked) alone.push_back(words->log10Probability(a.word, a.history));
    const auto samples = wavSamples(tenOfClubs);

    std::atomic<bool> done = false;
    std::atomic<int> answers = 0, different = 0;
    std::thread asker([&] {
        while (!done) {
            for (std::size_t i = 0; i < std::size(asked); ++i) {
                if (words->log10Probability(asked[i].word, asked[i].history) != alone[i]) ++different;
                ++answers;
            }
        }
    });
    for (int round = 0; round < 3; ++round) EXPECT_EQ(recognised(*system, samples, {}), "ten of clubs");
    done = true;
    asker.join();
    EXPECT_GT(answers.load(), 0);
    EXPECT_EQ(different.load(), 0);
}

} // namespace
} // namespace quillotte::platform

namespace quillotte::platform {
namespace {

// "go forward ten meters" and its trailing pause, with the speech starting
// at different places in the capture's 4800-sample buffers: the utterance
// ends where the pause is heard, the same time after the speech whichever
// buffer it falls in (it used to end with the buffer, up to 0.3 s later,
// and so after the key-up when the pause fell late in a buffer).
TEST(PocketsphinxRecognitionSystem, AnUtteranceEndsAtThePauseWhereverItFallsInABuffer) {
    const fs::path raw = "/usr/share/pocketsphinx/test/data/goforward.raw";
    if (!fs::exists(raw)) GTEST_SKIP() << "needs pocketsphinx-testdata";
    auto system = PocketsphinxRecognitionSystem::make();
    if (system->unavailabilityReason()) GTEST_SKIP() << *system->unavailabilityReason();
    std::ifstream in(raw, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::int16_t> speech(bytes.size() / 2);
    std::memcpy(speech.data(), bytes.data(), speech.size() * 2);
    std::optional<double> firstEnd;
    for (const std::size_t lead : {0u, 1600u, 3200u, 8000u}) {
        SCOPED_TRACE(lead);
        std::vector<std::int16_t> samples(lead, 0);
        samples.insert(samples.end(), speech.begin(), speech.end());
        samples.resize(samples.size() + 16000, 0);
        auto recognizer = system->makeRecognizer(RecognizerSetup{"en_US", true, std::nullopt, {}});
        ASSERT_TRUE(recognizer) << recognizer.error().description();
        ASSERT_TRUE((*recognizer)->begin());
        std::vector<RecognizerResult> results;
        for (std::size_t at = 0; at < samples.size(); at += 4800)
            ASSERT_TRUE((*recognizer)
                            ->process(std::span(samples).subspan(at, std::min<std::size_t>(4800, samples.size() - at)),
                                      results));
        const std::size_t beforeEnd = results.size();
        ASSERT_TRUE((*recognizer)->end(results));
        EXPECT_EQ(results.size(), beforeEnd) << "the pause ended the utterance before the input did";
        std::vector<RecognizerResult> finals;
        for (const auto& r : results)
            if (r.isFinal) finals.push_back(r);
        ASSERT_EQ(finals.size(), 1u);
        EXPECT_EQ(finals[0].text, "go forward ten meters");
        const double end = finals[0].end - double(lead) / 16000.0;
        if (!firstEnd) firstEnd = end;
        EXPECT_NEAR(end, *firstEnd, 0.011);
    }
}

} // namespace
} // namespace quillotte::platform

namespace quillotte::platform {
namespace {

// "ten of clubs" as the microphone of the test desktop gives it: digital
// silence before and after. The first session of a decoder that has learned
// nothing hears it as the later ones do.
TEST(PocketsphinxRecognitionSystem, TheFirstUtteranceBetweenSilencesIsHeardAsTheLaterOnes) {
    if (!fs::exists(tenOfClubs)) GTEST_SKIP() << "needs pocketsphinx-testdata";
    const auto speech = wavSamples(tenOfClubs);
    for (const double leading : {0.0, 0.4, 1.0}) {
        SCOPED_TRACE(leading);
        auto system = PocketsphinxRecognitionSystem::make();
        if (system->unavailabilityReason()) GTEST_SKIP() << *system->unavailabilityReason();
        std::vector<std::int16_t> samples(std::size_t(leading * 16000), 0);
        samples.insert(samples.end(), speech.begin(), speech.end());
        samples.resize(samples.size() + 16000, 0);
        EXPECT_EQ(recognised(*system, samples, {}), "ten of clubs");
        EXPECT_EQ(recognised(*system, samples, {}), "ten of clubs");
    }
}

} // namespace
} // namespace quillotte::platform
