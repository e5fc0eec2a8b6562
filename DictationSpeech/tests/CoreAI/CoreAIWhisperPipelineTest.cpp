/*
 * Tests the Whisper pipeline against a fake encoder and decoder whose scores follow a script, so
 * each choice of the decode loop is known beforehand. A FakePair holds the scheduler, the runtime
 * and both functions. runPipeline loads a pipeline from it, transcribes to the end and returns the
 * result with the steps and tokens the observer saw. The tests compare this trace with what the
 * fakes recorded, such as fed tokens and run counts. They cover loading and caching, retries at
 * higher temperatures, moving through long audio, prompts and failures.
 */
#include "DictationSpeech/CoreAI/CoreAIEngineFault.h"
#include "DictationSpeech/CoreAI/CoreAIWhisperPipeline.h"
#include "DictationSpeech/tests/CoreAI/CoreAIFakePair.h"

#include "Platform/CoreAI/CoreAIRuntimeError.h"
#include "Platform/Log/ScopedLogCapture.h"

#include <gtest/gtest.h>

using namespace quillotte;
using namespace quillotte::testing::FakeIds;
using quillotte::testing::FakePair;
using quillotte::testing::runToEnd;
using quillotte::testing::ScriptedAttempt;
using platform::FakeCoreAIRuntime;
using platform::NDArray;
using platform::NDArrayDescriptor;
using platform::NDArrayScalarType;
using Tokens = std::vector<std::int32_t>;
using Strings = std::vector<std::string>;

namespace {

// A sine at 16 kHz that gets louder with each whole second: 0.2 in the first, 0.4 in the next. The
// integer division makes the steps. Windows cut at different places therefore give different
// features.
std::vector<float> speech(double seconds) {
    std::vector<float> samples(std::size_t(seconds * 16000));
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = 0.2f * std::sin(float(i) * 0.03f) * float(1 + i / 16000);
    return samples;
}

// Keeps the trace beside the result, because tokens of rejected attempts and end of text do not
// show in the transcription.
struct Decoded {
    tl::expected<CoreAIWhisperPipeline::Transcription, AnyError> result;
    Tokens chosen;
    std::vector<long> steps;
};

Decoded runPipeline(FakePair& pair, std::vector<float> samples, CoreAIDecodeOptions options = CoreAIDecodeOptions::standard(),
               Strings contextual = {}) {
    auto pipeline = pair.pipeline();
    // The result needs some value before the task has run; this error is replaced below.
    Decoded run{tl::unexpected(AnyError()), {}, {}};
    // Captures run by reference, which holds because runToEnd finishes the task before this
    // function returns.
    auto observer = [&](long step, std::span<const float>, std::int32_t token) {
        run.steps.push_back(step);
        run.chosen.push_back(token);
    };
    run.result = runToEnd(pair.scheduler, pipeline->transcribe(std::move(samples), std::move(contextual), options, observer));
    return run;
}

// The three tokens fed before any choice is made, in this order.
Tokens prompt() { return {sot, en, quillotte::testing::FakeIds::transcribe}; }
Tokens concat(std::initializer_list<Tokens> parts) {
    Tokens out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

} // namespace

// Each row spoils one part of a sound descriptor and names the reason the load must give.
TEST(CoreAIWhisperPipeline, BindsThePairOnlyWhenItHasTheExpectedSignature) {
    // One reason covers the input and the output together, so a missing input and an output of the
    // wrong kind read the same.
    const std::string e = "the encoder has no input_features/encoder_hidden_states";
    const std::string d = "the decoder has no decoder_input_ids/cache_position/logits";
    struct Row {
        const char* name;
        std::function<void(platform::InferenceFunctionDescriptor& encoder, platform::InferenceFunctionDescriptor& decoder)> change;
        std::string reason;
    };
    // A value that exists under its name but has no array descriptor, so looking for the name
    // alone would not catch it.
    const auto notAnArray = platform::ValueDescriptor{std::nullopt};
    const std::vector<Row> rows = {
        {"noFeatures", [](auto& enc, auto&) { enc.inputs.clear(); }, e},
        {"encodingNotAnArray", [&](auto& enc, auto&) { enc.outputs["encoder_hidden_states"] = notAnArray; }, e},
        {"noPosition", [](auto&, auto& dec) { dec.inputs.erase("cache_position"); }, d},
        {"noLogits", [](auto&, auto& dec) { dec.outputs.clear(); }, d},
        {"sevenStates", [](auto&, auto& dec) { dec.states.pop_back(); }, "expected 8 Float16 states, found 7"},
        {"stateNotAnArray", [&](auto&, auto& dec) { dec.states[3].second = notAnArray; }, "state value_cache_1 is not an NDArray"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Fresh descriptors for each row, so one row's change does not reach the next.
        auto encoder = FakeCoreAIRuntime::encoderDescriptor();
        auto decoder = FakeCoreAIRuntime::decoderDescriptor(51866);
        row.change(encoder, decoder);
        FakePair pair({}, decoder);
        // Registers the encoder again under the same location, so the load sees the changed
        // descriptor. The decoder's went in through the constructor.
        pair.runtime->addModel(pair.location.encoder, {encoder, pair.encoder, std::nullopt});
        auto made = runToEnd(pair.scheduler, CoreAIWhisperPipeline::load(pair.environment(), pair.location,
                                                                         quillotte::testing::fakeVocabulary(), CoreAIMelBasis(), std::nullopt));
        ASSERT_FALSE(made.has_value());
        // For "stateNotAnArray" the count is still eight, so the check of the single states has to
        // find it. Index 3 is value_cache_1, as each layer has a key and a value.
        EXPECT_EQ(made.error().as<CoreAIEngineFault>(), CoreAIEngineFault::signatureUnexpected(row.reason));
        EXPECT_EQ(made.error().description(), "The export is not the expected shape: " + row.reason);
    }

    // A model without the function, and one whose loadFunction fails, which passes through.
    FakePair pair;
    // The descriptor is complete but there is no function behind it; this counts as a signature
    // fault too.
    pair.runtime->addModel(pair.location.decoder, {FakeCoreAIRuntime::decoderDescriptor(51866), nullptr, std::nullopt});
    auto none = runToEnd(pair.scheduler, CoreAIWhisperPipeline::load(pair.environment(), pair.location,
                                                                      quillotte::testing::fakeVocabulary(), CoreAIMelBasis(), std::nullopt));
    EXPECT_EQ(none.error().as<CoreAIEngineFault>(), CoreAIEngineFault::signatureUnexpected(d));
    const AnyError broken = platform::CoreAIRuntimeFailure{platform::CoreAIRuntimeError::runFailed, "no function today"};
    pair.runtime->addModel(pair.location.decoder, {FakeCoreAIRuntime::decoderDescriptor(51866), pair.decoder, broken});
    auto failed = runToEnd(pair.scheduler, CoreAIWhisperPipeline::load(pair.environment(), pair.location,
                                                                        quillotte::testing::fakeVocabulary(), CoreAIMelBasis(), std::nullopt));
    // The runtime's own error arrives unchanged, not turned into a signature fault.
    EXPECT_EQ(failed.error().description(), "no function today");

    // Logits of no declared shape: the vocabulary's size.
    auto shapeless = FakeCoreAIRuntime::decoderDescriptor(51866);
    // With no shape there is no last dimension to read the size from, so the token list's length
    // stands in for 51866.
    shapeless.outputs["logits"].ndArray->shape.clear();
    FakePair bare({}, shapeless);
    EXPECT_EQ(bare.pipeline()->vocabularySize(), std::int64_t(quillotte::testing::fakeVocabulary().tokens.size()));
}

TEST(CoreAIWhisperPipeline, LoadsBothModelsThroughTheCacheAndRecordsWhatItCost) {
    platform::ScopedLogCapture logs;
    FakePair pair;
    auto first = pair.pipeline();
    ASSERT_TRUE(first);
    // The seconds are 0 because the fake pair's clock does not move during the load.
    EXPECT_EQ(first->loadMetrics(), (std::vector<CoreAILoadMetric>{{"encoder", 0, false}, {"decoder", 0, false}}));
    EXPECT_EQ(logs->messages("CoreAI"), (Strings{"loaded encoder prefer=gpu cached=false seconds=0.000000",
                                                 "loaded decoder prefer=neuralEngine cached=false seconds=0.000000"}));
    // An entry belongs to a location and a preferred compute unit: gpu for the encoder,
    // neuralEngine for the decoder.
    EXPECT_TRUE(pair.runtime->processCache()->holds(pair.location.decoder, platform::ComputeUnitKind::neuralEngine));
    auto second = pair.pipeline();
    // The second pipeline comes from the same pair and so finds the entries the first one left.
    EXPECT_TRUE(second->loadMetrics()[0].fromCache);
    EXPECT_TRUE(second->loadMetrics()[1].fromCache);

    // An app group without a cache falls back to the process's, saying so.
    logs->clear();
    auto grouped = runToEnd(pair.scheduler, CoreAIWhisperPipeline::load(pair.environment(), pair.location,
                                                                         quillotte::testing::fakeVocabulary(), CoreAIMelBasis(), "group.zop"));
    ASSERT_TRUE(grouped.has_value());
    // The notice is the first message, logged before either model is loaded.
    EXPECT_EQ(logs->messages("CoreAI")[0], "no App Group model cache; using the process cache");
    auto groupCache = std::make_shared<platform::FakeModelCache>();
    pair.runtime->setAppGroupCache("group.zop", groupCache);
    (void)runToEnd(pair.scheduler, CoreAIWhisperPipeline::load(pair.environment(), pair.location,
                                                               quillotte::testing::fakeVocabulary(), CoreAIMelBasis(), "group.zop"));
    // One entry for each model, now in the group's cache instead of the process's.
    EXPECT_EQ(groupCache->size(), 2u);
}

TEST(CoreAIWhisperPipeline, AFailingEncoderEndsTheLoadBeforeTheDecoder) {
    platform::ScopedLogCapture logs;
    FakePair pair;
    // The encoder is specialized first, so its failure shows whether the load stops there.
    pair.runtime->failSpecialization(pair.location.encoder,
                                     platform::CoreAIRuntimeFailure{platform::CoreAIRuntimeError::specializationFailed, "no"});
    auto loaded = runToEnd(pair.scheduler, CoreAIWhisperPipeline::load(pair.environment(), pair.location,
                                                                        quillotte::testing::fakeVocabulary(), CoreAIMelBasis(), std::nullopt));
    EXPECT_FALSE(loaded.has_value());
    // The single request was the encoder's; the decoder was not tried.
    EXPECT_EQ(pair.runtime->specializations().size(), 1u);
    EXPECT_TRUE(logs->messages("CoreAI").empty());
}

TEST(CoreAIWhisperPipeline, ClearingTheCacheLogsEachFailedRemovalAndGoesOn) {
    platform::ScopedLogCapture logs;
    FakePair pair;
    // Just the encoder has an entry. Clearing also covers the decoder, whose missing entry is no
    // failure and leaves no message.
    pair.runtime->processCache()->insert(pair.location.encoder, platform::ComputeUnitKind::gpu);
    CoreAIWhisperPipeline::clearModelCache(*pair.runtime, pair.location, std::nullopt);
    EXPECT_EQ(pair.runtime->processCache()->size(), 0u);
    EXPECT_EQ(logs->messages("CoreAI"), Strings{"cleared the model cache for variant whisper-large-v3-turbo-q6"});

    logs->clear();
    pair.runtime->processCache()->failDeleteEntry(AnyError::foreign("quillotte.FileError", 1, "locked"));
    CoreAIWhisperPipeline::clearModelCache(*pair.runtime, pair.location, std::nullopt);
    // A failed removal does not end the loop: the decoder is tried after the encoder, and the
    // closing message follows either way.
    EXPECT_EQ(logs->messages("CoreAI"), (Strings{"could not clear the encoder entry for gpu: locked",
                                                 "could not clear the decoder entry for neuralEngine: locked",
                                                 "cleared the model cache for variant whisper-large-v3-turbo-q6"}));
}

TEST(CoreAIWhisperPipeline, ArrayHelpersServeTheTypesTheLoopUses) {
    // Every element type is cleared, the decoder's float16 states among them.
    for (auto type : allCases<NDArrayScalarType>()) {
        SCOPED_TRACE(caseName(type));
        NDArray array(NDArrayDescriptor{{1, 4, 2}, type});
        // Filled with a non-zero byte first, so that clearing has something to change.
        for (auto& b : array.bytes()) b = std::byte{0x3c};
        CoreAIWhisperPipeline::zeroFill(array);
        EXPECT_TRUE(std::all_of(array.bytes().begin(), array.bytes().end(), [](std::byte b) { return b == std::byte{0}; }));
    }
    // The source is 64-bit whatever the target; writeIntegers converts to the array's own element
    // type.
    const std::int64_t id = 50258;
    NDArray narrow(NDArrayDescriptor{{1, 1}, NDArrayScalarType::int32});
    NDArray wide(NDArrayDescriptor{{1, 1}, NDArrayScalarType::int64});
    NDArray floats(NDArrayDescriptor{{1, 1}, NDArrayScalarType::float32});
    CoreAIWhisperPipeline::writeIntegers(std::span(&id, 1), narrow);
    CoreAIWhisperPipeline::writeIntegers(std::span(&id, 1), wide);
    CoreAIWhisperPipeline::writeIntegers(std::span(&id, 1), floats);
    EXPECT_EQ(narrow.elements<std::int32_t>()[0], 50258);
    EXPECT_EQ(wide.elements<std::int64_t>()[0], 50258);
    // A float array is not a target for integers: the call leaves it at zero.
    EXPECT_EQ(floats.elements<float>()[0], 0.0f);

    NDArray logits(NDArrayDescriptor{{1, 3, 5}, NDArrayScalarType::float32});
    EXPECT_EQ(logits.strides(), (std::vector<std::int64_t>{15, 5, 1}));
    for (std::size_t i = 0; i < 15; ++i) logits.elements<float>()[i] = float(i);
    // Three positions of five scores each: the last row starts at 2 * 5 = 10 and holds 10 to 14.
    EXPECT_EQ(CoreAIWhisperPipeline::lastLogits(logits), (std::vector<float>{10, 11, 12, 13, 14}));
    // Other element types give no value, which the loop can tell from an empty list.
    EXPECT_EQ(CoreAIWhisperPipeline::lastLogits(NDArray(NDArrayDescriptor{{1, 3, 5}, NDArrayScalarType::float16})), std::nullopt);
}

TEST(CoreAIWhisperPipeline, DecodesAWindowTokenByTokenAfterThePrompt) {
    FakePair pair;
    const Decoded run = runPipeline(pair, speech(3));
    ASSERT_TRUE(run.result.has_value()) << run.result.error().description();
    EXPECT_EQ(run.result->text, "hello world");
    // End of text is chosen and observed, but adds nothing to the text.
    EXPECT_EQ(run.chosen, (Tokens{t0, hello, world, at(1.0), eot}));
    // Every run feeds one token at its position: the prompt, then each choice.
    EXPECT_EQ(pair.decoder->fedTokens(), concat({prompt(), {t0, hello, world, at(1.0)}}));
    const auto& m = run.result->metrics;
    EXPECT_EQ(m.windows, 1);
    // Three prompt tokens and four choices fed back make seven. The last prompt run already gives
    // the first choice, and end of text is not fed.
    EXPECT_EQ(m.decoderSteps, 7);
    EXPECT_EQ(m.temperatureFallbacks, 0);
    // The encoder runs once for the window; its output serves all seven decoder steps.
    EXPECT_EQ(pair.encoder->runs(), 1);
}

TEST(CoreAIWhisperPipeline, RetriesUpTheLadderFromAClearedCache) {
    // The first two attempts loop; the third (temperature 0.4) is kept. The
    // fake decoder fails on a cache that still holds the last attempt's entries.
    ScriptedAttempt looping{{t0, hello, world, hello, world, hello, world}};
    // Four scripted tokens, after which the fake gives end of text.
    ScriptedAttempt clean{{t0, the, cat, at(1.0)}};
    FakePair pair({looping, looping, clean});
    const Decoded run = runPipeline(pair, speech(3));
    ASSERT_TRUE(run.result.has_value()) << run.result.error().description();
    EXPECT_EQ(run.result->text, "the cat");
    // Counts rejected attempts, here the two looping ones.
    EXPECT_EQ(run.result->metrics.temperatureFallbacks, 2);
    // Stops are counted for the kept attempt; those of the two rejected ones do not appear.
    EXPECT_EQ(run.result->metrics.loopGuardStops, 0);
    // The step index runs on across attempts.
    ASSERT_FALSE(run.steps.empty());
    for (std::size_t i = 0; i < run.steps.size(); ++i) EXPECT_EQ(run.steps[i], long(i));
    // A looping attempt is stopped after its seven tokens without an end of text. The clean one
    // has four tokens and end of text, so 7 + 7 + 5 = 19.
    EXPECT_EQ(run.steps.size(), 7u + 7u + 5u);
}

// When no attempt passes, the last one is kept rather than giving an error or an empty text. Each
// rejected attempt counts as a fallback, the kept one included: 6 for the full ladder, 1 without
// it.
TEST(CoreAIWhisperPipeline, AnExhaustedLadderKeepsItsLastAttempt) {
    struct Row {
        const char* name;
        bool cut;
        bool ladder;
        std::string text;
        long fallbacks;
    };
    // clang-format off
    const Row rows[] = {
        {"keepsTheRepeats", false, true,  "hello world hello world hello world", 6},
        {"cutsTheRepeats",  true,  true,  "hello world",                         6},
        {"oneAttemptOnly",  false, false, "hello world hello world hello world", 1},
    };
    // clang-format on
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // One script serves all attempts, so each temperature gives the same loop.
        FakePair pair({{{t0, hello, world, hello, world, hello, world}}});
        CoreAIDecodeOptions options;
        // Cutting leaves a single copy of the repeated words: three times "hello world" becomes
        // one.
        options.cutRepeatedTail = row.cut;
        options.useFallbackLadder = row.ladder;
        options.fallback.temperature = 0.7f; // ignored without the ladder
        const Decoded run = runPipeline(pair, speech(2), options);
        ASSERT_TRUE(run.result.has_value());
        EXPECT_EQ(run.result->text, row.text);
        EXPECT_EQ(run.result->metrics.temperatureFallbacks, row.fallbacks);
        // One stop, although up to six attempts were stopped: just the kept attempt is counted.
        EXPECT_EQ(run.result->metrics.loopGuardStops, 1);
        EXPECT_EQ(run.result->metrics.windows, 1);
    }
}

// Shows the order in which an attempt is judged: first token, then no speech, then repetition and
// average score.
TEST(CoreAIWhisperPipeline, KeepsANoSpeechWindowAtOnceWithItsText) {
    // A loop and a low average would retry, but no speech is judged first.
    FakePair pair({{{t0, {hello, 5.0f}, world, hello, world, hello, world}, 30.0f}});
    const Decoded run = runPipeline(pair, speech(2));
    ASSERT_TRUE(run.result.has_value());
    // The high no-speech score accepts the window on its first attempt, loop and all.
    EXPECT_EQ(run.result->metrics.temperatureFallbacks, 0);
    EXPECT_EQ(run.result->text, "hello world hello world hello world");
    // ...but a first token below its threshold is retried before no speech.
    FakePair low({{{{t0, 0.0f}, hello}, 30.0f}, {{t0, cat, at(1.0)}}});
    const Decoded retried = runPipeline(low, speech(2));
    // The no-speech score is just as high here, but the weak first token is looked at earlier and
    // forces the retry.
    EXPECT_EQ(retried.result->metrics.temperatureFallbacks, 1);
    EXPECT_EQ(retried.result->text, "cat");
}

// Follows the window start through 45 s of audio. Window 1 covers 0 to 30 s and its last stamp
// moves the start to 2 s. Window 2 covers 2 to 32 s and moves on by its full 30 s. Window 3 holds
// the remaining 13 s.
TEST(CoreAIWhisperPipeline, MovesThroughLongAudioByTheLastTimestamp) {
    // Window 1 ends in text after a stamp: "the" is dropped and decoded again
    // in window 2, which starts at 2.00 s. Window 2 has no pair of stamps and
    // moves on by its length; window 3 is the rest.
    FakePair pair({{{t0, hello, at(1.0), at(1.0), world, at(2.0), the}},
                   {{t0, the, cat, at(3.0)}},
                   {{t0, again, at(1.0)}}});
    CoreAIDecodeOptions options;
    options.maxPromptTokens = 2;
    const Decoded run = runPipeline(pair, speech(45), options);
    ASSERT_TRUE(run.result.has_value()) << run.result.error().description();
    // "the" appears once: dropped from window 1, kept from window 2.
    EXPECT_EQ(run.result->text, "hello world the cat again");
    EXPECT_EQ(run.result->metrics.windows, 3);
    EXPECT_EQ(pair.encoder->runs(), 3);
    const auto sums = pair.encoder->featureSums();
    // Different features show that window 2 was cut from a new place in the audio, not encoded
    // again from the start.
    EXPECT_NE(sums[0], sums[1]);
    // Window 2's prompt carries the last two text tokens of window 1.
    const Tokens fed = pair.decoder->fedTokens();
    // With a limit of two, "hello" falls out. The dropped "the" is still carried, so the prompt
    // comes from the decoded tokens and not from the kept text.
    const Tokens second = concat({{prev, world, the}, prompt()});
    // Searched for within the list, because the tokens fed for window 1 come first.
    EXPECT_NE(std::search(fed.begin(), fed.end(), second.begin(), second.end()), fed.end());
}

// Contextual terms are joined with ", " and fed before the usual prompt. "cat" is too short to be
// taken. With a cap of two tokens "hello" fits, but adding ", world" would go over, so the list
// ends there. For 100 s of audio no initial prompt is built.
TEST(CoreAIWhisperPipeline, BuildsTheInitialPromptFromContextualTerms) {
    struct Row {
        const char* name;
        Strings terms;
        int maxTokens;
        double seconds;
        std::string prompt; // without the leading space; empty for none
    };
    // clang-format off
    const Row rows[] = {
        {"skipsShortTerms",     {"cat", "hello", "world"},      64, 3,   "hello, world"},
        {"stopsAtTheTokenCap",  {"hello", "world", "cats"},      2, 3,   "hello"},
        {"noPromptForLongAudio", {"hello"},                     64, 100, ""},
        {"noTerms",             {},                             64, 3,   ""},
    };
    // clang-format on
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        FakePair pair;
        CoreAIDecodeOptions options;
        options.maxInitialPromptTokens = row.maxTokens;
        const Decoded run = runPipeline(pair, speech(row.seconds), options, row.terms);
        ASSERT_TRUE(run.result.has_value());
        const Tokens fed = pair.decoder->fedTokens();
        if (row.prompt.empty()) {
            // Without terms to use, the run starts straight with the usual three tokens and no
            // previous-text token before them.
            EXPECT_EQ(Tokens(fed.begin(), fed.begin() + 3), prompt());
        } else {
            // The leading space matters: entries carry the space before a word, so encoding
            // without it would give other ids.
            const Tokens expected = concat({{prev}, quillotte::testing::fakeVocabulary().encode(" " + row.prompt), prompt()});
            EXPECT_EQ(Tokens(fed.begin(), fed.begin() + std::ptrdiff_t(expected.size())), expected);
        }
    }
}

// Walks through the smallest inputs: too little audio, just enough, an attempt without tokens and
// a limit of zero.
TEST(CoreAIWhisperPipeline, ShortOrEmptyAttemptsAndTheEdgesOfTheLoop) {
    {
        FakePair pair;
        // 1600 samples are 0.1 s at 16 kHz, the longest audio that is still skipped. The result is
        // an empty text, not an error, and neither model runs.
        const Decoded run = runPipeline(pair, std::vector<float>(1600, 0.3f));
        EXPECT_EQ(run.result->text, "");
        EXPECT_EQ(run.result->metrics, CoreAITranscriptionMetrics{});
        EXPECT_EQ(pair.encoder->runs() + pair.decoder->runs(), 0);
    }
    {
        FakePair pair;
        // One sample more is enough for a window.
        const Decoded run = runPipeline(pair, std::vector<float>(1601, 0.3f));
        EXPECT_EQ(run.result->metrics.windows, 1);
        EXPECT_EQ(run.result->text, "hello world");
    }
    {
        // End of text first: no tokens, whose compression ratio is infinite,
        // so every temperature is tried.
        FakePair pair(std::vector<ScriptedAttempt>{ScriptedAttempt{}});
        const Decoded run = runPipeline(pair, speech(2));
        EXPECT_EQ(run.result->text, "");
        // One end of text for each of the six temperatures.
        EXPECT_EQ(run.chosen, Tokens(6, eot));
    }
    {
        // No room for new tokens: no decoder run, every (empty) attempt retried.
        FakePair pair;
        CoreAIDecodeOptions options;
        // With a limit of zero not even the prompt is fed, which is why the decoder's run count
        // stays at zero.
        options.maxNewTokens = 0;
        const Decoded run = runPipeline(pair, speech(2), options);
        EXPECT_EQ(pair.decoder->runs(), 0);
        EXPECT_EQ(run.result->metrics.temperatureFallbacks, 6);
        EXPECT_EQ(run.result->text, "");
    }
}

TEST(CoreAIWhisperPipeline, FailsOnInferenceErrorsLogitsItCannotReadOrEmptyAndCancellation) {
    {
        FakePair pair;
        const AnyError broken = platform::CoreAIRuntimeFailure{platform::CoreAIRuntimeError::runFailed, "decoder broke"};
        // Runs count from 0: 0 to 2 feed the prompt, 3 the first choice, and 4 the second, which
        // fails.
        pair.decoder->failRun(4, broken);
        const Decoded run = runPipeline(pair, speech(2));
        ASSERT_FALSE(run.result.has_value());
        EXPECT_EQ(run.result.error().description(), "decoder broke");
        // The failing run counts as well. A retry at the next temperature would have raised the
        // number.
        EXPECT_EQ(pair.decoder->runs(), 5); // no retry
    }
    {
        // Logits that are not 32-bit floats fail with the signature fault, not an empty list.
        auto halves = FakeCoreAIRuntime::decoderDescriptor(51866);
        // The load accepts this descriptor; the fault appears once the loop tries to read the
        // scores.
        halves.outputs["logits"].ndArray->scalarType = NDArrayScalarType::float16;
        FakePair pair({{{t0, hello}}}, halves);
        const Decoded run = runPipeline(pair, speech(2));
        ASSERT_FALSE(run.result.has_value());
        EXPECT_EQ(run.result.error().as<CoreAIEngineFault>(),
                  CoreAIEngineFault::signatureUnexpected("the decoder's logits are not 32-bit floats"));
    }
    {
        // An empty logits array fails the run instead of choosing token 0 at every step.
        FakePair pair;
        // Returns no scores whatever it is fed. With nothing to compare, a search for the greatest
        // score would end at index 0.
        auto empty = std::make_shared<platform::FakeDecoderFunction>(
            [](const platform::FakeDecoderFunction::Step&) { return std::vector<float>{}; });
        pair.runtime->addModel(pair.location.decoder, {FakeCoreAIRuntime::decoderDescriptor(0), empty, std::nullopt});
        const Decoded run = runPipeline(pair, speech(2));
        ASSERT_FALSE(run.result.has_value());
        EXPECT_EQ(run.result.error().as<CoreAIEngineFault>(),
                  CoreAIEngineFault::signatureUnexpected("the decoder gave no logits"));
    }
    {
        FakePair pair;
        auto pipeline = pair.pipeline();
        // Spawned by hand instead of through runToEnd, because the test needs the handle to cancel
        // while the task is under way.
        auto handle = spawn(pair.scheduler.main(), pipeline->transcribe(speech(2), {}, CoreAIDecodeOptions::standard()));
        // Must be set before the scheduler runs, since runUntilIdle takes the task to its end. The
        // handle is captured by copy.
        pair.decoder->onRun([handle](int run) {
            if (run == 3) handle.cancel();
        });
        pair.scheduler.runUntilIdle();
        ASSERT_TRUE(handle.isFinished());
        const auto result = *handle.finishedValue();
        ASSERT_FALSE(result.has_value());
        // Cancelling gives an error of its own kind, not a partial transcription.
        EXPECT_TRUE(result.error().isCancellation());
        // Runs 0 to 3 took place: the run during which the cancel came is counted, and no further
        // one starts.
        EXPECT_EQ(pair.decoder->runs(), 4);
    }
}
