/*
 * Supplies a scripted encoder and decoder pair, so tests can decide which tokens the model prefers
 * at each step. A test lists its picks per attempt; they become a script that looks at the tokens
 * fed so far and returns logits for the next choice. The pair registers both functions with a fake
 * runtime under the paths in its location, and a pipeline or engine then loads them from there.
 * The scheduler is shared too, so the work advances only when a test runs it.
 */
#pragma once

#include "DictationSpeech/CoreAI/CoreAIWhisperPipeline.h"
#include "DictationSpeech/tests/CoreAI/CoreAITestSupport.h"

#include "Platform/CoreAI/FakeCoreAIRuntime.h"
#include "Platform/tests/support/GeneratedCoreAIModel.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <vector>

namespace quillotte::testing {

// The ids the fake pair's vocabulary gives its words and special tokens.
namespace FakeIds {
// The ids follow the order of the script's word list, so a new word goes at the end of both.
inline constexpr std::int32_t hello = 256, world = 257, again = 258, the = 259, cat = 260;
inline constexpr std::int32_t eot = 50257, sot = 50258, en = 50259, transcribe = 50360, prev = 50362, noSpeech = 50363;
inline constexpr std::int32_t t0 = 50365;
// One id is 0.02 s, so at(1.0) is t0 + 50 = 50415. The 0.5 rounds to the nearest stamp, as the
// cast alone would cut a quotient just under a whole number down to the stamp before. Seconds must
// not be negative.
inline constexpr std::int32_t at(double seconds) { return t0 + std::int32_t(seconds / 0.02 + 0.5); }
} // namespace FakeIds

inline const CoreAIVocabulary& fakeVocabulary() {
    // Built on first use and kept until the program ends, so the returned reference stays valid.
    static const CoreAIVocabulary vocabulary = [] {
        GeneratedCoreAIModel::Script script;
        script.words = {"hello", "world", "again", "the", "cat"};
        auto json = nlohmann::json::parse(GeneratedCoreAIModel::vocabularyJson(script));
        return CoreAIVocabulary(json.get<std::vector<std::string>>());
    }();
    return vocabulary;
}

// One scripted choice: the token and how strongly the decoder prefers it.
struct Pick {
    // Implicit, so a list of picks can hold plain ids, which get the strong default of 20, beside
    // pairs with a weaker logit.
    Pick(std::int32_t t) : token(t) {} // NOLINT(google-explicit-constructor)
    Pick(std::int32_t t, float l) : token(t), logit(l) {}
    std::int32_t token;
    float logit = 20;
};
struct ScriptedAttempt {
    std::vector<Pick> picks; // end of text follows
    float noSpeechLogit = 0;
};

// Logits for attempt after attempt (the last one repeats): after the
// prompt's <|transcribe|> the k-th choice is picks[k], then end of text.
inline platform::FakeDecoderFunction::Script scriptedDecoder(std::vector<ScriptedAttempt> attempts) {
    return [attempts](const platform::FakeDecoderFunction::Step& step) {
        std::vector<float> logits(GeneratedCoreAIModel::vocabularySize, 0.0f);
        const auto& sequence = step.sequence;
        const auto prompt = std::find(sequence.begin(), sequence.end(), FakeIds::transcribe);
        // Until the prompt is complete the logits are flat. This return also keeps an empty list
        // from reaching the size() - 1 below, which would wrap around.
        if (prompt == sequence.end() || attempts.empty()) return logits;
        // Counts the tokens after the transcribe token: none yet gives k = 0 and picks[0], and one
        // token fed back gives picks[1].
        const std::size_t k = std::size_t(sequence.end() - prompt) - 1;
        const ScriptedAttempt& a = attempts[std::min<std::size_t>(std::size_t(step.attempt), attempts.size() - 1)];
        const Pick pick = k < a.picks.size() ? a.picks[k] : Pick(FakeIds::eot);
        logits[std::size_t(pick.token)] = pick.logit;
        // Set only for the first choice, and after the pick, so it wins if both name the same
        // token.
        if (k == 0) logits[FakeIds::noSpeech] = a.noSpeechLogit;
        return logits;
    };
}

// A pair on the fake runtime: an encoder and a scripted decoder.
struct FakePair {
    using Attempts = std::vector<ScriptedAttempt>;
    static Attempts defaultAttempts() { return {{{FakeIds::t0, FakeIds::hello, FakeIds::world, FakeIds::at(1.0)}}}; }

    // Declared first and so destroyed last, after the members that may still hold its executors.
    ManualScheduler scheduler;
    std::shared_ptr<platform::FakeCoreAIRuntime> runtime = platform::FakeCoreAIRuntime::make();
    std::shared_ptr<platform::FakeEncoderFunction> encoder = std::make_shared<platform::FakeEncoderFunction>();
    std::shared_ptr<platform::FakeDecoderFunction> decoder;
    CoreAIAssetLocation location{"whisper-large-v3-turbo-q6", "/pairs/encoder.aimodel", "/pairs/decoder.aimodel",
                                 CoreAIComputePreference::gpu, CoreAIComputePreference::neuralEngine};

    // A test can pass another decoder signature to see how a load treats it.
    explicit FakePair(Attempts attempts = defaultAttempts(),
                      platform::InferenceFunctionDescriptor decoderSignature =
                          platform::FakeCoreAIRuntime::decoderDescriptor(GeneratedCoreAIModel::vocabularySize))
        : decoder(std::make_shared<platform::FakeDecoderFunction>(scriptedDecoder(std::move(attempts)))) {
        runtime->addModel(location.encoder, {platform::FakeCoreAIRuntime::encoderDescriptor(), encoder, std::nullopt});
        runtime->addModel(location.decoder, {std::move(decoderSignature), decoder, std::nullopt});
    }

    CoreAIWhisperPipeline::Environment environment() { return {runtime, scheduler.blocking(), scheduler.uptimeClock()}; }

    std::shared_ptr<CoreAIWhisperPipeline> pipeline() {
        auto loaded = runToEnd(scheduler, CoreAIWhisperPipeline::load(environment(), location, fakeVocabulary(),
                                                                      CoreAIMelBasis(), std::nullopt));
        // A failed load marks the test as failed but does not stop it; the caller gets a null
        // pointer and must check it.
        EXPECT_TRUE(loaded.has_value()) << (loaded ? "" : loaded.error().description());
        return loaded ? *loaded : nullptr;
    }
};

} // namespace quillotte::testing
