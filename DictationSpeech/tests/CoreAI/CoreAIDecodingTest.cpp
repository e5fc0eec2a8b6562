/*
 * Pins down the rules that turn raw decoder output into text: when an attempt is retried at a
 * higher temperature, how a token is sampled, how repeated tails are found and cut, and where the
 * next audio window starts. The functions get small hand-made lists, so no model or audio is
 * needed. The sampler's generator state belongs to the caller and changes in place, so a
 * repeatable sequence needs the same state carried from call to call.
 */
#include "DictationSpeech/CoreAI/CoreAIDecodeOptions.h"
#include "DictationSpeech/CoreAI/CoreAIDecoding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace quillotte;
using Tokens = std::vector<std::int32_t>;

TEST(CoreAIFallbackOptions, TheLadderRisesFromTheBaseTemperature) {
    const auto ladder = CoreAIFallbackOptions::standard().temperatureLadder();
    ASSERT_EQ(ladder.size(), 6u);
    const float expected[] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(ladder[i], expected[i]);
    CoreAIFallbackOptions none;
    none.temperature = 0.3f;
    // A fallback count of 0 still leaves one attempt, at the base temperature.
    none.temperatureFallbackCount = 0;
    EXPECT_EQ(none.temperatureLadder(), std::vector<float>{0.3f});
    EXPECT_EQ(CoreAIDecodeOptions::standard().seed, 24301u);
    EXPECT_EQ(CoreAIDecodeOptions::standard().maxNewTokens, 150);
}

// The first-token rule comes before no speech, and no speech before the loop, ratio and average
// rules: a row with 0.9 no speech, a loop, a ratio of 9 and an average of -5 ends as noSpeech and
// is not retried. Limits are strict, so exactly 0.6 and 2.4 pass. An accepted attempt also carries
// averageLogProb as its reason.
TEST(CoreAIFallbackOptions, JudgesByTheFirstRuleThatApplies) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Row {
        const char* name;
        CoreAIAttempt attempt;
        CoreAIVerdict verdict;
    };
    const auto attempt = [](bool lowFirst, float noSpeech, bool loop, float ratio, float average) {
        CoreAIAttempt a;
        a.firstTokenLogProbTooLow = lowFirst;
        a.noSpeechProb = noSpeech;
        a.stoppedByLoop = loop;
        a.compressionRatio = ratio;
        a.avgLogProb = average;
        return a;
    };
    using D = CoreAIDecision;
    using R = CoreAIRetryReason;
    // clang-format off
    const Row rows[] = {
        {"lowFirstTokenBeatsNoSpeech", attempt(true,  0.9f, false, 1.0f, -0.1f), {D::retry,    R::firstTokenLogProb}},
        {"noSpeechBeatsALoop",         attempt(false, 0.9f, true,  9.0f, -5.0f), {D::noSpeech, R::noSpeech}},
        {"noSpeechAtThresholdIsNot",   attempt(false, 0.6f, false, 1.0f, -0.1f), {D::accept,   R::averageLogProb}},
        {"loop",                       attempt(false, 0.1f, true,  1.0f, -0.1f), {D::retry,    R::repetitionLoop}},
        {"compressionRatio",           attempt(false, 0.1f, false, 2.5f, -0.1f), {D::retry,    R::compressionRatio}},
        {"ratioAtThresholdIsNot",      attempt(false, 0.1f, false, 2.4f, -0.1f), {D::accept,   R::averageLogProb}},
        {"lowAverage",                 attempt(false, 0.1f, false, 1.0f, -1.5f), {D::retry,    R::averageLogProb}},
        {"nanTriggersNothing",         attempt(false, nan,  false, nan,  nan),   {D::accept,   R::averageLogProb}},
    };
    // clang-format on
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CoreAIFallbackOptions::standard().judge(row.attempt), row.verdict);
    }
    CoreAIFallbackOptions off;
    // An empty threshold switches its rule off: 0.99, 50 and -9 would each fail a standard limit,
    // yet the attempt is accepted.
    off.compressionRatioThreshold = off.logProbThreshold = off.firstTokenLogProbThreshold = off.noSpeechThreshold = std::nullopt;
    EXPECT_EQ(off.judge(attempt(false, 0.99f, false, 50.0f, -9.0f)).decision, D::accept);
}

TEST(CoreAIDecoding, CompressionRatioIsTakenOverTokenIds) {
    // No tokens gives infinity, which a limit of 2.4 counts as too repetitive.
    EXPECT_TRUE(std::isinf(CoreAIDecoding::compressionRatio({})));
    EXPECT_GT(CoreAIDecoding::compressionRatio(Tokens(100, 464)), 2.4f);
    Tokens varied;
    for (int i = 0; i < 40; ++i) varied.push_back(1000 + i * 37);
    EXPECT_LT(CoreAIDecoding::compressionRatio(varied), 2.4f);
}

TEST(CoreAIDecoding, FindsAndCutsRepeatedTails) {
    // The block 1 2 3 closes the list three times, which meets the required count of 3 with a
    // block length between 2 and 8.
    EXPECT_TRUE(CoreAIDecoding::endsInRepeat(Tokens{1, 2, 3, 1, 2, 3, 1, 2, 3}, 2, 8, 3));
    EXPECT_FALSE(CoreAIDecoding::endsInRepeat(Tokens{1, 2, 1, 2, 1, 3}, 2, 8, 3));
    // With a count of 1 two tokens are enough, while a lone 4 is shorter than the smallest block.
    EXPECT_TRUE(CoreAIDecoding::endsInRepeat(Tokens{4, 5}, 2, 2, 1));
    EXPECT_FALSE(CoreAIDecoding::endsInRepeat(Tokens{4}, 2, 2, 1));
    EXPECT_EQ(CoreAIDecoding::cutRepeatedTail({5, 1, 2, 1, 2, 1, 2}), (Tokens{5, 1, 2}));
    // Four 7s are cut to two, not one: they count as the pair 7 7 twice over, and one pair stays.
    EXPECT_EQ(CoreAIDecoding::cutRepeatedTail({7, 7, 7, 7}), (Tokens{7, 7}));
    EXPECT_EQ(CoreAIDecoding::cutRepeatedTail({1, 2, 3}), (Tokens{1, 2, 3}));
}

TEST(CoreAIDecoding, GreedySamplingTakesTheFirstLargestLogitThatIsAllowed) {
    std::uint64_t state = 9;
    const std::vector<float> logits{1, 3, 3};
    // The range starts at 100, past the three logits, so it suppresses nothing. Ids 1 and 2 tie at
    // 3 and the lower id wins. Its probability is about 0.468, the tie included, so the log is
    // about -0.759.
    auto pick = CoreAIDecoding::sampleToken(logits, {}, 100, std::nullopt, 5, state, 0, std::nullopt, nullptr);
    EXPECT_EQ(pick.token, 1);
    EXPECT_NEAR(pick.logProb, std::log(std::exp(3.0) / (std::exp(1.0) + 2 * std::exp(3.0))), 1e-6);
    EXPECT_EQ(CoreAIDecoding::sampleToken(logits, {1}, 100, std::nullopt, 5, state, 0, std::nullopt, nullptr).token, 2);
    EXPECT_EQ(state, 9u); // greedy picks leave the generator alone

    // A range suppresses from rangeStart up to rangeEnd, stopping at the end of the logits.
    const std::vector<float> stamps{0, 0, 5, 4, 3};
    // Ids 2 and 3 are out but 4 is not, as the end is exclusive. With an end of 99 ids 2 to 4 go,
    // and id 0 wins the tie at zero.
    EXPECT_EQ(CoreAIDecoding::sampleToken(stamps, {}, 2, 4, 5, state, 0, std::nullopt, nullptr).token, 4);
    EXPECT_EQ(CoreAIDecoding::sampleToken(stamps, {}, 2, 99, 5, state, 0, std::nullopt, nullptr).token, 0);
    // Without an end, or with an end before the start, the range is empty and id 2 keeps its lead.
    EXPECT_EQ(CoreAIDecoding::sampleToken(stamps, {}, 2, std::nullopt, 5, state, 0, std::nullopt, nullptr).token, 2);
    EXPECT_EQ(CoreAIDecoding::sampleToken(stamps, {}, 4, 2, 5, state, 0, std::nullopt, nullptr).token, 2);

    // The probe sees the logits before suppression.
    std::optional<float> probe;
    // Both leading ids are suppressed, yet the probe for id 2 still reads about 0.468.
    CoreAIDecoding::sampleToken(logits, {1, 2}, 100, std::nullopt, 5, state, 0, 2, &probe);
    ASSERT_TRUE(probe.has_value());
    EXPECT_NEAR(*probe, std::exp(3.0) / (std::exp(1.0) + 2 * std::exp(3.0)), 1e-6);
}

TEST(CoreAIDecoding, SamplingDrawsAmongTheTopKRepeatablyFromTheSeed) {
    const std::vector<float> logits{2.0f, 1.9f, 1.8f, 0.5f, -1.0f};
    for (std::uint64_t seed : {0ull, 1ull, 0x5EEDull, ~0ull}) {
        std::uint64_t state = seed;
        // With one candidate the token is fixed whatever the draw, but the state still moves on.
        EXPECT_EQ(CoreAIDecoding::sampleToken(logits, {}, 100, std::nullopt, 1, state, 0.5f, std::nullopt, nullptr).token, 0);
        EXPECT_NE(state, seed); // one draw
    }
    const auto draws = [&](std::uint64_t seed) {
        std::uint64_t state = seed;
        Tokens out;
        for (int i = 0; i < 200; ++i)
            out.push_back(CoreAIDecoding::sampleToken(logits, {}, 100, std::nullopt, 3, state, 1.0f, std::nullopt, nullptr).token);
        return out;
    };
    const Tokens first = draws(0x5EED);
    EXPECT_EQ(first, draws(0x5EED));
    EXPECT_NE(first, draws(0x5EEE));
    std::set<std::int32_t> seen(first.begin(), first.end());
    // The three candidates weigh about 0.37, 0.33 and 0.30, so 200 draws reach each of them. Ids 3
    // and 4 lie outside the top three and must not appear.
    EXPECT_EQ(seen, (std::set<std::int32_t>{0, 1, 2}));
    std::uint64_t state = 1;
    const auto none = CoreAIDecoding::sampleToken(logits, {}, 100, std::nullopt, 0, state, 1.0f, std::nullopt, nullptr);
    EXPECT_EQ(none.token, 0);
    EXPECT_EQ(none.logProb, 0.0f);
    EXPECT_NE(state, 1u) << "a sampled token draws once even when no pair is kept";
    // The generator is SplitMix64: the first output of state 0 is 0xE220A8397B1DCDAF.
    std::uint64_t zero = 0;
    // The draw keeps the low 24 bits, 0x1DCDAF or 1953199, and divides by 2^24, giving about
    // 0.1164. A float holds 24 bits exactly, so the result stays below 1.
    EXPECT_FLOAT_EQ(CoreAIDecoding::nextUniform(zero), float(0xE220A8397B1DCDAFull & 0xFFFFFFu) / 16777216.0f);
}

TEST(CoreAIDecoding, SplitsTimestampedSegmentsAndFindsTheNextWindow) {
    const std::int32_t t = 1000; // timeBegin; t + 50 is 1.00 s
    struct Row {
        const char* name;
        Tokens tokens;
        // Half-open ranges of token indexes, stamps included: {0, 3} covers tokens 0, 1 and 2.
        std::vector<CoreAIDecoding::TokenRange> segments;
        std::int64_t nextSeek;
    };
    // clang-format off
    const Row rows[] = {
        // t0 a t1 t1' b t2 c: pattern A; c is decoded again from t2 (2.00 s).
        {"endsInTextAfterAStamp", {t, 1, t + 50, t + 50, 2, t + 100, 3}, {{0, 3}, {3, 6}}, 5000 + 32000},
        // t0 a b t1 t1' c d t2: neither pattern; from t1' (1.00 s).
        {"closedLastSegment",     {t, 1, 2, t + 50, t + 50, 3, 4, t + 75}, {{0, 4}},       5000 + 16000},
        // t0 a t1 t1' b c d: pattern B; the rest is kept and the next window follows.
        {"endsInText",            {t, 1, t + 50, t + 50, 2, 3, 4},         {{0, 3}, {3, 7}}, 5000 + 480000},
        {"noStamps",              {1, 2, 3},                               {{0, 3}},       5000 + 480000},
        {"nothing",               {},                                      {},             5000 + 480000},
        // A stamp at 0.00 s does not move the window: it moves on by its length.
        {"stampAtZero",           {t, 1, t, t, 2, t, t},                   {{0, 3}, {3, 6}}, 5000 + 480000},
    };
    // clang-format on
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The window starts at sample 5000 and is 480000 samples long. One stamp step is 0.02 s,
        // or 320 samples, so resuming from t + 50 gives 5000 + 50 * 320 = 21000.
        const auto result = CoreAIDecoding::segmentsAndSeek(row.tokens, 5000, 480000, t, 16000.0);
        EXPECT_EQ(result.segments, row.segments);
        EXPECT_EQ(result.nextSeek, row.nextSeek);
    }
}
