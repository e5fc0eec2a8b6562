/*
 * Runs a small generated model through the real whisper.cpp runtime, from files on disk to the
 * final text. RealPair writes the model pair and a matching vocabulary into a scratch folder and
 * loads a pipeline from them as often as a test asks. The tests go through the decode loop, the
 * persistent cache, refused models, the decoder function called directly, and finally the engine
 * fed by an audio stream. Loading and transcribing are tasks, driven to their end on the pair's
 * own scheduler.
 */
#include "DictationSpeech/CoreAI/CoreAIEngine.h"
#include "DictationSpeech/CoreAI/CoreAIModelStaging.h"
#include "DictationSpeech/CoreAI/CoreAIPairStaging.h"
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
    // Must stay the first member: the paths and the runtime's cache folder below are built from
    // it. Members are destroyed in reverse, so the folder is removed after this struct has
    // released its runtime.
    quillotte::testing::ScratchFolder scratch;
    ManualScheduler scheduler;
    SystemUptimeClock clock;
    std::filesystem::path pair = scratch.path() / "pair";
    std::filesystem::path resources = scratch.path() / "resources";
    // The cache lies inside the scratch folder, so a new RealPair starts without entries from an
    // earlier test.
    std::shared_ptr<platform::WhisperCppCoreAIRuntime> runtime =
        platform::WhisperCppCoreAIRuntime::create({2, true, scratch.path() / "cache"});

    // The same script goes to the model and to the vocabulary, so the ids the model scores highest
    // decode to the words the tests expect.
    explicit RealPair(GeneratedCoreAIModel::Shape shape = {}, GeneratedCoreAIModel::Script script = {}) {
        GeneratedCoreAIModel::writePair(pair, shape, script);
        quillotte::testing::writeText(resources / "WhisperVocabulary.json", GeneratedCoreAIModel::vocabularyJson(script));
    }

    // A token's id is its position in the JSON array.
    CoreAIVocabulary vocabulary() const {
        auto json = nlohmann::json::parse(quillotte::testing::readText(resources / "WhisperVocabulary.json"));
        return CoreAIVocabulary(json.get<std::vector<std::string>>());
    }

    // Can be called repeatedly on one RealPair; the calls share the runtime and so its cache. A
    // load error is returned rather than asserted here, because some tests expect one.
    tl::expected<std::shared_ptr<CoreAIWhisperPipeline>, AnyError> load() {
        auto location = CoreAIModelStaging::locate(pair);
        EXPECT_TRUE(location.has_value());
        return quillotte::testing::runToEnd(
            scheduler, CoreAIWhisperPipeline::load({runtime, scheduler.blocking(), clock}, *location, vocabulary(),
                                                   CoreAIMelBasis(), std::nullopt));
    }
};

// The phase moves 0.05 radians per sample, about 127 Hz at 16 kHz. The samples are the same on
// each run, so results can be repeated.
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
    // Records each chosen token, the closing end of text included, which does not show in the
    // result's text.
    auto observer = [&](long, std::span<const float>, std::int32_t token) { chosen.push_back(token); };
    auto result = quillotte::testing::runToEnd(
        real.scheduler, (*pipeline)->transcribe(tone(16000 * 3), {}, CoreAIDecodeOptions::standard(), observer));
    ASSERT_TRUE(result.has_value()) << result.error().description();
    EXPECT_EQ(result->text, "hello world");
    const auto words = GeneratedCoreAIModel::wordIds({});
    // The second stamp is 50 above the first: 1.00 s at Whisper's 0.02 s per step.
    EXPECT_EQ(chosen, (std::vector<std::int32_t>{GeneratedCoreAIModel::timeBegin, words[0], words[1],
                                                 GeneratedCoreAIModel::timeBegin + 50, GeneratedCoreAIModel::endOfText}));
    EXPECT_EQ(result->metrics.windows, 1);
    EXPECT_EQ(result->metrics.temperatureFallbacks, 0);
    // The three prompt tokens and the five choices, one run each.
    EXPECT_EQ(result->metrics.decoderSteps, 3 + 4);
}

TEST(CoreAIWhisperCpp, ASecondLoadComesFromThePersistentCache) {
    RealPair real;
    auto first = real.load();
    ASSERT_TRUE(first.has_value());
    // Index 0 is the encoder and index 1 the decoder, in the order they are loaded.
    EXPECT_FALSE((*first)->loadMetrics()[0].fromCache);
    auto second = real.load();
    ASSERT_TRUE(second.has_value());
    EXPECT_TRUE((*second)->loadMetrics()[0].fromCache);
    EXPECT_TRUE((*second)->loadMetrics()[1].fromCache);
    // Clearing the cache makes the next load a first one again.
    auto location = *CoreAIModelStaging::locate(real.pair);
    // Clearing needs the same location the loads used, since that is where the cached entries
    // belong.
    CoreAIWhisperPipeline::clearModelCache(*real.runtime, location, std::nullopt);
    auto third = real.load();
    ASSERT_TRUE(third.has_value());
    EXPECT_FALSE((*third)->loadMetrics()[0].fromCache);
}

TEST(CoreAIWhisperCpp, APairOfAnotherShapeIsRefused) {
    GeneratedCoreAIModel::Shape twoLayers;
    twoLayers.textLayers = 2;
    RealPair real(twoLayers);
    auto pipeline = real.load();
    ASSERT_FALSE(pipeline.has_value());
    // Each text layer brings two states, a key and a value cache, so two layers give 4 where four
    // layers would give 8.
    EXPECT_EQ(pipeline.error().description(), "The export is not the expected shape: expected 8 Float16 states, found 4");

    // A package that is not a model at all fails in the runtime.
    quillotte::testing::writeText(real.pair / "encoder.aimodel" / "model.bin", "not a model");
    auto broken = real.load();
    ASSERT_FALSE(broken.has_value());
    // The domain tells this failure from the shape error above: it comes from the runtime and
    // reaches the caller unchanged.
    EXPECT_EQ(broken.error().domain(), "quillotte.CoreAIRuntimeError");
}

// Calls the encoder and decoder functions without the pipeline, because the pipeline feeds
// positions in order and would not produce the gap tested here.
TEST(CoreAIWhisperCpp, TheDecoderRefusesAPositionItsCacheDoesNotHold) {
    RealPair real;
    auto location = *CoreAIModelStaging::locate(real.pair);
    auto cache = real.runtime->defaultCache();
    auto encoder = real.runtime->specialize(location.encoder, {}, *cache, platform::ModelCachePolicy::persistent);
    auto decoder = real.runtime->specialize(location.decoder, {}, *cache, platform::ModelCachePolicy::persistent);
    ASSERT_TRUE(encoder.has_value() && decoder.has_value());
    auto encode = *(*encoder)->loadFunction("main");
    auto decode = *(*decoder)->loadFunction("main");
    const auto encoderSignature = *(*encoder)->functionDescriptor("main");
    const auto decoderSignature = *(*decoder)->functionDescriptor("main");

    // The arrays are made from the functions' own descriptors, so shape and element type fit what
    // the model declares.
    platform::NDArray mel(*encoderSignature.input("input_features")->ndArray);
    platform::NDArray encoded(*encoderSignature.output("encoder_hidden_states")->ndArray);
    platform::InferenceViews none, encoderOut{{"encoder_hidden_states", &encoded}};
    ASSERT_TRUE(encode->run({{"input_features", &mel}}, none, encoderOut, {}).has_value());

    std::vector<platform::NDArray> states;
    platform::InferenceViews stateViews;
    for (const auto& [name, value] : decoderSignature.states) states.emplace_back(*value.ndArray);
    // The addresses are taken in a second loop, once the vector is complete. Taken while it grows,
    // they could dangle after a reallocation.
    for (std::size_t i = 0; i < states.size(); ++i) stateViews.emplace(decoderSignature.states[i].first, &states[i]);
    platform::NDArray ids(*decoderSignature.input("decoder_input_ids")->ndArray);
    platform::NDArray position(*decoderSignature.input("cache_position")->ndArray);
    platform::NDArray logits(*decoderSignature.output("logits")->ndArray);
    platform::InferenceViews out{{"logits", &logits}};
    // Feeds one token at one position. The state arrays are the same in each call and carry the
    // cache from step to step, while the logits array is written anew.
    const auto step = [&](std::int32_t token, std::int32_t at) {
        ids.elements<std::int32_t>()[0] = token;
        position.elements<std::int32_t>()[0] = at;
        return decode->run({{"decoder_input_ids", &ids}, {"cache_position", &position}, {"encoder_hidden_states", &encoded}},
                           stateViews, out, {});
    };
    ASSERT_TRUE(step(GeneratedCoreAIModel::startOfTranscript, 0).has_value());
    // Position 0 is filled, so the next one due is 1; asking for 2 would leave a gap.
    auto skipped = step(GeneratedCoreAIModel::english, 2);
    ASSERT_FALSE(skipped.has_value());
    EXPECT_EQ(skipped.error().description(), "cache_position 2 skips position 1, which the cache does not hold");
    // The refused step did no harm to the cache: position 1 is still accepted, then 2.
    ASSERT_TRUE(step(GeneratedCoreAIModel::english, 1).has_value());
    ASSERT_TRUE(step(GeneratedCoreAIModel::transcribe, 2).has_value());
    const auto scores = logits.elements<float>();
    // With one row of scores, the index of the greatest is the token id. After the three prompt
    // tokens that is the first timestamp.
    EXPECT_EQ(std::max_element(scores.begin(), scores.end()) - scores.begin(), GeneratedCoreAIModel::timeBegin);
}

TEST(CoreAIWhisperCpp, TheEngineDictatesThroughAStagedPair) {
    platform::ScopedLogCapture logs;
    RealPair real;
    // Declared after the RealPair, so the variable is restored before the scratch folder is
    // removed.
    quillotte::testing::ScopedHome home(real.scratch.path() / "home");
    // The pair as the application carries it, staged by link and receipt.
    const auto app = real.scratch.path() / "app";
    std::filesystem::create_directories(app / "share" / "quillotte" / "CoreAI");
    // The pair is moved, not copied, so real.load() would find nothing at real.pair from here on.
    std::filesystem::rename(real.pair, app / "share" / "quillotte" / "CoreAI" / "whisper-large-v3-turbo-q6");
    const auto staged = CoreAIModelStaging::stageResourcePair("whisper-large-v3-turbo-q6", *platform::Bundle::open(app));
    ASSERT_TRUE(staged.isPresent) << staged.detail;

    auto engine = CoreAIEngine::makeDefault(
        {real.scheduler.makeStrand(), real.scheduler.blocking(), real.clock, real.runtime, real.resources, nullptr});
    // The engine is asked for availability first, then prepared, and only then started.
    EXPECT_EQ(quillotte::testing::runToEnd(real.scheduler, engine->availability()), SpeechEngineAvailability::available());
    auto prepared = quillotte::testing::runToEnd(real.scheduler, engine->prepare("en_US"));
    ASSERT_TRUE(prepared.has_value());
    EXPECT_EQ(quillotte::testing::runToEnd(real.scheduler, engine->servingPlan()), SpeechServingPlan::neuralEngine);

    // The stream is filled and finished before anyone reads it; unbounded buffering keeps the
    // chunk until the engine takes it.
    auto audio = AsyncStream<AudioChunk>::make(StreamBuffering::unbounded());
    // Two seconds at 48 kHz, where the pipeline test above passes 16 kHz samples directly.
    audio.continuation.yield(AudioChunk{tone(48000 * 2), 48000, {}});
    audio.continuation.finish();
    auto segments = quillotte::testing::runToEnd(real.scheduler, engine->start(std::move(audio.stream)));
    ASSERT_TRUE(segments.has_value());
    // The segment stream from start is not read here; the whole text comes from finish.
    auto result = quillotte::testing::runToEnd(real.scheduler, engine->finish());
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->text, "hello world");
}
