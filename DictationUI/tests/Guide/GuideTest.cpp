/*
 * Checks the guide figure from its seeded timing up to its pixels. Fixed seeds pin down the blink
 * and glance lists, a clock reads lid steps and eye offsets from them, and the pose builder turns
 * clock, expression and rig set into layer opacities, turns and shifts. Painter and widget tests
 * then look at rendered images, mostly by counting opaque pixels or comparing whole frames. Rig
 * decoding is tried on JSON text built in the test, with one change spliced in per case. Log lines
 * are collected through a shared sink that a capture object holds while a test runs. Tests that
 * paint need a Qt application first, set up by their fixture or by the test itself.
 */
#include "DictationUI/Design/DesignConstants.h"
#include "DictationUI/Guide/GuideBodyMotion.h"
#include "DictationUI/Guide/GuideLog.h"
#include "DictationUI/Guide/GuidePainter.h"
#include "DictationUI/Guide/GuidePlacements.h"
#include "DictationUI/Guide/GuideRigPose.h"
#include "DictationUI/Guide/GuideSchedule.h"
#include "DictationUI/Guide/GuideView.h"
#include "DictationUI/Guide/QuibRig.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <unordered_set>

namespace quillotte {
namespace {

using ::testing::ElementsAre;

// The log lines the guide writes while a test runs.
class LogCapture {
public:
    // The sink keeps this object's address, so a capture has to stay where it was built and
    // outlive the logging it listens to. Tests create it before the first call whose lines they
    // count.
    LogCapture() {
        GuideLog::setSink([this](GuideLog::Event e, const std::string& a, const std::string& b) {
            lines.push_back(GuideLog::message(e, a, b));
        });
    }
    // Without the empty sink, a line logged after the test would be appended to a vector that no
    // longer exists.
    ~LogCapture() { GuideLog::setSink({}); }
    std::vector<std::string> lines;
};

// clang-format off
TEST(GuideSchedule, FixedSeedsGiveTheirExactBlinksAndGlances) {
    // The comparisons below are exact, down to the last bit of each double. Changing the order of
    // random draws or of additions in the schedule shifts later values and fails here, even if the
    // rhythm still looks right.
    const GuideSchedule callers(GuideView::defaultSeed);
    ASSERT_EQ(callers.blinkStarts.size(), 454u);
    ASSERT_EQ(callers.saccades.size(), 357u);
    // Indices 4 and 5 show a doubled blink: 20.4456 is followed by 20.8056, 0.36 s later, where
    // the other gaps here run from about 3.3 to 6.1 s.
    EXPECT_THAT(std::vector<double>(callers.blinkStarts.begin(), callers.blinkStarts.begin() + 7),
                ElementsAre(3.0, 7.504583991145529, 10.793885305923324, 16.91653124038481, 20.445571315086447,
                            20.805571315086446, 24.997548607740825));
    EXPECT_EQ(callers.blinkStarts.back(), 1798.357951779556);
    // The first glance starts at 3.0 s, the same moment as the first blink, so the two lists can
    // overlap in time.
    EXPECT_EQ(callers.saccades[0], (GuideSchedule::Saccade{3.0, {-0.04048587202171854, 0.9991801109743133}}));
    EXPECT_EQ(callers.saccades[1], (GuideSchedule::Saccade{9.60188827710815, {-0.9864060097137685, 0.16432645557110073}}));
    EXPECT_EQ(callers.saccades[2], (GuideSchedule::Saccade{15.834796241456852, {-0.9195502817370979, -0.39297236462278623}}));
    EXPECT_EQ(callers.saccades.back().start, 1795.3942560932242);

    // Zero is a seed like the others and yields a list of its own. The first blink stays at 3.0 s
    // whatever the seed, and the second already differs.
    const GuideSchedule zero(0), one(1);
    EXPECT_THAT(std::vector<double>(zero.blinkStarts.begin(), zero.blinkStarts.begin() + 3),
                ElementsAre(3.0, 8.85993242464093, 13.36451641578646));
    EXPECT_EQ(one.saccades[1], (GuideSchedule::Saccade{8.776215550595989, {0.7315773025132577, -0.6817584986250083}}));
    EXPECT_EQ(one.blinkStarts.size(), 454u);
    EXPECT_EQ(one.saccades.size(), 362u);
    EXPECT_NE(zero, one);
    // Building the schedule a second time from one seed gives equal lists, so no generator state
    // may carry over from one construction to the next.
    EXPECT_EQ(GuideSchedule(1), one);
}
// clang-format on

TEST(GuideSchedule, ListsKeepTheirRhythmWithinTheHalfHour) {
    const GuideSchedule s(42);
    // Every fifth blink is doubled 0.36 s later.
    EXPECT_EQ(s.blinkStarts[5], s.blinkStarts[4] + 0.21 + 0.15);
    for (std::size_t i = 1; i < s.blinkStarts.size(); ++i) {
        const double gap = s.blinkStarts[i] - s.blinkStarts[i - 1];
        // Subtracting two starts near 1800 loses low bits, so a doubled gap is recognised within
        // 1e-9 and not by equality. The remaining gaps lie 0.21 above a pause of 3 to 6 s, hence
        // 3.21 to 6.21.
        const bool doubled = std::abs(gap - 0.36) < 1e-9;
        EXPECT_TRUE(doubled || (gap >= 3.21 - 1e-9 && gap <= 6.21 + 1e-9)) << i << ": " << gap;
    }
    for (std::size_t i = 1; i < s.saccades.size(); ++i) {
        const double gap = s.saccades[i].start - s.saccades[i - 1].start;
        // Glances have no doubled entries, so one range covers their gaps. For the default seed
        // the first is 9.60 - 3.0 = 6.60 s.
        EXPECT_GE(gap, 3.0);
        EXPECT_LE(gap, 7.0);
        // Directions are unit vectors. The clock relies on this length when it scales a glance to
        // a fixed reach.
        EXPECT_NEAR(std::hypot(s.saccades[i].direction.dx, s.saccades[i].direction.dy), 1, 1e-12);
    }
    EXPECT_LT(s.blinkStarts.back(), 1800);
    EXPECT_LT(s.saccades.back().start, 1800);
}

TEST(GuideSchedule, LidsAndGlancesFollowTheirTimings) {
    // The first blink and first glance both start at 3.0 s, so the times below read as offsets
    // from there. At 0.05 s the lids are still open, at 0.1 half, at 0.14 closed, at 0.2 half
    // again and at 0.25 open.
    const GuideSchedule s(7);
    using B = GuideSchedule::BlinkStep;
    EXPECT_EQ(s.blinkStep(2.99), std::nullopt);
    EXPECT_EQ(s.blinkStep(3.05), std::nullopt);
    EXPECT_EQ(s.blinkStep(3.1), B::half);
    EXPECT_EQ(s.blinkStep(3.14), B::closed);
    EXPECT_EQ(s.blinkStep(3.2), B::half);
    EXPECT_EQ(s.blinkStep(3.25), std::nullopt);
    // The glance is half way out after 0.03 s, fully out at 0.3, half way back at 0.585 and home
    // by 0.71. Outside that span the offset is exactly zero, which is why the first and last
    // checks need no tolerance.
    const GuideVector d = s.saccades[0].direction;
    EXPECT_EQ(s.saccadeOffset(2.9), (GuideVector{}));
    EXPECT_NEAR(s.saccadeOffset(3.03).dx, d.dx / 2, 1e-9);
    EXPECT_NEAR(s.saccadeOffset(3.3).dy, d.dy, 1e-12);
    EXPECT_NEAR(s.saccadeOffset(3.585).dx, d.dx / 2, 1e-9);
    EXPECT_EQ(s.saccadeOffset(3.71), (GuideVector{}));
}

TEST(GuideClock, EyeOffsetComesFromGazeAndGlanceWithinItsBounds) {
    const GuideSchedule s(7);
    // A moment with no glance under way.
    GuideClock clock{2.0, &s, GuideClock::UnitPoint{1, 1}, false};
    // The gaze point (1, 1) moves the eyes by their full reach, which differs by axis: 0.9 across
    // and 0.6 down.
    EXPECT_NEAR(clock.eyeOffset().dx, 0.9, 1e-12);
    EXPECT_NEAR(clock.eyeOffset().dy, 0.6, 1e-12);
    // 0.2 s after its start a glance is fully out. Added to a gaze already at its limit, it must
    // not carry the eyes past 0.9 or 0.6.
    clock.seconds = s.saccades[0].start + 0.2;
    EXPECT_LE(clock.eyeOffset().dx, 0.9);
    EXPECT_LE(clock.eyeOffset().dy, 0.6);
    clock.gaze = std::nullopt;
    // With no gaze the offset is the glance alone: a unit direction scaled to 0.3.
    EXPECT_NEAR(std::hypot(clock.eyeOffset().dx, clock.eyeOffset().dy), 0.3, 1e-9);
    // Stillness outranks the schedule. The eyes return to the centre although a glance is under
    // way, and 3.14 s, a closed moment for a moving clock, shows no blink.
    clock.isStill = true;
    EXPECT_EQ(clock.eyeOffset(), (GuideVector{}));
    EXPECT_EQ((GuideClock{3.14, &s, std::nullopt, true}).blinkStep(), std::nullopt);
    // Time wraps at the half hour the schedule covers: 1800012.5 s is a thousand full rounds plus
    // 12.5 s. The fraction .5 is exact in binary, so equality holds.
    EXPECT_EQ(GuideClock::secondsFor(1800 * 1000 + 12.5), 12.5);
    // Two guides with one seed share one schedule.
    EXPECT_EQ(&sharedGuideSchedule(99), &sharedGuideSchedule(99));
}

// A small rig in the file's format with one change spliced in.
std::string rigJson(const std::string& masterBody = R"("z": 2, "group": "body", "pose": "rest")",
                    const std::string& scale = "2x", const std::string& canvas = "240") {
    // The arguments are pasted in as raw JSON, so a caller can pass a quoted canvas or drop a key.
    // The fixed part holds cases of its own: "extra" is a key the decoder must ignore, "sticker"
    // is shipped but has no master entry, and the flat canvas is written 48.0 and still has to
    // decode as the integer 48.
    return R"({"z_order_low_to_high": [1, 2], "extra": true,
  "layers": {"body": {)" + masterBody + R"(}, "hair": {"z": 3, "group": "hair", "pose": "rest", "replaces": "tuft"}},
  "shipping": {")" + scale + R"(": {
    "rig-120pt": {"canvas_px": )" + canvas + R"(, "layers": {
      "body": {"box": {"x": 50, "y": 52, "w": 140, "h": 152}, "pivot": {"x": 120, "y": 200}},
      "hair": {"box": {"x": 100, "y": 30.5, "w": 50, "h": 36}, "pivot": {"x": 122, "y": 60}},
      "sticker": {"box": {"x": 0, "y": 0, "w": 10, "h": 10}, "pivot": {"x": 5, "y": 5}}}},
    "eyes-44pt": {"canvas_px": 88, "layers": {}},
    "flat-24pt": {"canvas_px": 48.0, "layers": {"flat-rest": {"box": {"x": 0, "y": 0, "w": 48, "h": 48}, "pivot": {"x": 24, "y": 48}}}}}}})";
}

TEST(QuibRig, DecodesTheFormatAndMergesTheMasterList) {
    const auto rig = QuibRig::decode(rigJson());
    ASSERT_TRUE(rig) << rig.error().description;
    EXPECT_EQ(rig->zOrder, (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(rig->rig.canvasPixels, 240);
    EXPECT_EQ(rig->flat.canvasPixels, 48);
    const RigLayer* hair = rig->rig.layer("hair");
    ASSERT_TRUE(hair);
    EXPECT_EQ(*hair, (RigLayer{"hair", 3, "hair", "rest", "tuft", {100, 30.5, 50, 36}, {122, 60}}));
    // A missing "replaces" stays an empty optional, distinct from an empty name.
    EXPECT_EQ(rig->rig.layer("body")->replaces, std::nullopt);
    // Shipped without a master entry: depth 0, its own group, the rest pose.
    EXPECT_EQ(*rig->rig.layer("sticker"), (RigLayer{"sticker", 0, "sticker", "rest", std::nullopt, {0, 0, 10, 10}, {5, 5}}));
    // A master layer is only where a set ships it.
    EXPECT_EQ(rig->eyes.layer("body"), nullptr);
    // A whole number written as 2.0 counts as an integer. The table of bad files below refuses 2.5
    // in the same place.
    EXPECT_TRUE(QuibRig::decode(rigJson(R"("z": 2.0, "group": "body", "pose": "rest")")));
}

// One broken file and the error it must give. The path is dotted from the root: a wrong or
// out-of-range value is named itself, as in "layers.body.z", while a missing key names the object
// that lacks it, as in "layers.body". Trouble at the root gives an empty path.
struct BadRig {
    const char* name;
    std::string json;
    RigDecodingError::Kind kind;
    const char* path;
};

TEST(QuibRig, StrictDecodingRefusesBadFilesWithAClearError) {
    // The text searched for must match rigJson character for character. If it is not found, find
    // returns npos and replace throws std::out_of_range, so a reworded helper stops the test
    // instead of passing an unchanged file.
    const std::string noZOrder = [] {
        std::string j = rigJson();
        j.replace(j.find(R"("z_order_low_to_high": [1, 2], )"), std::string(R"("z_order_low_to_high": [1, 2], )").size(), "");
        return j;
    }();
    const std::string noPivot = [] {
        // Only the sticker pivots at (5, 5), so just that layer loses its pivot. The leading comma
        // is cut as well, to leave valid JSON with one key missing.
        std::string j = rigJson();
        const std::string pivot = R"(, "pivot": {"x": 5, "y": 5})";
        j.replace(j.find(pivot), pivot.size(), "");
        return j;
    }();
    // The two oversized depths cover both number forms. 18446744073709551615 is 2^64 - 1, which
    // would become -1 if cast to a signed 64-bit integer, and 1e300 is far beyond that type's
    // range. Both are dataCorrupted, not typeMismatch, since they are numbers of the right kind
    // with an unusable value.
    const BadRig rows[] = {
        {"notJSON", "{\"layers\": ", RigDecodingError::Kind::notJSON, ""},
        {"missingZOrder", noZOrder, RigDecodingError::Kind::keyNotFound, ""},
        {"zWithAFraction", rigJson(R"("z": 2.5, "group": "body", "pose": "rest")"), RigDecodingError::Kind::typeMismatch, "layers.body.z"},
        {"missingPose", rigJson(R"("z": 2, "group": "body")"), RigDecodingError::Kind::keyNotFound, "layers.body"},
        {"groupNotText", rigJson(R"("z": 2, "group": 7, "pose": "rest")"), RigDecodingError::Kind::typeMismatch, "layers.body.group"},
        {"canvasAsText", rigJson(R"("z": 2, "group": "body", "pose": "rest")", "2x", "\"240\""), RigDecodingError::Kind::typeMismatch, "shipping.2x.rig-120pt.canvas_px"},
        {"missingPivot", noPivot, RigDecodingError::Kind::keyNotFound, "shipping.2x.rig-120pt.layers.sticker"},
        {"onlyAnotherScale", rigJson(R"("z": 2, "group": "body", "pose": "rest")", "3x"), RigDecodingError::Kind::noScale, "shipping"},
        {"zWrapsToMinusOne", rigJson(R"("z": 18446744073709551615, "group": "body", "pose": "rest")"), RigDecodingError::Kind::dataCorrupted, "layers.body.z"},
        {"zTooLargeAsFloat", rigJson(R"("z": 1e300, "group": "body", "pose": "rest")"), RigDecodingError::Kind::dataCorrupted, "layers.body.z"},
        {"zeroCanvas", rigJson(R"("z": 2, "group": "body", "pose": "rest")", "2x", "0"), RigDecodingError::Kind::dataCorrupted, "shipping.2x.rig-120pt.canvas_px"},
        {"negativeCanvas", rigJson(R"("z": 2, "group": "body", "pose": "rest")", "2x", "-240"), RigDecodingError::Kind::dataCorrupted, "shipping.2x.rig-120pt.canvas_px"},
    };
    for (const BadRig& row : rows) {
        SCOPED_TRACE(row.name);
        const auto rig = QuibRig::decode(row.json);
        // The assertion leaves the test when a bad file decodes, because the lines below may read
        // error() only on a failed result.
        ASSERT_FALSE(rig);
        EXPECT_EQ(rig.error().kind, row.kind);
        EXPECT_EQ(rig.error().path, row.path);
        EXPECT_FALSE(rig.error().description.empty());
    }
}

TEST(QuibRig, LoadingLogsFailuresButNotAMissingScale) {
    LogCapture log;
    EXPECT_FALSE(QuibRig::load(std::string_view("not json")));
    // The view points into a temporary string, which lives until the end of the full expression
    // and so covers the whole load call.
    EXPECT_FALSE(QuibRig::load(std::string_view(rigJson(R"("z": 2.5, "group": "body", "pose": "rest")"))));
    // A file with another scale alone also fails to load, but writes nothing. That is why three
    // failures leave two lines.
    EXPECT_FALSE(QuibRig::load(std::string_view(rigJson(R"("z": 2, "group": "body", "pose": "rest")", "1x"))));
    EXPECT_THAT(log.lines, ElementsAre("guide rig did not load, QuibRig.json from data handed in",
                                       "guide rig did not load, QuibRig.json from data handed in"));
    EXPECT_TRUE(QuibRig::load(std::string_view(rigJson())));
    EXPECT_EQ(log.lines.size(), 2u);
}

// Runs its SetUp before each test, so the Qt application exists by the time images are loaded and
// painted.
class GuideResources : public ::testing::Test {
protected:
    void SetUp() override { testing::ensureApplication(); }
};

TEST_F(GuideResources, TheShippedRigLoadsOnceAndEveryLayerItNamesHasItsImage) {
    // An assertion, not an expectation: the reference below dereferences the shared rig, which is
    // valid only when loading succeeded.
    ASSERT_TRUE(QuibRig::preload());
    EXPECT_EQ(&QuibRig::shared(), &QuibRig::shared());
    const QuibRig& rig = *QuibRig::shared();
    EXPECT_EQ(rig.rig.canvasPixels, 240);
    EXPECT_EQ(rig.flat.canvasPixels, 48);
    // Names are looked up twice, once as a layer in the rig and once with the prefix "quib-rig-"
    // as an image. A new drawn layer needs an entry in both places and in this list to be covered.
    const char* drawn[] = {"body", "body-listening", "body-thinking", "body-pleased", "body-celebrating", "leg-L", "leg-R",
                           "eye-white-L", "eye-white-R", "iris-L", "iris-R", "lid-upper-L", "lid-upper-R",
                           "lid-upper-L-wide", "lid-upper-R-wide", "lid-upper-L-thinking", "lid-upper-R-thinking",
                           "lid-upper-L-half", "lid-upper-R-half", "lid-upper-L-closed", "lid-upper-R-closed",
                           "lid-lower-L", "lid-lower-R", "lid-lower-L-pleased", "lid-lower-R-pleased",
                           "lid-lower-L-celebrating", "lid-lower-R-celebrating", "lid-lower-L-half", "lid-lower-R-half",
                           "lid-lower-L-closed", "lid-lower-R-closed", "brow-L", "brow-R", "hair", "arm-L-rest",
                           "arm-R-rest", "arm-L-up", "arm-R-up", "arm-L-ear", "arm-R-ear", "arm-L-chin", "arm-R-chin"};
    for (const char* name : drawn) {
        SCOPED_TRACE(name);
        const RigLayer* layer = rig.rig.layer(name);
        ASSERT_TRUE(layer);
        const auto image = GuidePainter::image(std::string("quib-rig-") + name);
        ASSERT_TRUE(image);
        // One image pixel per canvas pixel of the layer's box.
        EXPECT_EQ(image->width(), std::lround(layer->box.width));
        // lround takes halves away from zero, so a box 30.5 high calls for an image of 31 pixels.
        EXPECT_EQ(image->height(), std::lround(layer->box.height));
    }
    // Each iris shares its eye white's box, so the mask lies where the eye white is drawn.
    EXPECT_EQ(rig.rig.layer("iris-L")->box, rig.rig.layer("eye-white-L")->box);
    const auto flat = GuidePainter::image("quib-flat-rest");
    ASSERT_TRUE(flat);
    EXPECT_EQ(flat->size(), QSize(48, 48));
    EXPECT_TRUE(rig.flat.layer("flat-rest"));
}

TEST_F(GuideResources, AMissingLayerIsLoggedOncePerName) {
    // The missing name is remembered beyond a single paintLayer call. Another test asking for
    // "quib-rig-tail" earlier in the same process could therefore leave nothing to capture here,
    // so keep the name to this test.
    LogCapture log;
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    GuidePainter::paintLayer(painter, nullptr, "quib-rig-tail", 1, 0, 0, 0);
    GuidePainter::paintLayer(painter, nullptr, "quib-rig-tail", 1, 0, 0, 0);
    EXPECT_THAT(log.lines, ElementsAre("guide layer missing for quib-rig-tail, bundle :/guide"));
}

TEST_F(GuideResources, WithoutARigTheFlatSquareStaysEmpty) {
    ASSERT_TRUE(QuibRig::shared());
    // The run with the rig is the control: it shows that the pixel count does notice a drawn
    // figure, so the zero in the second run means something.
    for (const bool withRig : {true, false}) {
        SCOPED_TRACE(withRig);
        QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        GuidePainter::paintFlat(painter, withRig ? &*QuibRig::shared() : nullptr, 24);
        // Painting has to be finished before the image's pixels are read.
        painter.end();
        // Pixels count when their alpha is above 128 of 255. A drawn figure must cover more than a
        // quarter of the square, 24 * 24 / 4 = 144 pixels.
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) opaque += qAlpha(image.pixel(x, y)) > 128;
        if (withRig)
            EXPECT_GT(opaque, 24 * 24 / 4);
        else
            EXPECT_EQ(opaque, 0);
    }
}

TEST(GuidePlacements, RowsHashByEveryField) {
    // The set drops rows that compare equal, so matching sizes prove that no two rows of the table
    // are the same.
    std::unordered_set<GuidePlacement> rows(GuidePlacements::all().begin(), GuidePlacements::all().end());
    EXPECT_EQ(rows.size(), GuidePlacements::all().size());
    GuidePlacement history = *GuidePlacements::placement("History");
    EXPECT_TRUE(rows.contains(history));
    // The row was copied out of the table, so this edit leaves the table alone. One changed field,
    // from no narrow size to 24, is enough to make it a different key.
    history.narrowSize = 24;
    EXPECT_FALSE(rows.contains(history));
}

TEST(GuidePlacements, TextsCompareByCanonicalEquivalence) {
    // "Caf\u00E9" written with a combining accent is the same text.
    GuidePlacement composed{"Caf\u00E9",           "the slot",         44,   std::nullopt,
                            GuideExpression::rest, "r\u00E9sum\u00E9", false};
    // The accented letter is one code point here, and below a plain e followed by U+0301. The
    // bytes differ, so comparing the raw strings would call the two rows different.
    GuidePlacement decomposed = composed;
    decomposed.screen = "Cafe\u0301";
    decomposed.offShows = "re\u0301sume\u0301";
    EXPECT_EQ(composed, decomposed);
    // Equal rows must hash alike, or an unordered_set would look for one of them in the wrong
    // bucket. The hash therefore has to treat the two spellings as the comparison does.
    EXPECT_EQ(std::hash<GuidePlacement>{}(composed), std::hash<GuidePlacement>{}(decomposed));
    decomposed.slot = "the other slot";
    EXPECT_NE(composed, decomposed);
}

TEST(GuidePlacements, TheTableIsLookedUpByExactName) {
    // The exact counts make a row added or removed without updating this test show up.
    EXPECT_EQ(GuidePlacements::all().size(), 16u);
    const auto history = GuidePlacements::placement("History");
    ASSERT_TRUE(history);
    EXPECT_EQ(history->size, 44);
    EXPECT_EQ(history->expression, GuideExpression::rest);
    EXPECT_EQ(history->narrowSize, std::nullopt);
    EXPECT_FALSE(history->collapsesWhenOff);
    // Lookup respects case. A screen deliberately without a guide is not found either, but is
    // listed among the absent ones.
    EXPECT_FALSE(GuidePlacements::placement("history"));
    EXPECT_FALSE(GuidePlacements::placement("The keyboard"));
    EXPECT_TRUE(GuidePlacements::absent().contains("The keyboard"));
    EXPECT_EQ(GuidePlacements::absent().size(), 11u);
    std::vector<std::string> collapsing, narrow;
    for (const auto& row : GuidePlacements::all()) {
        if (row.collapsesWhenOff) collapsing.push_back(row.screen);
        if (row.narrowSize) narrow.push_back(row.screen);
        // A screen may be in the table or in the absent set, not in both.
        EXPECT_FALSE(GuidePlacements::absent().contains(row.screen)) << row.screen;
    }
    // ElementsAre checks order too, so reordering these rows in the table fails here.
    EXPECT_THAT(collapsing, ElementsAre("Home hero (Mac)", "The invitation card", "Settings"));
    EXPECT_THAT(narrow, ElementsAre("Home hero (Mac)"));
    EXPECT_EQ(*GuidePlacements::placement("Home hero (Mac)")->narrowSize, 44);
}

TEST(GuideMetrics, SizesChooseTheDrawing) {
    // Both limits belong to the larger form: 44 already gets the rig and 96 already gets the
    // plinth, while 43.9 and 95.9 do not.
    EXPECT_EQ(GuideMetrics::drawingFor(43.9), GuideDrawing::flat);
    EXPECT_EQ(GuideMetrics::drawingFor(44), GuideDrawing::rig);
    EXPECT_FALSE(GuideMetrics::hasPlinth(95.9));
    EXPECT_TRUE(GuideMetrics::hasPlinth(96));
    EXPECT_EQ(GuideMetrics::heroSizeFor(true), 120);
    EXPECT_EQ(GuideMetrics::inlineSizeFor(false), 44);
    EXPECT_EQ(fromRawValue<GuideExpression>("celebrating"), GuideExpression::celebrating);
    // An unknown raw name gives an empty optional, with no fallback expression.
    EXPECT_EQ(fromRawValue<GuideExpression>("happy"), std::nullopt);
}

// A rig set with every drawn layer at a box of its own and "body" pivoting at (120, 200).
RigSet poseSet() {
    // The body's pivot divided by the canvas is the anchor of the figure: 120 / 240 = 0.5 across
    // and 200 / 240 = 0.833 down. In a 96-point square that is the point (48, 80) which the shadow
    // test measures around.
    RigSet set;
    set.canvasPixels = 240;
    set.layers["body"] = RigLayer{"body", 3, "body", "rest", std::nullopt, {50, 52, 140, 152}, {120, 200}};
    return set;
}

// The plinth's shadow under a 96-point guide is a blurred solid ellipse,
// 29.6 by 5.9 points at the anchor (48, 80): full strength well inside,
// about half at its edge, (nearly) gone two blur radii beyond it. With Reduce
// Transparency there is no glow, so the row above the shadow stays clear.
TEST(GuidePainter, ThePlinthShadowIsTheEllipseBlurred) {
    // This is a plain test without a fixture, so it sets up the application itself.
    testing::ensureApplication();
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        QImage image(96, 96, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            // The inner block destroys the painter, and so ends the painting, before pixels are
            // read.
            QPainter painter(&image);
            ViewEnvironment environment;
            environment.reduceTransparency = true;
            environment.colorScheme = scheme;
            GuidePainter::paintPlinth(painter, poseSet(), 96, environment);
        }
        // The shadow is stronger in the dark scheme. The limits below are mostly fractions of this
        // value, so the same checks serve both schemes.
        const double alpha = scheme == ColorScheme::dark ? 0.45 : 0.25;
        auto at = [&image](int x, int y) { return image.pixelColor(x, y).alphaF(); };
        EXPECT_NEAR(at(48, 80), alpha, 0.02);
        // 0.6 of the half width out: a radial fade would be near half here.
        EXPECT_GT(at(57, 80), alpha * 0.8);
        // The mirror of x = 57 about the centre at 48. Each lies 9 pixels out, and 9 / 14.8 is
        // about 0.6 of the half width.
        EXPECT_GT(at(39, 80), alpha * 0.8);
        EXPECT_NEAR(at(62, 80), alpha / 2, alpha * 0.2); // the edge, at 62.8
        EXPECT_LT(at(66, 80), 0.01);
        // Five pixels below the anchor is already outside the ellipse, whose half height is about
        // 3, so little of the blur may be left.
        EXPECT_LT(at(48, 85), 0.03);
    }
}

// The reference points into the pose passed in, so that pose must outlive it. The tests keep their
// poses in named variables for this reason.
const GuideRigPose::Layer& layer(const GuideRigPose& pose, const char* name) {
    const auto* l = pose.find(name);
    EXPECT_TRUE(l) << name;
    return *l;
}

TEST(GuideRigPose, ExpressionsChooseLayersTurnsAndShifts) {
    const GuideSchedule s(7);
    // No gaze and a still clock remove breathing, sway, blinks and glances, so what the poses show
    // comes from the expression and the sound side.
    const GuideClock still{0, &s, std::nullopt, true};
    const RigSet set = poseSet();

    // With sound on the leading side the left arm goes to the ear and the right one stays at rest.
    const auto listening = GuideRigPose::make(set, still, GuideExpression::listening, GuideSoundSide::leading, false);
    EXPECT_EQ(layer(listening, "arm-L-ear").opacity, 1);
    EXPECT_EQ(layer(listening, "arm-R-rest").opacity, 1);
    // A layer that is not shown stays in the pose at opacity 0 and keeps its turn, here 12
    // degrees, so a blend can fade it in where it belongs.
    EXPECT_EQ(layer(listening, "arm-R-ear").opacity, 0);
    EXPECT_EQ(layer(listening, "arm-R-ear").rotation, 12);
    // The tilt is not mirrored between sides: -11 for leading here, 5 for trailing in the next
    // test.
    EXPECT_EQ(listening.tilt, -11);
    EXPECT_NEAR(layer(listening, "iris-L").offset.dx, -2.475, 1e-12);
    EXPECT_NEAR(layer(listening, "iris-L").offset.dy, 0.225, 1e-12);
    EXPECT_EQ(layer(listening, "lid-upper-L-wide").opacity, 1);
    EXPECT_EQ(layer(listening, "brow-R").offset.dy, -1.425);
    EXPECT_EQ(layer(listening, "body-listening").opacity, 1);
    // The listening body takes the place of the plain one. Their opacities swap, so the two are
    // not drawn over each other.
    EXPECT_EQ(layer(listening, "body").opacity, 0);
    EXPECT_EQ(listening.anchor, (PointF{0.5, 200.0 / 240}));

    const auto pleased = GuideRigPose::make(set, still, GuideExpression::pleased, GuideSoundSide::trailing, false);
    // The two arms turn by different amounts, -9 and 15, so one cannot be derived by flipping the
    // sign of the other.
    EXPECT_EQ(layer(pleased, "arm-L-rest").rotation, -9);
    EXPECT_EQ(layer(pleased, "arm-R-rest").rotation, 15);
    EXPECT_EQ(layer(pleased, "lid-lower-R-pleased").opacity, 1);
    EXPECT_EQ(layer(pleased, "brow-L").rotation, -4);

    const auto thinking = GuideRigPose::make(set, still, GuideExpression::thinking, GuideSoundSide::trailing, false);
    EXPECT_EQ(layer(thinking, "arm-L-chin").opacity, 1);
    EXPECT_EQ(thinking.tilt, -7);
    EXPECT_EQ(layer(thinking, "brow-R").offset.dy, -1.275);
    // Negative y is up: in thought the irises and the right brow both rise.
    EXPECT_NEAR(layer(thinking, "iris-R").offset.dy, -2.475, 1e-12);

    // A blink overrides the celebrating lids, upper and lower.
    const GuideClock blinking{s.blinkStarts[0] + 0.14, &s, std::nullopt, false};
    // 0.14 s into the first blink the lids are closed. The blink takes over the lids alone, and
    // the arms stay raised in celebration.
    const auto celebrating = GuideRigPose::make(set, blinking, GuideExpression::celebrating, GuideSoundSide::trailing, false);
    EXPECT_EQ(layer(celebrating, "lid-upper-L-closed").opacity, 1);
    EXPECT_EQ(layer(celebrating, "lid-lower-R-closed").opacity, 1);
    EXPECT_EQ(layer(celebrating, "lid-lower-L-celebrating").opacity, 0);
    EXPECT_EQ(layer(celebrating, "lid-upper-L-wide").opacity, 0);
    EXPECT_EQ(layer(celebrating, "arm-R-up").opacity, 1);
}

TEST(GuideRigPose, ReduceMotionAndStillnessLeaveOutTheirMotions) {
    const GuideSchedule s(7);
    const RigSet set = poseSet();
    // 1.6 s lies before the first blink and glance at 3.0 s, so the eye offset below comes from
    // the gaze alone.
    const GuideClock moving{1.6, &s, GuideClock::UnitPoint{1, 0.5}, false};
    const auto live = GuideRigPose::make(set, moving, GuideExpression::rest, GuideSoundSide::trailing, false);
    EXPECT_GT(live.scaleY, 1.0);                           // breathing
    EXPECT_NE(layer(live, "arm-L-rest").rotation, 0);      // swaying
    EXPECT_NEAR(layer(live, "iris-L").offset.dx, 0.9, 1e-12); // looking aside
    // Reduced motion drops breathing, sway and tilt but still lets the eyes point to the sound.
    // Their shift is 2.475 and not 2.475 + 0.9 = 3.375: the clock's gaze is not added on top.
    const auto reduced = GuideRigPose::make(set, moving, GuideExpression::listening, GuideSoundSide::trailing, true);
    EXPECT_EQ(reduced.scaleY, 1);
    EXPECT_EQ(reduced.tilt, 0);
    EXPECT_EQ(layer(reduced, "arm-L-rest").rotation, 0);
    EXPECT_NEAR(layer(reduced, "iris-L").offset.dx, 2.475, 1e-12);
    const GuideClock still{1.6, &s, GuideClock::UnitPoint{1, 0.5}, true};
    // A still clock removes the breathing but, unlike reduced motion, keeps the tilt, which
    // belongs to the pose and not to its movement.
    const auto stood = GuideRigPose::make(set, still, GuideExpression::listening, GuideSoundSide::trailing, false);
    EXPECT_EQ(stood.scaleX, 1);
    EXPECT_EQ(stood.tilt, 5);
    EXPECT_NEAR(layer(stood, "iris-L").offset.dx, 2.475, 1e-12);
    // Without a body the transform turns about the top-leading corner; a squash widens.
    RigSet bare;
    // The last argument of make is the squash. Half of the height lost is gained in width: 0.94
    // loses 0.06, so the width becomes 1 + 0.03 = 1.03.
    bare.canvasPixels = 240;
    const auto squashed = GuideRigPose::make(bare, still, GuideExpression::rest, GuideSoundSide::trailing, false, 0.94);
    EXPECT_EQ(squashed.anchor, (PointF{0, 0}));
    EXPECT_EQ(squashed.scaleX, 1.03);
    EXPECT_EQ(squashed.scaleY, 0.94);
    // Half way through a change the layers are half way across.
    const auto rest = GuideRigPose::make(set, still, GuideExpression::rest, GuideSoundSide::trailing, false);
    // Listening hides the plain body, so its opacity goes from 1 to 0 and passes 0.5 half way. The
    // tilt goes from 0 to 5 and passes 2.5.
    const auto half = GuideRigPose::blend(rest, stood, 0.5);
    EXPECT_EQ(layer(half, "body").opacity, 0.5);
    EXPECT_EQ(half.tilt, 2.5);
}

TEST(GuideBodyMotion, HopsJumpsAndCutShortRuns) {
    GuideBodyMotion hop;
    // begin takes the expression, the start time, the size and the reduce-motion flag. bounce,
    // squash and isMoving are then asked with times on that same clock, not with time elapsed
    // since the start.
    hop.begin(GuideExpression::pleased, 0, 120, false);
    EXPECT_EQ(hop.bounce(0), 0);
    EXPECT_NEAR(hop.bounce(0.29), 3.75, 0.4);
    EXPECT_NEAR(hop.bounce(3), 0, 1e-3);
    // The motion must report its end, or the view would keep following the display's frames for a
    // figure that no longer moves.
    EXPECT_FALSE(hop.isMoving(3));

    GuideBodyMotion jump;
    jump.begin(GuideExpression::celebrating, 0, 120, false);
    EXPECT_NEAR(jump.squash(0.09), 0.94, 1e-9);
    EXPECT_NEAR(jump.squash(2), 1, 1e-3);
    double highest = 0;
    // Up is negative, so the peak is the smallest value found. Samples 0.01 s apart can miss the
    // exact peak, and the limit of -8 leaves room for that below 120 / 12 = 10.
    for (double t = 0.09; t < 0.54; t += 0.01) highest = std::min(highest, jump.bounce(t));
    EXPECT_LT(highest, -8); // up towards a twelfth of the canvas
    // Rest halfway through the jump: the jump's landing and rest's easing both start now.
    jump.begin(GuideExpression::rest, 0.3, 120, false);
    // Beginning again on the same object must not snap the figure to the ground. It is still
    // moving 0.05 s later and has landed, with its squash undone, 0.2 s after the change.
    EXPECT_TRUE(jump.isMoving(0.35));
    EXPECT_NEAR(jump.bounce(0.3 + 0.2), 0, 1e-9);
    EXPECT_NEAR(jump.squash(0.3 + 0.2), 1, 1e-9);

    GuideBodyMotion calm;
    // With reduced motion a celebration neither lifts nor squashes the figure, even at moments
    // when the full jump does both.
    calm.begin(GuideExpression::celebrating, 0, 120, true);
    EXPECT_EQ(calm.bounce(0.2), 0);
    EXPECT_EQ(calm.squash(0.05), 1);
}

// Draws views into images without showing them, with the Qt application set up before each test.
class GuideRender : public ::testing::Test {
protected:
    void SetUp() override { testing::ensureApplication(); }

    // The view is sized by its own hint, as no layout does it here. Passing DrawChildren alone
    // leaves out the window background, so the image stays transparent where the guide draws
    // nothing and the pixel counts measure the guide itself.
    static QImage render(GuideView& view) {
        view.resize(view.sizeHint());
        QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        // Setting this variable keeps the frames for viewing. The counter is static, so numbers
        // run on across the tests of one process. QImage::save does not create the folder, and a
        // failed save does not fail the test.
        if (const char* dir = std::getenv("QUILLOTTE_RENDER_DIR")) {
            static int count = 0;
            image.save(QString::fromUtf8(dir) + QStringLiteral("/guide-%1.png").arg(++count));
        }
        return image;
    }
    // The threshold leaves soft parts out. The plinth shadow's alpha of 0.25 or 0.45 is about 64
    // or 115 of 255, so it does not count as figure.
    static int opaquePixels(const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += qAlpha(image.pixel(x, y)) > 128;
        return n;
    }
};

TEST_F(GuideRender, EveryExpressionDrawsItsOwnFrame) {
    std::vector<QImage> frames;
    for (const GuideExpression e : allCases<GuideExpression>()) {
        SCOPED_TRACE(std::string(caseName(e)));
        // A view that was never shown draws with a still clock at 0 s, so two frames can differ
        // only through the expression and not through the moment they were taken.
        GuideView view(120, e);
        const QImage frame = render(view);
        EXPECT_EQ(frame.size(), QSize(120, 120));
        // A figure of a good size, standing on its plinth inside the square.
        EXPECT_GT(opaquePixels(frame), 120 * 120 / 4);
        // Comparing with the frames gathered so far covers each pair of expressions once.
        for (const QImage& other : frames) EXPECT_NE(frame, other);
        frames.push_back(frame);
    }
}

TEST_F(GuideRender, SmallGuidesAreFlatAndASwitchedOffGuideDrawsNothing) {
    // The size alone picks the drawing: even a celebrating guide is flat at 24 points.
    GuideView mark(24, GuideExpression::celebrating);
    EXPECT_EQ(mark.drawing(), GuideDrawing::flat);
    EXPECT_GT(opaquePixels(render(mark)), 24 * 24 / 4);
    GuideView small(43.9, GuideExpression::rest);
    EXPECT_EQ(small.drawing(), GuideDrawing::flat);

    ViewEnvironment off;
    off.guideIsShown = false;
    // The last argument decides what a switched-off guide leaves behind. With false it keeps its
    // 44 by 44 place and paints nothing, and with true its size hint shrinks to nothing, so a
    // layout can close the gap.
    GuideView keeps(44, GuideExpression::rest, GuideSoundSide::trailing, std::nullopt, GuideView::defaultSeed, false);
    keeps.setEnvironment(off);
    EXPECT_EQ(keeps.sizeHint(), QSize(44, 44));
    EXPECT_EQ(opaquePixels(render(keeps)), 0);
    GuideView collapses(44, GuideExpression::rest, GuideSoundSide::trailing, std::nullopt, GuideView::defaultSeed, true);
    collapses.setEnvironment(off);
    EXPECT_EQ(collapses.sizeHint(), QSize(0, 0));
}

TEST_F(GuideRender, OffScreenOrInAnInactiveWindowTheGuideStandsStill) {
    GuideView view(96, GuideExpression::rest);
    // The fixed time lies inside the first blink, so the test can tell a clock that is being read
    // from one that is ignored.
    view.setWallClockForTesting([] { return 3.14; });
    // Never shown: drawn still with the distant-past clock.
    EXPECT_FALSE(view.isAnimating());
    EXPECT_TRUE(view.currentClock().isStill);
    EXPECT_EQ(view.currentClock().seconds, 0);
    // The guide animates when its scene is active and it is shown. The end of the test takes away
    // the active scene alone, and that is enough to stop it.
    view.setSceneActiveForTesting(true);
    view.show();
    EXPECT_TRUE(view.isAnimating());
    EXPECT_EQ(view.currentClock().seconds, 3.14);
    // The default seed's first blink starts at 3.0 s: at 3.14 the lids are closed.
    EXPECT_EQ(view.currentClock().blinkStep(), GuideSchedule::BlinkStep::closed);
    view.setSceneActiveForTesting(false);
    EXPECT_FALSE(view.isAnimating());
    view.hide();
}

// The clock alone is drawn at its own frame rate, never faster; a change of
// expression follows the display's frames until it settles.
TEST_F(GuideRender, TheClockRedrawsAtItsFrameRateAndAChangeOfPoseAtTheDisplays) {
    GuideView view(96, GuideExpression::rest);
    view.setSceneActiveForTesting(true);
    // The interval has three kinds of answer: empty for no redraw planned, 0.0 for following the
    // display's frames, and a positive number of seconds for waiting on the clock.
    EXPECT_EQ(view.redrawInterval(), std::nullopt) << "not shown yet";
    view.show();
    // Waiting runs the event loop, which the view needs in order to settle after being shown.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.isSettled() && view.redrawInterval() != 0.0; }));
    // An empty optional also compares unequal to 0.0, so the wait above can succeed without an
    // interval. This has to be ruled out before the value is read.
    ASSERT_TRUE(view.redrawInterval());
    EXPECT_GE(*view.redrawInterval(), GuideMotion::frameInterval);
    EXPECT_LT(*view.redrawInterval(), 2 * GuideMotion::frameInterval);

    view.setExpression(GuideExpression::pleased);
    // Checked before the event loop runs again: the change itself must switch to the display's
    // rate, not some later frame.
    EXPECT_EQ(view.redrawInterval(), 0.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.isSettled() && view.redrawInterval() != 0.0; }));
    ASSERT_TRUE(view.redrawInterval());
    EXPECT_GE(*view.redrawInterval(), GuideMotion::frameInterval) << "back to the clock's rate";

    view.setSceneActiveForTesting(false);
    EXPECT_EQ(view.redrawInterval(), std::nullopt) << "a still guide is not drawn again";
    view.hide();
}

// A change of expression in the middle of a fade starts from the figure on
// screen, and ends in the new expression's own pose.
TEST_F(GuideRender, AChangeDuringAFadeStartsFromThePoseOnScreen) {
    ViewEnvironment calm;
    calm.reduceMotion = true;
    // Declared before the view because the view's clock reads it by reference, so it is destroyed
    // after the view. Time moves only where the test adds to it.
    double t = 10;
    GuideView view(96, GuideExpression::rest);
    view.setEnvironment(calm);
    view.setMotionClockForTesting([&t] { return t; });
    const QImage rest = render(view);
    view.setExpression(GuideExpression::pleased);
    // With reduced motion a change of expression is a fade, and 0.1 s later it is still under way.
    t += 0.1;
    const QImage halfway = render(view);
    EXPECT_NE(halfway, rest);
    // No time passes between the two renders, so the new fade is at its very start. It must begin
    // from the blended pose on screen; starting from the pure pleased pose would change the
    // picture.
    view.setExpression(GuideExpression::celebrating);
    EXPECT_EQ(render(view), halfway) << "the figure does not jump";
    t += 0.1;
    EXPECT_NE(render(view), halfway) << "and moves on towards the new pose";
    t += 1;
    // A view built with the expression has no fade behind it. Matching it pixel for pixel shows
    // that nothing of the earlier poses is left once the fade is over.
    GuideView celebrating(96, GuideExpression::celebrating);
    celebrating.setEnvironment(calm);
    EXPECT_EQ(render(view), render(celebrating));
}

// The guide is drawn only: a click on it reaches what stands beneath.
TEST_F(GuideRender, AClickOnTheGuideReachesWhatStandsBeneath) {
    QWidget place;
    place.resize(120, 120);
    auto* button = new QPushButton(QStringLiteral("Beneath"), &place);
    button->setGeometry(0, 0, 120, 120);
    // Created without a parent and handed to the place by setParent, which then owns and deletes
    // it. Raising it puts it above the button.
    auto* guide = new GuideView(96, GuideExpression::rest);
    guide->setParent(&place);
    guide->setGeometry(12, 12, 96, 96);
    guide->raise();
    // The point (60, 60) lies inside both the button and the guide, which spans 12 to 108. childAt
    // passes over widgets that are transparent to mouse events, so it names the button even though
    // the guide is on top.
    EXPECT_EQ(place.childAt(60, 60), button);
}

} // namespace
} // namespace quillotte
