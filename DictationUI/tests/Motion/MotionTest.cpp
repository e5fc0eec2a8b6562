/*
 * Checks motion timings as plain values: the functions are given a time, a progress or a
 * reduce-motion flag and their results are compared, with no window and no waiting. Animation
 * supplies the curves, PillMotion picks one for each occasion, and MotionPose describes what a
 * frozen progress looks like. MotionDebug reads that progress and a sequence name from launch
 * arguments. Two pieces of state outlast a test, the keys MotionOnce has marked as played and the
 * process's numeric locale, so the tests that touch them put them back.
 */
#include "DictationUI/Design/DesignConstants.h"
#include "DictationUI/Motion/MotionDebug.h"
#include "DictationUI/Motion/MotionOnce.h"
#include "DictationUI/Motion/MotionPose.h"
#include "DictationUI/Motion/PillMotion.h"
#include "DictationUI/Motion/PillSymbolEffect.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

namespace quillotte {
namespace {

TEST(PillMotion, ReduceMotionTurnsEveryFlaggedAnimationIntoOneFade) {
    const Animation fade = Animation::easeInOut(0.2);
    EXPECT_EQ(PillMotion::appear(true), fade);
    EXPECT_EQ(PillMotion::settle(true), fade);
    EXPECT_EQ(PillMotion::snap(true), fade);
    EXPECT_EQ(PillMotion::fadeIn(true), fade);
    EXPECT_EQ(PillMotion::fadeOut(true), fade);
    EXPECT_EQ(PillMotion::sweep(true, true), fade);
    // With reduced motion the result is an empty optional rather than a delay of zero, so it must
    // be tested before it is dereferenced.
    EXPECT_FALSE(PillMotion::stagger(3, true));
    EXPECT_FALSE(PillMotion::fadeStagger(3, true));
    EXPECT_EQ(PillMotion::contentTransition(true).insertion, fade);
    EXPECT_EQ(PillMotion::appear(false), Animation::spring(0.35, 0.82));
    EXPECT_EQ(PillMotion::snap(false), Animation::spring(0.25, 1.0));
    EXPECT_EQ(PillMotion::settle(false), Animation::spring(0.4, 0.9));
    // Started together, the removal is over at 0.1 s and the insertion begins at 0.14 s, so old
    // and new content never overlap. The whole change ends at 0.14 + 0.21 = 0.35 s.
    EXPECT_EQ(PillMotion::contentTransition(false).insertion, Animation::easeOut(0.21).delayed(0.14));
    EXPECT_EQ(PillMotion::contentTransition(false).removal, Animation::easeIn(0.1));
}

TEST(PillMotion, StaggerDelaysAreCapped) {
    EXPECT_EQ(PillMotion::stagger(0, false)->delay, 0);
    // Each index adds 0.03 s up to a cap of 0.36 s, reached at index 12: 5 gives 0.15 and 40 still
    // gives 0.36. A negative index counts as 0.
    EXPECT_DOUBLE_EQ(PillMotion::stagger(5, false)->delay, 0.15);
    EXPECT_DOUBLE_EQ(PillMotion::stagger(12, false)->delay, 0.36);
    EXPECT_DOUBLE_EQ(PillMotion::stagger(40, false)->delay, 0.36);
    EXPECT_EQ(PillMotion::stagger(-4, false)->delay, 0);
    EXPECT_DOUBLE_EQ(PillMotion::fadeStaggerDelay(10), 0.12);
    EXPECT_EQ(PillMotion::panelOrderOutDelay(false), milliseconds(250));
    // These 200 ms match the 0.2 s fade of reduced motion; a shorter delay would take the panel
    // away in the middle of it.
    EXPECT_EQ(PillMotion::panelOrderOutDelay(true), milliseconds(200));
    EXPECT_EQ(PillMotion::caretReadBudget, milliseconds(30));
}

TEST(PillMotion, UnderlineEnvelopeRisesHoldsAndFalls) {
    EXPECT_EQ(PillMotion::underlineEnvelope(-0.1), 0);
    EXPECT_EQ(PillMotion::underlineEnvelope(0), 0);
    // The argument is a fraction of 0.65 s, so the divisions turn seconds into progress. The
    // envelope rises until 0.12 s, holds at 1 until 0.3 s and falls to 0 at 0.65 s; outside that
    // span it stays 0.
    EXPECT_NEAR(PillMotion::underlineEnvelope(0.12 / 0.65), 1, 1e-9);
    EXPECT_EQ(PillMotion::underlineEnvelope(0.25 / 0.65), 1);
    EXPECT_NEAR(PillMotion::underlineEnvelope(0.3 / 0.65), 1, 1e-9);
    EXPECT_NEAR(PillMotion::underlineEnvelope(1), 0, 1e-9);
    EXPECT_NEAR(PillMotion::underlineEnvelope(3), 0, 1e-9);
    const double rising = PillMotion::underlineEnvelope(0.06 / 0.65);
    EXPECT_GT(rising, 0.5); // an ease-out is past half way at half time
    EXPECT_LT(rising, 1);
    // The eased value runs from 0.94 to 1, not from 0, and progress past the end is held at 1.
    EXPECT_DOUBLE_EQ(PillMotion::easedProgress(0), 0.94);
    EXPECT_DOUBLE_EQ(PillMotion::easedProgress(1), 1);
    EXPECT_DOUBLE_EQ(PillMotion::easedProgress(7), 1);
}

TEST(Animation, SpringsSettleAtTheirTargetAndUnderdampedOnesOvershoot) {
    const Animation snap = Animation::spring(0.25, 1.0);
    const Animation arrival = Animation::spring(0.3, 0.6);
    EXPECT_EQ(snap.progress(0), 0);
    EXPECT_NEAR(snap.progress(snap.totalDuration()), 1, 0.001);
    EXPECT_NEAR(arrival.progress(arrival.totalDuration() + 0.5), 1, 0.001);
    double peak = 0;
    for (double t = 0; t < 1; t += 0.001) peak = std::max(peak, arrival.progress(t));
    // A damping of 0.6 passes the target by about exp(-0.6π / 0.8) ≈ 0.095, whatever the response,
    // so the peak lies near 1.095 and 1.05 leaves room for the sampling step. At a damping of 1.0
    // there is no overshoot.
    EXPECT_GT(peak, 1.05);
    double criticalPeak = 0;
    for (double t = 0; t < 1; t += 0.001) criticalPeak = std::max(criticalPeak, snap.progress(t));
    EXPECT_LE(criticalPeak, 1.0);
    // A stiffer (shorter) response settles sooner.
    EXPECT_LT(Animation::spring(0.25, 0.9).totalDuration(), Animation::spring(0.6, 0.9).totalDuration());
    // Progress stays 0 during the delay, and the curve's own time starts after it.
    EXPECT_EQ(Animation::easeOut(0.21).delayed(0.14).progress(0.1), 0);
    EXPECT_EQ(Animation::easeOut(0.21).delayed(0.14).progress(0.35), 1);
    EXPECT_NEAR(Animation::easeInOut(0.2).progress(0.1), 0.5, 1e-6);
}

TEST(MotionOnce, PlaysOncePerProcessAndNeverUnderReduceMotion) {
    // The played keys belong to the whole process, so a key left by an earlier test would make the
    // first expectation fail.
    MotionOnce::reset();
    EXPECT_TRUE(MotionOnce::shouldPlay(MotionOnce::homeGoalRing, false));
    EXPECT_FALSE(MotionOnce::shouldPlay(MotionOnce::homeGoalRing, true));
    MotionOnce::markPlayed(MotionOnce::homeGoalRing);
    EXPECT_TRUE(MotionOnce::hasPlayed("home.goalRing"));
    EXPECT_FALSE(MotionOnce::shouldPlay(MotionOnce::homeGoalRing, false));
    // Keys are independent: marking one leaves the others free to play.
    EXPECT_TRUE(MotionOnce::shouldPlay(MotionOnce::insightsWeekRings, false));
    MotionOnce::reset();
    EXPECT_FALSE(MotionOnce::hasPlayed(MotionOnce::homeGoalRing));
}

TEST(MotionDebug, LaunchArgumentsFreezeAndNameASequence) {
    using S = MotionDebug::Sequence;
    EXPECT_EQ(MotionDebug::freezeIn({"app", "-motionFreeze", "1.7"}), 1.0);
    // A value with a leading minus is still taken as the flag's value and then held within 0 to 1.
    // The 0.0 it yields is a real freeze at the start, unlike the empty optional for text that is
    // no number.
    EXPECT_EQ(MotionDebug::freezeIn({"app", "-motionFreeze", "-2"}), 0.0);
    EXPECT_EQ(MotionDebug::freezeIn({"app", "-motionFreeze", "0.25"}), 0.25);
    EXPECT_FALSE(MotionDebug::freezeIn({"app", "-motionFreeze", "soon"}));
    EXPECT_FALSE(MotionDebug::freezeIn({"app", "-motionFreeze"}));
    // A plain decimal with a full stop, read the same in every locale.
    struct FreezeRow {
        const char* text;
        std::optional<double> frozen;
    };
    // clang-format off
    const FreezeRow rows[] = {
        {"0.5", 0.5}, {"+0.5", 0.5}, {".5", 0.5}, {"5e-1", 0.5}, {"-0.5", 0.0}, {"1", 1.0},
        {"0x0.8", std::nullopt}, {" 0.5", std::nullopt}, {"0.5 ", std::nullopt}, {"0,5", std::nullopt},
        {"inf", std::nullopt}, {"nan", std::nullopt}, {"+-0.5", std::nullopt}, {"", std::nullopt},
    };
    // clang-format on
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // Null means the locale is not installed and nothing changed, so the rows run under the one
    // already set. With German in force the decimal sign is a comma: a parser that follows the
    // locale would accept "0,5" and stop at the full stop in "0.5".
    const char* const locale = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    for (const FreezeRow& row : rows)
        EXPECT_EQ(MotionDebug::freezeIn({"app", "-motionFreeze", row.text}), row.frozen)
            << "\"" << row.text << "\" in " << (locale ? locale : "the C locale");
    // Reached even when a row fails, because EXPECT does not leave the test; without it the comma
    // would carry over into later tests of this process.
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(MotionDebug::sequenceIn({"app", "-motionSequence", "underline"}), S::underline);
    EXPECT_FALSE(MotionDebug::sequenceIn({"app", "-motionSequence", "Underline"}));
    EXPECT_FALSE(MotionDebug::sequenceIn({"app", "-motionSequence"}));
    // Off by default: nothing is frozen whatever the arguments.
    EXPECT_FALSE(MotionDebug::isEnabled());
    EXPECT_FALSE(MotionDebug::isFrozen());
    EXPECT_FALSE(MotionDebug::isRunning(S::appear));
}

TEST(MotionPose, PosesAtTheirEnds) {
    EXPECT_EQ(MotionPose::appear(0), (MotionPose::Appear{0, 0}));
    EXPECT_NEAR(MotionPose::appear(1).morph, 1, 0.05);
    EXPECT_EQ(MotionPose::appear(1).contentOpacity, 1);
    EXPECT_EQ(MotionPose::appear(0.4).contentOpacity, 0);
    EXPECT_EQ(MotionPose::arrival(1, 12).count, 12);
    // The count is full at 0.28 / 0.3 ≈ 0.933 of the progress, not at its end. Half way gives 0.5
    // / 0.933 × 12 ≈ 6.43, rounded to 6.
    EXPECT_EQ(MotionPose::arrival(0.5, 12).count, std::lround(0.5 / (0.28 / 0.3) * 12));
    EXPECT_EQ(MotionPose::arrival(1, -3).count, 0);
    EXPECT_EQ(MotionPose::arrival(-1, 5), (MotionPose::Arrival{0, 0}));
}

TEST(MotionPose, ThePanelOpeningAtAFrozenProgress) {
    struct Case {
        double progress, scale, opacity, arrowOpacity;
    };
    // With p held within 0 to 1, opacity is 1 - (1 - p)³, scale is 0.94 plus 0.06 times that, and
    // the arrow's opacity is 3p capped at 1. For p = 0.5 this gives 0.875, 0.9925 and 1. NaN
    // counts as 0; it needs its own row because comparisons with it are false, so a plain range
    // check can let it through.
    const Case cases[] = {
        {0, 0.94, 0, 0},
        {-0.5, 0.94, 0, 0},
        {std::nan(""), 0.94, 0, 0},
        {1.0 / 6, 0.94 + 0.06 * (1 - std::pow(5.0 / 6, 3)), 1 - std::pow(5.0 / 6, 3), 0.5},
        {1.0 / 3, 0.94 + 0.06 * (1 - std::pow(2.0 / 3, 3)), 1 - std::pow(2.0 / 3, 3), 1},
        {0.5, 0.94 + 0.06 * 0.875, 0.875, 1},
        {1, 1, 1, 1},
        {3, 1, 1, 1},
    };
    for (const Case& c : cases) {
        const MotionPose::PanelOpen pose = PillMotion::panelOpenPose(c.progress);
        EXPECT_NEAR(pose.scale, c.scale, 1e-9) << c.progress;
        EXPECT_NEAR(pose.opacity, c.opacity, 1e-9) << c.progress;
        EXPECT_NEAR(pose.arrowOpacity, c.arrowOpacity, 1e-9) << c.progress;
    }
}

TEST(DesignConstants, PathMetricsAndBlinkOrder) {
    EXPECT_NEAR(PathMetrics::waveOffset(0, 10), 0, 1e-9);
    // The wave repeats every eight steps, with its crest at 2 and its trough at 6; the second
    // argument is the height of the crest.
    EXPECT_NEAR(PathMetrics::waveOffset(2, 10), 10, 1e-9);
    EXPECT_NEAR(PathMetrics::waveOffset(6, 10), -10, 1e-9);
    EXPECT_NEAR(PathMetrics::waveOffset(8, 10), 0, 1e-9);
    EXPECT_EQ(PathMetrics::tileSize(true), (PathMetrics::Size{72, 60}));
    EXPECT_EQ(PathMetrics::tileSize(false), (PathMetrics::Size{60, 50}));
    EXPECT_EQ(PathMetrics::rowHeightFor(true), 104);
    EXPECT_EQ(PathMetrics::rowHeightFor(false), 84);
    // The blink's moments must keep this order, each strictly after the one before, with the
    // reopening begun before the blink ends.
    EXPECT_LT(GuideMotion::blinkHalfAt, GuideMotion::blinkClosedAt);
    EXPECT_LT(GuideMotion::blinkClosedAt, GuideMotion::blinkReopenAt);
    EXPECT_LT(GuideMotion::blinkReopenAt, GuideMotion::blinkDuration);
    EXPECT_DOUBLE_EQ(GuideMotion::blinkDuration + GuideMotion::doubleBlinkGap, 0.36);
    EXPECT_GE(PathMetrics::splitWidth, 756.0);
}

TEST(PillSymbolEffect, RawValuesAreCaseNames) {
    for (PillSymbolEffect e : allCases<PillSymbolEffect>()) EXPECT_EQ(fromRawValue<PillSymbolEffect>(rawValue(e)), e);
    // The loop above would pass on an empty list, so the count is checked as well; it has to
    // change when a case is added.
    EXPECT_EQ(allCases<PillSymbolEffect>().size(), 5u);
    EXPECT_FALSE(fromRawValue<PillSymbolEffect>("bounce"));
}

} // namespace
} // namespace quillotte
