/*
 * Checks the numbers and choices behind the pill's drawing without creating a widget: bar sizes,
 * waveform levels and sweep, surface style, symbol effects and the cutting of text to lines. Most
 * calls are static functions whose result is compared directly. The sample buffer and the waveform
 * frame are values that a test changes step by step, so their later expectations depend on the
 * assignments before them. `monospace` stands in for real text layout, which the fitting function
 * takes as a callback.
 */
#include "DictationCore/Pill/WaveformSampleBuffer.h"
#include "DictationUI/Pill/PillMetrics.h"
#include "DictationUI/Pill/PillStripLines.h"
#include "DictationUI/Pill/PillSurfaceStyle.h"
#include "DictationUI/Pill/PillSymbolPlan.h"
#include "DictationUI/Pill/WaveformSweep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quillotte {
namespace {

TEST(PillMetrics, SizesOfBarsAndHairlines) {
    EXPECT_EQ(PillMetrics::surfaceIdentity(true), "pill.mark");
    EXPECT_EQ(PillMetrics::surfaceIdentity(false), "pill");
    EXPECT_DOUBLE_EQ(PillMetrics::hairlineWidth(0.5), 1);
    EXPECT_DOUBLE_EQ(PillMetrics::hairlineWidth(2), 1);
    EXPECT_DOUBLE_EQ(PillMetrics::hairlineWidth(3), 1);
    // One point would be 1.5 device pixels at this scale, so the line widens to two whole pixels:
    // 2 / 1.5 = 4/3.
    EXPECT_DOUBLE_EQ(PillMetrics::hairlineWidth(1.5), 4.0 / 3.0);
    // Heights run from 3 to 20: 3 + 0.5 × 17 = 11.5. With the flag set only 40% of that range is
    // used: 3 + 0.5 × 6.8 = 6.4. Levels outside 0 to 1 are clamped first.
    EXPECT_DOUBLE_EQ(PillMetrics::barHeight(false, 0.5), 11.5);
    EXPECT_DOUBLE_EQ(PillMetrics::barHeight(true, 0.5), 6.4);
    EXPECT_DOUBLE_EQ(PillMetrics::barHeight(false, 3), 20);
    EXPECT_DOUBLE_EQ(PillMetrics::barHeight(false, -1), 3);
    // The resting shape is one sine wave over 14 bars around 8.8, so bar 7 is back at the middle
    // and bar 17 repeats bar 3.
    EXPECT_NEAR(PillMetrics::restingBarHeight(0), 8.8, 1e-9);
    EXPECT_NEAR(PillMetrics::restingBarHeight(7), 8.8, 1e-9);
    EXPECT_NEAR(PillMetrics::restingBarHeight(17), PillMetrics::restingBarHeight(3), 1e-9);
    EXPECT_DOUBLE_EQ(PillMetrics::barPitch(2), 11);
    // Fourteen bars have thirteen steps between them: 13 × 5.5 + 3 = 74.5, the width the frame
    // tests pass in.
    EXPECT_DOUBLE_EQ(13 * PillMetrics::barPitch(1) + PillMetrics::barWidth, PillMetrics::waveformWidth);
}

TEST(WaveformSampleBuffer, KeepsItsLengthAndClampsLevels) {
    // A capacity of zero or less becomes 1, so there is at least one level to read.
    EXPECT_EQ(WaveformSampleBuffer(0).levels.size(), 1u);
    EXPECT_EQ(WaveformSampleBuffer(-5).capacity, 1u);
    WaveformSampleBuffer b(3);
    b.push(1.7);
    b.push(-0.2);
    // NaN compares false with everything, so an ordinary clamp can't be relied on to catch it. It
    // has to come out as silence.
    b.push(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(b.levels, (std::vector<double>{1, 0, 0}));
    // The length is fixed: each push drops the oldest level at the front, here the 1.
    b.push(0.5);
    EXPECT_EQ(b.levels, (std::vector<double>{0, 0, 0.5}));
    b.reset();
    EXPECT_EQ(b, WaveformSampleBuffer(3));
    EXPECT_FALSE(WaveformSampleBuffer(3) == WaveformSampleBuffer(4));
}

TEST(WaveformSweep, CrossingsPausesAndCarriedPlaces) {
    using W = WaveformWork;
    // No work, or no bars, means no sweep at all, which is an empty optional and not a position.
    EXPECT_FALSE(WaveformSweep::centre(14, W::none, 0.3));
    EXPECT_FALSE(WaveformSweep::centre(0, W::writing, 0.3));
    // The sweep starts four bars before the first one and ends four after the last, 21 places in
    // all. The glow reaches four bars, so bar 0 is still at the base opacity when a crossing
    // begins.
    EXPECT_DOUBLE_EQ(*WaveformSweep::centre(14, W::writing, 0), -4);
    EXPECT_NEAR(*WaveformSweep::centre(14, W::writing, 0.7), 6.5, 1e-9); // (13 + 8) × 0.5 − 4
    // Writing pauses 0.25 s after each 1.4 s crossing; tidying never pauses.
    EXPECT_FALSE(WaveformSweep::centre(14, W::writing, 1.5));
    // A writing cycle lasts 1.4 + 0.25 = 1.65 s, so the second crossing has just begun.
    EXPECT_TRUE(WaveformSweep::centre(14, W::writing, 1.66));
    EXPECT_TRUE(WaveformSweep::centre(14, W::tidying, 0.99));
    EXPECT_NEAR(*WaveformSweep::centre(14, W::tidying, 1.0), -4, 1e-9);
    EXPECT_DOUBLE_EQ(WaveformSweep::opacity(3, std::nullopt), 0.55);
    EXPECT_DOUBLE_EQ(WaveformSweep::opacity(3, 3.0), 1);
    // Two bars away is half of the four-bar reach, so half of the extra 0.45 remains.
    EXPECT_DOUBLE_EQ(WaveformSweep::opacity(3, 5.0), 0.55 + 0.45 * 0.5);
    EXPECT_DOUBLE_EQ(WaveformSweep::opacity(3, 7.0), 0.55);
    // Halfway through writing is halfway through tidying.
    EXPECT_NEAR(WaveformSweep::carriedElapsed(0.7, W::writing, W::tidying), 0.5, 1e-9);
    // 1.5 s falls in the pause after a crossing, where there is no place to carry over, so the new
    // sweep starts from 0. The same goes for a change to no work or to the same work.
    EXPECT_EQ(WaveformSweep::carriedElapsed(1.5, W::writing, W::tidying), 0);
    EXPECT_EQ(WaveformSweep::carriedElapsed(0.7, W::writing, W::none), 0);
    EXPECT_EQ(WaveformSweep::carriedElapsed(0.7, W::writing, W::writing), 0);
}

TEST(WaveformFrame, SilentBarsDrawTheRestingShape) {
    WaveformFrame frame;
    const std::vector<WaveformBar> bars = frame.bars(74.5, 20, 0);
    // 8.8 + 3.2 × sin(2πi / 14), rounded to three decimals, hence the tolerance of 0.0005. Bar 1
    // gives 8.8 + 3.2 × 0.4339 = 10.188.
    const double expected[] = {8.8, 10.188, 11.302, 11.92, 11.92, 11.302, 10.188,
                               8.8, 7.412, 6.298, 5.68,  5.68,  6.298,  7.412};
    ASSERT_EQ(bars.size(), 14u);
    for (int i = 0; i < 14; ++i) {
        EXPECT_NEAR(bars[static_cast<std::size_t>(i)].height, expected[i], 0.0005) << i;
        EXPECT_DOUBLE_EQ(bars[static_cast<std::size_t>(i)].x, i * 5.5);
        EXPECT_DOUBLE_EQ(bars[static_cast<std::size_t>(i)].opacity, 1);
    }
}

TEST(WaveformFrame, LevelsReduceMotionStillsAndFilling) {
    WaveformFrame frame;
    // The newest level is drawn by the last bar, at the right.
    frame.buffer.push(1);
    EXPECT_DOUBLE_EQ(frame.bars(74.5, 20, 0).back().height, 20);
    frame.reduceMotion = true;
    // Reduced motion shrinks the range: 3 + 1 × 6.8 = 9.8.
    EXPECT_DOUBLE_EQ(frame.bars(74.5, 20, 0).back().height, 9.8);
    // A fresh buffer drops the level of 1 pushed above, which would otherwise affect the still
    // bars.
    frame.buffer = WaveformSampleBuffer(14);
    frame.buffer.push(0.5);
    frame.buffer.push(0.2);
    frame.stillsUnderReduceMotion = true;
    frame.isActive = true;
    // All bars share the full-range height of level 0.5 (3 + 0.5 × 17), not that of the newer 0.2.
    for (const WaveformBar& bar : frame.bars(74.5, 20, 0)) EXPECT_DOUBLE_EQ(bar.height, 11.5);
    EXPECT_FALSE(frame.animates());
    frame.stillsUnderReduceMotion = false;
    frame.isActive = false;
    frame.work = WaveformWork::writing;
    // Under reduced motion the sweep gives way to one even opacity, so no frames need to be
    // scheduled.
    for (const WaveformBar& bar : frame.bars(74.5, 20, 0.7)) EXPECT_DOUBLE_EQ(bar.opacity, 0.7);
    EXPECT_FALSE(frame.animates());
    frame.reduceMotion = false;
    EXPECT_TRUE(frame.animates());
    // Narrower than natural: the bars keep their width and move closer,
    // never spreading past the natural step.
    frame.fillsWidth = true;
    frame.scale = 1;
    // The step is (42 − 3) / 13 = 3, exactly a bar's width, so neighbouring bars touch.
    const std::vector<WaveformBar> narrow = frame.bars(42, 20, 0);
    EXPECT_DOUBLE_EQ(narrow[1].x, 3);
    EXPECT_DOUBLE_EQ(narrow[1].width, 3);
    EXPECT_DOUBLE_EQ(frame.bars(400, 20, 0)[1].x, 5.5);
}

TEST(PillSurfaceStyle, AppearanceTransparencyAndContrast) {
    using S = PillSurfaceStyle;
    // After the identity come three flags, for the resting mark, reduced transparency and
    // increased contrast, and then the display scale.
    const S glass = S::make(PillAppearance::liquidGlass, "pill", false, false, false, 2);
    EXPECT_EQ(glass.material, S::Material::glass);
    EXPECT_DOUBLE_EQ(glass.blackOpacity, 0.62);
    EXPECT_EQ(glass.identity, "pill");
    EXPECT_EQ(glass.border, S::BorderStyle::none);
    // Reduced transparency turns glass into the plain appearance with its own material, and the
    // glass identity goes with it.
    const S reduced = S::make(PillAppearance::liquidGlass, "pill", false, true, false, 2);
    EXPECT_EQ(reduced.effectiveAppearance, PillAppearance::plainMaterial);
    EXPECT_EQ(reduced.material, S::Material::background);
    EXPECT_FALSE(reduced.identity);
    const S plain = S::make(PillAppearance::plainMaterial, "pill", false, false, false, 2);
    EXPECT_EQ(plain.material, S::Material::regular);
    EXPECT_EQ(plain.border, S::BorderStyle::separator);
    // One device pixel at scale 2.
    EXPECT_DOUBLE_EQ(plain.borderWidth, 0.5);
    EXPECT_DOUBLE_EQ(S::make(PillAppearance::plainMaterial, "pill", true, false, false, 2).borderWidth, 0);
    for (PillAppearance a : allCases<PillAppearance>()) {
        // Contrast overrides the rest: the mark, which has no border width in the plain case
        // above, gets a full point, and not 1/3 at scale 3.
        const S contrast = S::make(a, "pill.mark", true, false, true, 3);
        EXPECT_EQ(contrast.border, S::BorderStyle::primary);
        EXPECT_DOUBLE_EQ(contrast.borderWidth, 1);
        EXPECT_EQ(contrast.mark, (S::MarkLayers{73.0 / 255.0, 0.55, 1}));
    }
    EXPECT_DOUBLE_EQ(S::MarkLayers::make(true, 0.5).edgeWidth, 1);
    EXPECT_FALSE(S::MarkLayers::make(false, 2).isVisible());
}

TEST(PillSymbolPlan, DoneDrawsOnAndBlockedBounces) {
    // The state wins over the effect passed in for done and blocked sessions; refining below lets
    // the passed effect through.
    EXPECT_EQ(PillSymbolPlan::effect(SessionState::done(2, false), PillSymbolEffect::bounceOnce), PillSymbolEffect::drawOn);
    EXPECT_EQ(PillSymbolPlan::effect(SessionState::blockedInsertion("a", BlockedInsertionReason::copyOnlyMode()),
                                     PillSymbolEffect::none),
              PillSymbolEffect::bounceOnce);
    EXPECT_EQ(PillSymbolPlan::effect(SessionState::refining("a"), PillSymbolEffect::pulse), PillSymbolEffect::pulse);
    EXPECT_EQ(PillSymbolPlan::doneWords(SessionState::done(1, false)), (PillSymbolPlan::DoneWords{1, "word"}));
    EXPECT_EQ(PillSymbolPlan::doneWords(SessionState::done(5, true)), (PillSymbolPlan::DoneWords{5, "words"}));
    EXPECT_FALSE(PillSymbolPlan::doneWords(SessionState::listening()));
}

TEST(PillStripLines, FillsFromTheEnd) {
    using L = std::vector<std::string>;
    // "beta gamma" needs 10 characters, so "beta" moves up a line. "alpha" would not fit beside it
    // and is dropped, and the ellipsis marks the loss.
    EXPECT_EQ(PillStripLines::lines("alpha beta gamma", 9, 2), (L{"\u2026beta", "gamma"}));
    EXPECT_EQ(PillStripLines::lines("alpha beta gamma", 9, 3), (L{"alpha", "beta", "gamma"}));
    EXPECT_EQ(PillStripLines::lines("alpha beta gamma", 10, 2), (L{"alpha", "beta gamma"}));
    EXPECT_EQ(PillStripLines::lines("   \n ", 44, 2), L{});
    const std::string longWord(50, 'x');
    // A word longer than the line is cut to its width, without an ellipsis.
    EXPECT_EQ(PillStripLines::lines(longWord, 44, 2), (L{std::string(44, 'x')}));
    // Grapheme clusters count as one character each.
    EXPECT_EQ(PillStripLines::lines("caf\u00e9 na\u0131\u0308ve", 5, 2), (L{"caf\u00e9", "na\u0131\u0308ve"}));
    EXPECT_EQ(PillStripLines::joinedLines("alpha beta gamma", 9, 2), "\u2026beta\ngamma");
}

// A typesetter of fixed-width characters: 10 characters a line, breaking at
// spaces.
std::vector<std::string> monospace(std::string_view text, double width) {
    // Lengths are counted in bytes, so the ellipsis takes three of the ten.
    const auto perLine = static_cast<std::size_t>(width / 10);
    std::vector<std::string> lines;
    std::string current;
    std::size_t start = 0;
    std::string s(text);
    while (start < s.size()) {
        std::size_t end = s.find(' ', start);
        std::string word = s.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::string candidate = current.empty() ? word : current + " " + word;
        // The first word of a line is taken even when it is too wide; otherwise an empty line
        // would be pushed before it.
        if (candidate.size() <= perLine || current.empty()) current = candidate;
        else {
            lines.push_back(current);
            current = word;
        }
        // Without this stop, `npos + 1` would wrap to 0 and the loop would start over for ever.
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (!current.empty()) lines.push_back(current);
    return lines;
}

TEST(PillStripLines, FittedTailKeepsWholeWordsBehindOneEllipsis) {
    const auto fit = [](std::string_view text, int lines) {
        return PillStripLines::fittedTail(text, 100, lines, monospace);
    };
    // Ten bytes a line: "…to meet" and "at nine".
    EXPECT_EQ(fit("so the plan for tomorrow is to meet at nine", 2), "\u2026to meet at nine");
    // Eleven bytes break into two lines, which is allowed, so the text comes back unchanged.
    EXPECT_EQ(fit("short words", 2), "short words");
    EXPECT_EQ(fit("", 2), "");
    // Already cut by the preview: no second ellipsis.
    std::string heard;
    for (int i = 0; i < 60; ++i) heard += "word" + std::to_string(i) + " ";
    const std::string fitted = fit(heard, 2);
    EXPECT_TRUE(fitted.starts_with("\u2026"));
    EXPECT_FALSE(fitted.starts_with("\u2026\u2026"));
    EXPECT_TRUE(fitted.ends_with("word59"));
    // A single word too wide is still shown.
    EXPECT_EQ(fit("a supercalifragilisticexpialidocious", 1), "\u2026supercalifragilisticexpialidocious");
    // With no width to fit into, the text is returned whole instead of being cut to nothing.
    EXPECT_EQ(PillStripLines::fittedTail("a b c", 0, 2, monospace), "a b c");
}

} // namespace
} // namespace quillotte
