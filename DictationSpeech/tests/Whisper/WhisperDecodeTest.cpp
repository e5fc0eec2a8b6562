/*
 * Checks the steps around a Whisper decode that need no real model: the settings and their
 * one-line summary, the search for stretches of audio that got no text, the merge of what a second
 * decode finds there, and the prompt made from contextual strings. The repair runs in that order:
 * gaps are found, each is decoded again, and the new segments are shifted to the recording's time
 * and merged. A fake facility supplies the pipeline and records the decodes it is asked for, so
 * tests can check what was sent as well as what came back.
 */
#include "DictationSpeech/Whisper/WhisperBox.h"
#include "DictationSpeech/Whisper/WhisperDecodingSettings.h"
#include "DictationSpeech/Whisper/WhisperWindowRepair.h"

#include "Platform/Whisper/FakeWhisperFacility.h"

#include <gtest/gtest.h>

using namespace quillotte;
using Span = WhisperWindowRepair::Span;

namespace {

TranscriptSegment seg(std::string text, double start, double end) {
    return TranscriptSegment{std::move(text), true, AudioTimeRange{secondsDouble(start), secondsDouble(end)}};
}

std::vector<std::string> texts(const std::vector<TranscriptSegment>& s) {
    std::vector<std::string> out;
    for (const auto& x : s) out.push_back(x.text);
    return out;
}

std::shared_ptr<platform::WhisperPipeline> fakePipeline(std::shared_ptr<platform::FakeWhisperFacility> facility) {
    // Takes the value unchecked, which holds as long as the test has not told the facility to fail
    // loads.
    return *facility->createPipeline({});
}

} // namespace

TEST(WhisperDecodingSettings, SummaryAndDefaults) {
    EXPECT_EQ(WhisperDecodingSettings::standard.summary(),
              "chunking=none compressionRatio=2.4 logProb=-1.0 firstTokenLogProb=-1.5 noSpeech=0.6 temperature=0.0 "
              "temperatureIncrement=0.2 fallbackCount=5 windowClipTime=1.0 repairsLostWindows=true");
    // Works on a copy, since the standard settings are a shared object.
    WhisperDecodingSettings off = WhisperDecodingSettings::standard;
    off.logProbThreshold.reset();
    EXPECT_NE(off.summary().find("logProb=off "), std::string::npos);
    EXPECT_NE(off, WhisperDecodingSettings::standard);
    WhisperDecodingSettings instruction = WhisperDecodingSettings::instructionDefault;
    EXPECT_EQ(instruction.temperatureFallbackCount, 0);
    // The two defaults differ in the fallback count alone, so putting 5 back makes them equal.
    instruction.temperatureFallbackCount = 5;
    EXPECT_EQ(instruction, WhisperDecodingSettings::dictationDefault);
}

TEST(WhisperWindowRepair, FindsStretchesWithoutText) {
    struct Row {
        const char* name;
        std::vector<TranscriptSegment> segments;
        // The end of the audio, which bounds the last gap: text up to 10 in 30 seconds leaves 10
        // to 30.
        double duration;
        std::vector<Span> gaps;
    };
    // clang-format off
    const std::vector<Row> rows{
        {"tailAfterTenSeconds",  {seg("hello", 0, 10)},                      30, {{10, 30}}},
        {"exactlyTwelve",        {seg("a", 0, 10), seg("b", 22, 30)},         30, {{10, 22}}},
        {"justUnderTwelve",      {seg("a", 0, 10), seg("b", 21.9, 30)},       30, {}},
        {"overlapAndNesting",    {seg("a", 0, 20), seg("b", 5, 8)},           25, {}},
        {"punctuationCovers0",   {seg("...", 0, 20), seg("a", 20, 25)},       25, {{0, 20}}},
        {"noRangeCoversNothing", {TranscriptSegment{"a", true, std::nullopt}}, 12, {{0, 12}}},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The minimum is inclusive: 10 to 22 is twelve seconds and counts, 10 to 21.9 does not.
        // Coverage must keep the furthest end so far: in the nesting row the last segment ends at
        // 8, and measuring from there would give a false gap of 17 seconds, while the real one
        // from 20 to 25 is too short.
        EXPECT_EQ(WhisperWindowRepair::gaps(row.segments, row.duration, WhisperWindowRepair::minimumGap), row.gaps);
    }
}

TEST(WhisperWindowRepair, MergesGapSegmentsWithoutSilenceOrRepeatedRuns) {
    // Given out of order on purpose, as the merge sorts by start time. The punctuation-only
    // segment is dropped although it comes from the first pass.
    const std::vector<TranscriptSegment> first{seg(" later", 20, 25), seg("!!", 1, 2), seg(" start", 0, 1)};
    EXPECT_EQ(texts(WhisperWindowRepair::merge(first, {seg(" [BLANK_AUDIO]", 2, 3), seg(" ...", 3, 4), seg(" middle", 10, 11)})),
              (std::vector<std::string>{" start", " middle", " later"}));
    // Three equal segments in a row are removed whole, not cut down to one. In the next case the
    // pairs are parted by another text, so no run reaches three and all five stay.
    EXPECT_EQ(texts(WhisperWindowRepair::merge({}, {seg("A", 1, 2), seg("A", 2, 3), seg("A", 3, 4), seg("B", 4, 5)})),
              std::vector<std::string>{"B"});
    EXPECT_EQ(texts(WhisperWindowRepair::merge({}, {seg("A", 1, 2), seg("A", 2, 3), seg("B", 3, 4), seg("A", 4, 5), seg("A", 5, 6)})).size(), 5u);
    EXPECT_EQ(WhisperWindowRepair::comparisonKey("Thank\nyou."), "thankyou");
}

// Thirty seconds whose first pass heard only the first ten: the rest is
// decoded again from sample 160000, without the prompt.
TEST(WhisperWindowRepair, ReDecodesALostStretchFromWhereItBegins) {
    auto facility = platform::FakeWhisperFacility::make();
    facility->setSegments({{" again", 1.0f, 2.0f, 0.0f}});
    auto pipeline = fakePipeline(facility);
    // At 16000 samples a second this is thirty seconds, and the ten that were heard leave 320000
    // samples.
    const std::vector<float> samples(480000, 0.1f);
    platform::WhisperDecodingOptions options = WhisperBox::wholeRecordingOptions("en", WhisperDecodingSettings::standard, {1, 2});
    auto repaired = WhisperBox::repairLostWindows(*pipeline, {seg(" hello", 0, 10)}, samples, options, {});
    ASSERT_TRUE(repaired.has_value());
    EXPECT_EQ(texts(*repaired), (std::vector<std::string>{" hello", " again"}));
    // The second decode gives times from the start of its own stretch: 1 second there plus the 10
    // before it is 11.
    EXPECT_EQ((*repaired)[1].audioRange->start, seconds(11));
    ASSERT_EQ(facility->transcriptions().size(), 1u);
    EXPECT_EQ(facility->transcriptions()[0].sampleCount, 320000u);
    EXPECT_TRUE(facility->transcriptions()[0].options.promptTokens.empty());
    // The first-token threshold is dropped along with the prompt, though the options passed in
    // carry a prompt.
    EXPECT_FALSE(facility->transcriptions()[0].options.firstTokenLogProbThreshold);
}

// The fake tokenizer gives one token per byte.
TEST(WhisperBox, BuildsThePromptFromTheContextualStringsWithinItsBounds) {
    auto facility = platform::FakeWhisperFacility::make();
    auto pipeline = fakePipeline(facility);
    const auto prompt = [&](std::vector<std::string> strings, std::size_t samples = 16000) {
        auto tokens = WhisperBox::promptTokens(*pipeline, strings, samples);
        // With one token per byte, the tokens turn straight back into the text they stand for.
        return std::string(tokens.begin(), tokens.end());
    };
    // Strings of two and three characters are left out, while the four of "abcd" below are enough.
    // The leading space belongs to the prompt.
    EXPECT_EQ(prompt({"ab", "abc", "seventeen letters"}), " seventeen letters");
    EXPECT_EQ(prompt({"Zudavavoz", "Quillotte"}), " Zudavavoz, Quillotte");
    // 1 + 10 × 4 + 9 × 2 = 59 tokens; an eleventh string would make 65.
    EXPECT_EQ(prompt(std::vector<std::string>(25, "abcd")).size(), 59u);
    // The first string alone would make 65 tokens, and it ends the list instead of being skipped:
    // the short one after it would have fitted but is not taken.
    EXPECT_EQ(prompt({std::string(64, 'x'), "abcd"}), "");
    // Ninety seconds at 16 kHz still gets the prompt, and one sample more does not.
    EXPECT_EQ(prompt({"abcd"}, 1'440'000), " abcd");
    EXPECT_EQ(prompt({"abcd"}, 1'440'001), "");
    facility->setHasTokenizer(false);
    EXPECT_EQ(prompt({"abcd"}), "");

    const auto options = WhisperBox::wholeRecordingOptions("de", WhisperDecodingSettings::standard, {});
    EXPECT_FALSE(options.chunkingByVoiceActivity);
    EXPECT_EQ(options.language, "de");
    EXPECT_EQ(options.maxInitialTimestamp, std::nullopt);
    EXPECT_FALSE(options.suppressBlank);
    // The standard settings allow five fallbacks, but a preview takes none.
    EXPECT_EQ(WhisperBox::previewOptions("en", WhisperDecodingSettings::standard).temperatureFallbackCount, 0);
}
