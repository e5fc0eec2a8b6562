/*
 * Checks the design layer's type scale, fonts, colours, placeholder text and spring motion against
 * fixed expected numbers. The type tests build a ViewEnvironment, change one setting and read back
 * the TextStyle that results, with no Qt application needed. The font and colour lookups do need
 * one, so those tests call testing::ensureApplication() first, and the font tests also load the
 * faces before they measure anything. ASSERT guards the steps that later lines depend on, while
 * EXPECT lets a test go on and report further mismatches.
 */
#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Design/EditorialType.h"
#include "DictationUI/Kit/Fonts.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/Placeholders.h"
#include "DictationUI/Motion/PillMotion.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include <QFontInfo>
#include <QFontMetricsF>

#include <gtest/gtest.h>

namespace quillotte {
namespace {

// Sets the reading scale alone, so a size that moves in the table test can only have moved because
// of it.
ViewEnvironment reading(double scale) {
    ViewEnvironment e;
    e.readingScale = scale;
    return e;
}

// One reading scale with the sizes expected from it. A style follows the scale by a share: label
// has share one half, so 1.3 gives 11 * (1 + 0.3 * 0.5) = 12.65 and 0.5 gives 11 * 0.75 = 8.25.
struct ScaleRow {
    const char* name;
    double readingScale;
    // Share one half with a floor at 20: scale 1.3 gives 20 * 1.15 = 23, but 0.5 would give 15 and
    // stays at 20.
    double sectionTitle;
    double label;
    // Follows the scale in full down to a floor of 11: 14 * 1.3 = 18.2, while 14 * 0.5 = 7 is
    // raised to 11.
    double readingText;
    // Half of the final text size, taken after the floor: the smallest row expects 11 / 2 = 5.5,
    // not 7 * 0.5 = 3.5.
    double readingSpacing;
    double footer;
};

// clang-format off
const ScaleRow kScaleRows[] = {
    {"defaultScale", 1.0, 20, 11,    14,   7,   12},
    {"larger",       1.3, 23, 12.65, 18.2, 9.1, 15.6},
    {"smaller",      0.5, 20, 8.25,  11,   5.5, 11},
};
// clang-format on

TEST(EditorialType, SizesFollowTheReadingScaleByTheirShare) {
    for (const ScaleRow& row : kScaleRows) {
        SCOPED_TRACE(row.name);
        const ViewEnvironment e = reading(row.readingScale);
        // The scaled sizes come from floating-point products, hence the tolerance; the unscaled
        // ones below are compared exactly.
        EXPECT_NEAR(EditorialStyles::sectionTitle(e).size, row.sectionTitle, 1e-9);
        EXPECT_NEAR(EditorialStyles::label(e).size, row.label, 1e-9);
        EXPECT_NEAR(EditorialStyles::readingText(e).size, row.readingText, 1e-9);
        EXPECT_NEAR(EditorialStyles::readingText(e).lineSpacing, row.readingSpacing, 1e-9);
        EXPECT_NEAR(EditorialStyles::footerText(e).size, row.footer, 1e-9);
        // Share-0 serif styles never move with the reading scale.
        EXPECT_EQ(EditorialStyles::figure(e).size, 44);
        EXPECT_EQ(EditorialStyles::pageTitle(e).size, 32);
        EXPECT_EQ(EditorialStyles::rowTitle(e).size, 17);
        EXPECT_EQ(EditorialStyles::quote(e).size, 22);
    }
}

// The desktop scale is separate from the reading scale. At 1.5 figure grows from 44 to 66 and
// label from 11 to 16.5, while readingText, which follows the reading scale, stays at 14.
TEST(EditorialType, DesktopTextSizeScalesOnlyTheScaledStylesAndSerifHasNoLineSpacing) {
    ViewEnvironment e;
    e.dynamicTypeScale = 1.5;
    EXPECT_EQ(EditorialStyles::figure(e).size, 66);
    EXPECT_NEAR(EditorialStyles::label(e).size, 16.5, 1e-9);
    EXPECT_EQ(EditorialStyles::footnote(e).size, 12);
    EXPECT_EQ(EditorialStyles::caption(e).size, 13);
    EXPECT_EQ(EditorialStyles::quietLine(e).size, 11);
    EXPECT_EQ(EditorialStyles::lede(e).size, 28);
    EXPECT_EQ(EditorialStyles::readingText(e).size, 14);
    const TextStyle quote = EditorialStyles::quote(e);
    EXPECT_TRUE(quote.italic);
    EXPECT_EQ(quote.weight, 400);
    EXPECT_EQ(quote.lineSpacing, 0);
    EXPECT_TRUE(quote.tabularDigits);
    const TextStyle label = EditorialStyles::label(e);
    EXPECT_TRUE(label.smallCaps);
    EXPECT_EQ(label.tracking, 1.1);
    // Two lines unless the caller asks for another limit.
    EXPECT_EQ(label.lineLimit, 2);
    EXPECT_EQ(EditorialStyles::label(e, std::nullopt, 1).lineLimit, 1);
    EXPECT_EQ(label.minimumScale, 0.8);
}

TEST(EditorialType, IncreasedContrastMakesQuietInkOpaqueButKeepsATint) {
    ViewEnvironment e;
    EXPECT_EQ(EditorialStyles::footnote(e).inkOpacity, 0.75);
    EXPECT_EQ(EditorialStyles::label(e).inkOpacity, 0.75);
    e.increaseContrast = true;
    EXPECT_EQ(EditorialStyles::footnote(e).inkOpacity, 1.0);
    EXPECT_EQ(EditorialStyles::footerText(e).inkOpacity, 1.0);
    // The environment still has increased contrast on here, so this shows that the setting does
    // not replace a caller's tint with plain ink.
    const TextStyle tinted = EditorialStyles::label(e, Rgba{1, 0, 0, 1});
    EXPECT_EQ(tinted.ink, TextStyle::Ink::tint);
    EXPECT_EQ(tinted.tint, (Rgba{1, 0, 0, 1}));
}

class EditorialFonts : public ::testing::Test {
protected:
    // Runs before each test of the fixture, because Qt's font classes need a GUI application
    // object to exist.
    void SetUp() override { testing::ensureApplication(); }
};

// Medium titles and semibold labels draw in their own cuts, not in the
// regular or bold one next to them (fonts-noto-extra).
TEST_F(EditorialFonts, EveryWeightOfTheTypeScaleHasItsOwnCut) {
    // Stops the test if loading fails, since the checks below would then measure whatever
    // substitute Qt picks.
    ASSERT_TRUE(Fonts::load());
    // clang-format off
    const struct { QFont::Weight weight; const char* style; } rows[] = {
        {QFont::Normal,   "Regular"},
        {QFont::Medium,   "Medium"},
        {QFont::DemiBold, "SemiBold"},
        {QFont::Bold,     "Bold"},
    };
    // clang-format on
    for (const auto& row : rows) {
        SCOPED_TRACE(row.style);
        for (const QFont& font : {Fonts::serifFont(20, row.weight), Fonts::systemFont(13, row.weight)}) {
            // QFontInfo describes the face Qt really matched, not the one requested, so a missing
            // cut shows up as a different weight. The prefix "Noto S" covers both Noto Serif and
            // Noto Sans.
            const QFontInfo info(font);
            EXPECT_EQ(info.weight(), row.weight)
                << info.family().toStdString() << " " << info.styleName().toStdString();
            EXPECT_TRUE(info.family().startsWith("Noto S")) << info.family().toStdString();
        }
    }
    // The upright text of a semibold label differs from the bold one.
    const QFontMetricsF semibold(Fonts::systemFont(13, QFont::DemiBold));
    // Same text, size and family, so only the cut can change the width. If semibold were drawn
    // with the bold face, the widths would be equal and the strict comparison would fail.
    const QFontMetricsF bold(Fonts::systemFont(13, QFont::Bold));
    EXPECT_LT(semibold.horizontalAdvance("That is a password field."),
              bold.horizontalAdvance("That is a password field."));
}

TEST_F(EditorialFonts, SerifAndSystemFacesLoadByFileWithTabularDigits) {
    ASSERT_TRUE(Fonts::load());
    ASSERT_TRUE(Fonts::hasSerif()) << "Noto Serif (fonts-noto-core)";
    EXPECT_EQ(Fonts::serifFamily(), "Noto Serif");
    EXPECT_EQ(Fonts::systemFamily(), "Noto Sans");
    for (const TextStyle& style : {EditorialStyles::figure({}), EditorialStyles::statNumber({}), EditorialStyles::quote({})}) {
        const QFontMetricsF metrics(Painting::font(style));
        EXPECT_EQ(QFontInfo(Painting::font(style)).family(), "Noto Serif");
        // The digit 1 is the reference because it is usually the narrowest in proportional
        // figures, so a font without tabular digits is caught quickly.
        const double one = metrics.horizontalAdvance(QLatin1Char('1'));
        for (char digit = '0'; digit <= '9'; ++digit)
            EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QLatin1Char(digit)), one) << digit;
        // So every number of the same length is as wide as every other.
        EXPECT_DOUBLE_EQ(metrics.horizontalAdvance("1,111"), metrics.horizontalAdvance("8,808"));
    }
}

TEST(EditorialColors, TheResourceFileNamesEveryTokenInLightAndDark) {
    testing::ensureApplication();
    for (const ColorToken token : EditorialColors::allTokens()) {
        SCOPED_TRACE(std::string(EditorialColors::assetName(token)));
        // A token fails if it comes back as flat mid grey in both appearances, so no real token
        // may be given exactly that value.
        EXPECT_NE(EditorialColors::color(token), DynamicColor::fixed({0.5, 0.5, 0.5, 1}));
    }
    // The brand fill reads differently in the two appearances; text on it stays readable.
    const DynamicColor fill = EditorialColors::color(ColorToken::brandFill);
    EXPECT_NE(fill.light, fill.dark);
    EXPECT_EQ(EditorialColors::color(ColorToken::onBrand).light, (Rgba{1, 1, 1, 1}));
}

TEST(EditorialColors, AColoursFileThatIsWrongIsRefusedWithAReason) {
    // Each input gets one step further than the last: broken syntax, no "colors" object, a missing
    // appearance, then a malformed value. The messages are compared in full, so rewording one
    // means changing it here too.
    EXPECT_EQ(EditorialColors::parse("{").error(), "the colours file is not JSON");
    EXPECT_EQ(EditorialColors::parse("{}").error(), "the colours file has no \"colors\" object");
    EXPECT_EQ(EditorialColors::parse(R"({"colors": {"BrandFill": {"light": "#FFFFFF"}}})").error(),
              "colour \"BrandFill\" has no \"dark\" value");
    EXPECT_EQ(EditorialColors::parse(R"({"colors": {"BrandFill": {"light": "white", "dark": "#000000"}}})").error(),
              "colour \"BrandFill\" has a \"light\" value that is no #RRGGBB");
    // Eight hex digits are accepted as well, with alpha last: 80 is 128, so alpha is 128 / 255,
    // about 0.502.
    const auto ok = EditorialColors::parse(R"({"colors": {"Fill": {"light": "#FF000080", "dark": "#00FF00"}}})");
    ASSERT_TRUE(ok);
    EXPECT_NEAR(ok->at("Fill").light.alpha, 128 / 255.0, 1e-9);
    EXPECT_EQ(ok->at("Fill").dark, Rgba::fromHex(0x00FF00));
}

TEST(EditorialColors, TheGivenValuesAreUsedExactly) {
    testing::ensureApplication();
    EXPECT_EQ(EditorialColors::destructiveInk().light, (Rgba{0.70, 0.13, 0.10, 1}));
    EXPECT_EQ(EditorialColors::destructiveInk().dark, (Rgba{1.00, 0.45, 0.42, 1}));
    const auto& ramp = EditorialHeatRamp::ramp();
    // The loop below indexes three entries, so a ramp of another length must end the test here.
    ASSERT_EQ(ramp.size(), 3u);
    // Red, green and blue per step. The light ramp gets darker towards its last step and the dark
    // ramp gets lighter, so the strongest step stands out most in both appearances.
    const int light[3][3] = {{219, 96, 0}, {200, 81, 0}, {182, 66, 0}};
    const int dark[3][3] = {{249, 120, 41}, {250, 149, 88}, {252, 176, 130}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Compared as 8-bit channels after conversion, so what counts is the colour that Qt
        // receives rather than the stored fractions.
        const QColor l = Painting::toQColor(ramp[static_cast<std::size_t>(i)].resolve(ColorScheme::light));
        const QColor d = Painting::toQColor(ramp[static_cast<std::size_t>(i)].resolve(ColorScheme::dark));
        EXPECT_EQ((std::array{l.red(), l.green(), l.blue()}), (std::array{light[i][0], light[i][1], light[i][2]}));
        EXPECT_EQ((std::array{d.red(), d.green(), d.blue()}), (std::array{dark[i][0], dark[i][1], dark[i][2]}));
    }
    // The empty shade is the track, not a ramp colour.
    EXPECT_EQ(EditorialHeatRamp::color(HeatmapShade::empty), EditorialTint::track());
    // The strongest shade is the last ramp entry, so the order of the ramp matters and not just
    // its contents.
    EXPECT_EQ(EditorialHeatRamp::color(HeatmapShade::dark), ramp[2]);
    // A ramp is as long as the shorter list.
    const std::array<std::uint32_t, 2> two{1, 2};
    EXPECT_EQ(EditorialHeatRamp::makeRamp(EditorialHeatRamp::lightHex, two).size(), 2u);
}

TEST(Placeholders, ValuesAreNeverReadAsFormats) {
    // The values themselves contain placeholder marks. If inserted text were scanned again, the %1
    // inside the first value would be expanded a second time.
    const std::vector<std::string> values{"100%1 sure %d", "%2"};
    EXPECT_EQ(Placeholders::substitute("%1: %2", values), "100%1 sure %d: %2");
    // A doubled percent sign becomes a single one, and %3 stays as written because only two values
    // are given.
    EXPECT_EQ(Placeholders::substitute("%1 is 50%% done, %3 stays", values), "100%1 sure %d is 50% done, %3 stays");
    const std::vector<std::int64_t> numbers{3, 60};
    // Numbers are used up in order, one for each %d. The third %d finds none left and is kept.
    EXPECT_EQ(Placeholders::integers("%d of %d levels, %d more", numbers), "3 of 60 levels, %d more");
    // Only %d takes a number: %s passes through, %% still collapses, and the unused numbers are
    // ignored.
    EXPECT_EQ(Placeholders::integers("%s and 100%%", numbers), "%s and 100%");
}

TEST(Animation, TheSharedSpringSettlesWithinItsTolerance) {
    // One damped spring for every animation: it ends at its target, and the
    // gentle spring (0.6 s, 0.9) is at rest within a second.
    const Animation gentle = PillMotion::gentleSpring;
    EXPECT_EQ(gentle.progress(0), 0);
    EXPECT_NEAR(gentle.progress(5), 1, 1e-9);
    const double settle = gentle.totalDuration();
    EXPECT_GT(settle, 0.5);
    EXPECT_LT(settle, 1.0);
    // The two checks pin the settling time from both sides: at that moment the spring is within
    // 0.001 of its target, and 0.05 s earlier it is not. The absolute value covers a spring that
    // has run past the target.
    EXPECT_LE(std::abs(1 - gentle.progress(settle)), 0.001);
    EXPECT_GT(std::abs(1 - gentle.progress(settle - 0.05)), 0.001);
    // The delay of a stagger shifts the whole curve.
    EXPECT_EQ(gentle.delayed(0.18).progress(0.18), 0);
    // At 0.48 s a spring delayed by 0.18 s stands where the undelayed one stood at 0.3 s. The
    // comparison allows for rounding, as the sum and difference of these decimals need not be
    // exact.
    EXPECT_DOUBLE_EQ(gentle.delayed(0.18).progress(0.18 + 0.3), gentle.progress(0.3));
}

} // namespace
} // namespace quillotte
