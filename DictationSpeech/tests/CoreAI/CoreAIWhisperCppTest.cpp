#include "DictationSpeech/CoreAI/CoreAIEngine.h"
#include "DictationSpeech/CoreAI/CoreAIModelStaging.h"
#include "DictationSpeech/CoreAI/CoreAIWhisperPipeline.h"
#include "DictationSpeech/tests/CoreAI/CoreAITestSupport.h"

#include "DictationCore/Concurrency/SystemClocks.h"
#include "Platform/CoreAI/WhisperCppCoreAIRuntime.h"
#include "Platform/Log/ScopedLogCapture.h"
#include "Platform/tests/support/GeneratedCoreAIModel.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>

using namespace quillotte;
using quillotte::testing::GeneratedCoreAIModel;

namespace {

// A staged pair of the generated model and its vocabulary, decoded through
// whisper.cpp for real.
struct RealPair {
    quillotte::testing::ScratchFolder scratch;
    ManualScheduler scheduler;
    SystemUptimeClock clock;
    std::filesystem::path pair = scratch.path() / "pair";
    std::filesystem::path resources = scratch.path() / "resources";
    std::shared_ptr<platform::WhisperCppCoreAIRuntime> runtime =
        platform::WhisperCppCoreAIRuntime::create({2, true, scratch.path() / "cache"});

    explicit RealPair(GeneratedCoreAIModel::Shape shape = {}, GeneratedCoreAIModel::Script script = {}) {
        GeneratedCoreAIModel::writePair(pair, shape, script);
        quillotte::testing::writeText(resources / "WhisperVocabulary.json", GeneratedCoreAIModel::vocabularyJson(script));
    }

    CoreAIVocabulary vocabulary() const {
        auto json = nlohmann::json::parse(quillotte::testing::readText(resources / "WhisperVocabulary.json"));
        return CoreAIVocabulary(json.get<std::vector<std::string>>());
    }

    tl::expected<std::shared_ptr<CoreAIWhisperPipeline>, AnyError> load() {
        auto location = CoreAIModelStaging::locate(pair);
        EXPECT_TRUE(location.has_value());
        return quillotte::testing::runToEnd(
            scheduler, CoreAIWhisperPipeline::load({runtime, scheduler.blocking(), clock}, *location, vocabulary(),
                                                   CoreAIMelBasis(), std::nullopt));
    }
};

std::vector<float> tone(std::size_t count) {
    std::vector<float> samples(count);
    for (std::size_t i = 0; i < count; ++i) samples[i] = 0.3f * std::sin(float(i) * 0.05f);
    return samples;
}

} // namespace

TEST(CoreAIWhisperCpp, TheDecodeLoopTranscribesThroughWhisperCpp) {
    RealPair real;
    ASSERT_TRUE(CoreAIModelStaging::verify(real.pair).has_value());
    auto pipeline = real.load();
    ASSERT_TRUE(pipeline.has_value()) << pipeline.error().description();
    EXPECT_EQ((*pipeline)->stateDescriptors().size(), 8u);
    EXPECT_EQ((*pipeline)->vocabularySize(), GeneratedCoreAIModel::vocabularySize);

    std::vector<std::int32_t> chosen;
    auto observer = [&](long, std::span<const float>, std::int32_t token) { chosen.push_back(token); };
    auto result = quillotte::testing::runToEnd(
        real.scheduler, (*pipeline)->transcribe(tone(16000 * 3), {}, CoreAIDecodeOptions::standard(), observer));
    ASSERT_TRUE(result.has_value()) << result.error().description();
    EXPECT_EQ(result->text, "hello world");
    const auto words = GeneratedCoreAIModel::wordIds({});
    EXPECT_EQ(chosen, (std::vector<std::int32_t>{GeneratedCoreAIModel::timeBegin, words[0], words[1],
                                                 GeneratedCoreAIModel::timeBegin + 50, GeneratedCoreAIModel::endOfText}));
    EXPECT_EQ(result->metrics.windows, 1);
    EXPECT_EQ(result->metrics.temperatureFallbacks, 0);
    // The three prompt tokens and the five choices, one run each.
    EXPECT_EQ(result->metrics.decoderSteps, 3 + 4);
}
