/*
 * Checks the share card from its data through to its pixels. The plain tests cover values that
 * need no painting: texts, identities, font sizes, code square sides and the vertical layout. The
 * fixture tests paint whole cards, bare code squares or fitted text, so each of them first makes
 * sure a Qt application exists. Layout works in points on a 360-point card and the export is three
 * times that, which is why pixel checks multiply by a scale of 3. Two painted cards are also
 * compared with committed pictures, within a small tolerance.
 */
#include "DictationCore/Teach/TeachStrings.h"
#include "DictationUI/Kit/Fonts.h"
#include "DictationUI/Share/ShareCardContent.h"
#include "DictationUI/Share/ShareStrings.h"
#include "DictationUI/Share/StreakShareCard.h"
#include "DictationUI/Share/VoiceCodeSquare.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include "DictationCore/Teach/VoiceCode.h"

#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>

namespace quillotte {
namespace {

// The fields run sounds heard, levels done, words, pairs, first name, as the expected texts below
// show. Changing a value here also moves literals in several tests, the module count of 25 and the
// committed voice card picture.
const VoiceScore score{12, 3, 45, 6, "Ana"};

TEST(ShareCardContent, EachKindDerivesItsFigureCaptionAndSymbol) {
    struct Row {
        const char* name;
        ShareCardContent content;
        std::int64_t number;
        const char* caption;
        const char* symbol;
        // Share of the ring that is filled. Cards without a total expect a full 1, even a streak
        // of 0; a voice card expects sounds over 39, held at 1, so 45 of 39 gives 1 while the
        // number and the texts still say 45.
        double fraction;
        // Expected for en_US, where a count is grouped as 10,000. The voice sentence counts one
        // differently from a streak: "1 words" is right there, while a streak of one reads "day".
        const char* spoken;
    };
    // clang-format off
    const Row rows[] = {
        {"streakOfOne",   ShareCardContent::streak(1),                                  1,     "day in a row",   "flame.fill",        1, "1 day in a row"},
        {"streakOfNone",  ShareCardContent::streak(0),                                  0,     "days in a row",  "flame.fill",        1, "0 days in a row"},
        {"wordsOfOne",    ShareCardContent::milestone({Milestone::Kind::words, 1}),     1,     "words dictated", "text.word.spacing", 1, "1 words dictated"},
        {"wordsMany",     ShareCardContent::milestone({Milestone::Kind::words, 10000}), 10000, "words dictated", "text.word.spacing", 1, "10,000 words dictated"},
        {"streakOfOneMs", ShareCardContent::milestone({Milestone::Kind::streak, 1}),    1,     "day in a row",   "flame.fill",        1, "1 day in a row"},
        {"voice",         ShareCardContent::voice(score),                               12,    "of 39 sounds",   "waveform",          12 / 39.0,
         "Voice score card. 12 of 39 sounds heard, 3 of 60 levels done, 45 words, 6 pairs."},
        {"voiceFull",     ShareCardContent::voice({45, 0, 0, 0, ""}),                   45,    "of 39 sounds",   "waveform",          1,
         "Voice score card. 45 of 39 sounds heard, 0 of 60 levels done, 0 words, 0 pairs."},
    };
    // clang-format on
    for (const Row& row : rows) {
        // Puts the row's name into each failure message, since all rows share the same
        // expectations.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.content.number(), row.number);
        EXPECT_EQ(row.content.caption(), row.caption);
        EXPECT_EQ(row.content.symbolName(), row.symbol);
        EXPECT_DOUBLE_EQ(row.content.fraction(), row.fraction);
        EXPECT_EQ(row.content.accessibilityText("en_US"), row.spoken);
    }
    // Only the voice card carries facts and a code; a streak has to answer with an empty optional,
    // not an empty string, so that callers can tell there is nothing to draw.
    const auto voice = ShareCardContent::voice(score);
    EXPECT_EQ(voice.facts(), "3 of 60 levels \u00B7 45 words added \u00B7 6 pairs fixed");
    EXPECT_EQ(voice.firstName(), "Ana");
    EXPECT_EQ(voice.voiceCode(), VoiceCode::encode(score));
    EXPECT_EQ(ShareCardContent::streak(12).facts(), std::nullopt);
    EXPECT_EQ(ShareCardContent::streak(12).voiceCode(), std::nullopt);
    EXPECT_EQ(ShareCardContent::voice(score), ShareCardContent::voice(score));
    // The first name takes part in equality although the identity leaves it out, so two unequal
    // cards can share one id.
    EXPECT_NE(ShareCardContent::voice(score), ShareCardContent::voice({12, 3, 45, 6, "Bo"}));
    // These two show the same figure, caption and symbol, yet they are different cases and must
    // not compare equal.
    EXPECT_NE(ShareCardContent::streak(1), ShareCardContent::milestone({Milestone::Kind::streak, 1}));
}

// The id is built from the kind and the bare numbers, with no digit grouping: 12345 stays "12345".
// The last two rows differ only in the name and expect the same id, so a person's name never ends
// up in it.
TEST(ShareCardContent, TheIdentityNamesTheCaseAndItsNumbersButNotTheName) {
    // clang-format off
    const std::pair<ShareCardContent, const char*> rows[] = {
        {ShareCardContent::streak(12),                                   "streak-12"},
        {ShareCardContent::streak(12345),                                "streak-12345"},
        {ShareCardContent::milestone({Milestone::Kind::streak, 7}),      "milestone-streak.7"},
        {ShareCardContent::milestone({Milestone::Kind::words, 10000}),   "milestone-words.10000"},
        {ShareCardContent::voice({14, 3, 220, 9, "Ana"}),                "voice-14.3.220.9"},
        {ShareCardContent::voice({14, 3, 220, 9, ""}),                   "voice-14.3.220.9"},
    };
    // clang-format on
    for (const auto& [content, id] : rows) EXPECT_EQ(content.id(), id);
}

TEST(ShareCardContent, ShareTextsAreFilledNeverFormattedAndUnknownTeachKeysStandForThemselves) {
    EXPECT_EQ(ShareStrings::voiceCaption(39), "of 39 sounds");
    // The caption is the teach table's, not a copy of it.
    EXPECT_EQ(ShareStrings::voiceCaption(7), TeachStrings::format(TeachStrings::Key::scoreCardCaption, {7}));
    // Numbers go in as given, with no clamping: -1 comes out as "-1 pairs fixed".
    EXPECT_EQ(ShareStrings::voiceFacts(60, 60, 1200, -1),
              "60 of 60 levels \u00B7 1200 words added \u00B7 -1 pairs fixed");
    EXPECT_EQ(ShareStrings::voiceAccessibilityText(0, 39, 0, 60, 0, 0),
              "Voice score card. 0 of 39 sounds heard, 0 of 60 levels done, 0 words, 0 pairs.");
    // The teach table writes the numbers bare, also for one.
    EXPECT_EQ(ShareStrings::voiceFacts(44, 60, 1, 1), "44 of 60 levels \u00B7 1 words added \u00B7 1 pairs fixed");
    EXPECT_EQ(ShareStrings::voiceAccessibilityText(1, 39, 1, 60, 1, 1),
              "Voice score card. 1 of 39 sounds heard, 1 of 60 levels done, 1 words, 1 pairs.");
    // A key missing from the table comes back as its own text instead of failing or giving an
    // empty string.
    EXPECT_EQ(TeachStrings::text("score.card.unknown"), "score.card.unknown");
    // A first name that looks like a format is shown as it is.
    EXPECT_EQ(ShareCardContent::voice({1, 1, 1, 1, "%s%n"}).firstName(), "%s%n");
}

TEST(ShareCardType, SizesAndTheCodeSquare) {
    // The figure drops to the smaller size at its sixth digit: 99999 still gets 64, 100000 gets
    // 46.
    EXPECT_EQ(ShareCardType::figure(99999), 64);
    EXPECT_EQ(ShareCardType::figure(100000), 46);
    // The side is a whole number of points per module, so that modules stay equally wide. 29
    // modules get two points each and make 58; 37 would need 74 at two points, so they fall back
    // to one and make 37. One point is the least, which is why 73 stays 73, and no modules give no
    // side.
    EXPECT_EQ(ShareCardLayout::codeSide(29), 58);
    EXPECT_EQ(ShareCardLayout::codeSide(37), 37);
    EXPECT_EQ(ShareCardLayout::codeSide(73), 73);
    EXPECT_EQ(ShareCardLayout::codeSide(0), 0);
    // The channels are 8-bit values divided by 255: 28, 120, 21 and 234 in this order. The same 28
    // is the red of the corner pixel expected in the export test.
    EXPECT_NEAR(ShareCardColors::night.red, 0.10980392156862745, 1e-15);
    EXPECT_NEAR(ShareCardColors::flame.green, 0.47058823529411764, 1e-15);
    EXPECT_NEAR(ShareCardColors::ember.blue, 0.08235294117647059, 1e-15);
    EXPECT_NEAR(ShareCardColors::cream.blue, 0.9176470588235294, 1e-15);
}

class ShareCardRender : public ::testing::Test {
protected:
    // Fonts and widgets need a running Qt application, so tests that paint or measure text belong
    // in this fixture.
    void SetUp() override { testing::ensureApplication(); }

    // The source directory is compiled in, so the pictures are found whatever directory the tests
    // run from, and an update writes straight into the source tree.
    static QString reference(const char* name) {
        return QStringLiteral(QUILLOTTE_SOURCE_DIR "/DictationUI/tests/Share/reference/") + name + ".png";
    }

    // The share of pixels whose channels differ by more than 48, and the mean difference.
    static std::pair<double, double> difference(const QImage& a, const QImage& b) {
        long far = 0;
        double sum = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                // The largest channel difference stands for the pixel, so a shift in one colour
                // counts in full: (28, 28, 30) against (28, 28, 90) gives 60 and is counted as
                // far.
                const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
                far += d > 48;
                sum += d;
            }
        const double n = static_cast<double>(a.width()) * a.height();
        return {static_cast<double>(far) / n, sum / n};
    }

    // Compared with the committed picture; QUILLOTTE_UPDATE_REFERENCES=1 writes it anew.
    static void expectLikeReference(const QImage& image, const char* name) {
        // Only the variable's presence is tested, so a value of 0 writes too. The run then goes on
        // and compares against the picture it has just saved.
        if (std::getenv("QUILLOTTE_UPDATE_REFERENCES")) {
            ASSERT_TRUE(image.save(reference(name)));
        }
        // Both sides are brought to the same opaque format before comparing. A missing or
        // unreadable file gives a null image, which the next assertion reports with its path; a
        // failed assertion leaves this helper only, and the calling test carries on.
        const QImage expected = QImage(reference(name)).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(expected.isNull()) << reference(name).toStdString();
        ASSERT_EQ(expected.size(), image.size());
        const auto [far, mean] = difference(image.convertToFormat(QImage::Format_RGB32), expected);
        // The two limits catch different changes. On 1080 by 1080 pixels, 2,333 strongly changed
        // pixels exceed the 0.002 share even though their mean stays below 1, while a shift of 2
        // over the whole card has no far pixel but fails on the mean. Slight differences at
        // smoothed edges pass both.
        EXPECT_LT(far, 0.002) << name;
        EXPECT_LT(mean, 1.0) << name;
    }
};

TEST_F(ShareCardRender, TheExportIsAnOpaqueSquareTheSameInEveryAppearance) {
    const auto image = ShareCardRenderer::render(ShareCardContent::streak(12));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(1080, 1080));
    EXPECT_FALSE(image->hasAlphaChannel());
    // The night ground at the corners, the flame ring at twelve o'clock.
    EXPECT_EQ(QColor(image->pixel(5, 5)), QColor(28, 28, 30));
    expectLikeReference(*image, "share-card-streak");

    // The shared ground takes nothing from the environment: dark and light draw alike.
    auto paintIn = [](ColorScheme scheme) {
        QImage out(1080, 1080, QImage::Format_RGB32);
        // The image starts uninitialised, so the card has to cover every pixel itself for the two
        // results to be equal.
        QPainter painter(&out);
        // Painting is in points, so 360 points are stretched over the 1080 pixels.
        painter.scale(3, 3);
        ViewEnvironment env;
        env.colorScheme = scheme;
        // The text scale changes along with the scheme, so the one comparison shows that neither
        // setting reaches the shared ground.
        env.dynamicTypeScale = scheme == ColorScheme::dark ? 2 : 1;
        StreakShareCardView::paint(painter, ShareCardContent::voice(score), ShareCardGround::shared, env);
        return out;
    };
    const QImage light = paintIn(ColorScheme::light);
    EXPECT_EQ(light, paintIn(ColorScheme::dark));
    expectLikeReference(light, "share-card-voice");
}

TEST_F(ShareCardRender, TheVoiceCardCarriesAReadableCodeSquare) {
    const std::string code = VoiceCode::encode(score);
    const int modules = VoiceCodeSquare::moduleCount(code);
    EXPECT_EQ(modules, 25); // version 2 at level M holds the code's bytes
    // 25 modules give a side of 50 points, or 150 pixels at three per point, which makes each
    // module 6 pixels wide.
    const auto square = VoiceCodeSquare::render(code, ShareCardLayout::codeSide(modules) * 3);
    ASSERT_TRUE(square);
    EXPECT_EQ(square->width(), 25 * 2 * 3);
    // Hard module edges: only black and white, finder pattern in the corner.
    EXPECT_EQ(QColor(square->pixel(0, 0)), QColor(Qt::black));
    // With 6-pixel modules, pixel 39 lies in module 6, the far corner of the finder's outer ring,
    // and pixel 8 lies in module 1, the white ring inside it. The square starts with the finder at
    // pixel 0 and has no quiet margin of its own.
    EXPECT_EQ(QColor(square->pixel(6 * 6 + 3, 6 * 6 + 3)), QColor(Qt::black));
    EXPECT_EQ(QColor(square->pixel(6 + 2, 6 + 2)), QColor(Qt::white));
    // A step of 7 against modules of 6 pixels lands on a different offset inside each successive
    // module, so blurred edges would show up as grey.
    for (int i = 0; i < square->width(); i += 7) {
        const QRgb p = square->pixel(i, i);
        EXPECT_TRUE(p == qRgb(0, 0, 0) || p == qRgb(255, 255, 255));
    }
    // The requested side is rounded down to whole pixels per module but never below one: 0 still
    // gives 25, and 124 gives 4 per module, so 100.
    EXPECT_EQ(VoiceCodeSquare::render(code, 0)->width(), 25);
    EXPECT_EQ(VoiceCodeSquare::render(code, 25 * 4 + 24)->width(), 100);
}

// A facts line that fits at a smaller size is shown whole at that size; only
// one too long even at 0.7 of its size loses its end.
TEST_F(ShareCardRender, TheFactsLineShrinksBeforeItIsCut) {
    const QFont facts = Fonts::systemFont(ShareCardType::facts, QFont::Medium);
    const QString scores[] = {QString::fromStdString(*ShareCardContent::voice({31, 12, 48, 6, "Ada"}).facts()),
                              QString::fromStdString(*ShareCardContent::voice({39, 60, 1234, 567, ""}).facts())};
    for (const QString& line : scores) {
        SCOPED_TRACE(line.toStdString());
        const ShareCardText::Fitted fitted = ShareCardText::fit(facts, line, 320, 0.7);
        EXPECT_EQ(fitted.shown, line);
        EXPECT_GE(fitted.pointSize, 0.7 * ShareCardType::facts);
        QFont shown = facts;
        // Measures the text again at the size that was returned, so the result is held to the
        // width itself and not just to the size limits.
        Fonts::setSize(shown, fitted.pointSize);
        EXPECT_LE(QFontMetricsF(shown).horizontalAdvance(fitted.shown), 320);
    }
    // Twice a line that fits is too wide even at the smallest size, so the text is cut, ends in an
    // ellipsis and stays exactly at 0.7.
    const QString tooLong = scores[0] + scores[0];
    const ShareCardText::Fitted cut = ShareCardText::fit(facts, tooLong, 320, 0.7);
    EXPECT_NE(cut.shown, tooLong);
    EXPECT_TRUE(cut.shown.endsWith(QChar(0x2026)));
    EXPECT_DOUBLE_EQ(cut.pointSize, 0.7 * ShareCardType::facts);
}

// The stack stands centred with 28-point gaps wherever the ring's stroke,
// 7 points past its frame, stays on the card; otherwise it moves down only as
// far as it must, and closes its gaps only when moving is not enough.
TEST(ShareCardLayout, TheStackMovesAndClosesOnlyAsFarAsTheCardNeeds) {
    // The card is 360 points high and the top may not go below 7. Parts of 236 with one gap make
    // 264, leaving 48 above and below. Parts of 296.5 with two gaps make 352.5; centring would put
    // the top at 3.75, so it moves to 7 and still ends at 359.5. Parts of 305 leave 360 - 7 - 305
    // = 48 for two gaps, 24 each. At 400 nothing is left and the gaps stop at 0.
    struct Row {
        const char* name;
        double parts, gaps, top, spacing;
    };
    // clang-format off
    const Row rows[] = {
        {"streakCentred",       236,    1, 48,  28},
        {"justClear",           290,    2, 7,   28},
        {"movesDownKeepsGaps",  296.5,  2, 7,   28},
        {"fillsTheCard",        297,    2, 7,   28},
        {"closesItsGaps",       305,    2, 7,   24},
        {"gapsNeverNegative",   400,    2, 7,   0},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ShareCardLayout::Stack stack = ShareCardLayout::place(row.parts, row.gaps);
        EXPECT_DOUBLE_EQ(stack.top, row.top);
        EXPECT_DOUBLE_EQ(stack.spacing, row.spacing);
    }
}

// A voice card, with a code of 25 modules or of 29, exports its ring's
// stroke whole at twelve o'clock and its code square whole.
TEST_F(ShareCardRender, TheVoiceCardLosesNothingAtItsEdges) {
    for (const VoiceScore& card : {VoiceScore{31, 12, 48, 6, "Ada"}, VoiceScore{12, 3, 45, 6, "Ana"}}) {
        const auto content = ShareCardContent::voice(card);
        SCOPED_TRACE(*content.facts());
        const auto image = ShareCardRenderer::render(content);
        ASSERT_TRUE(image);
        // The ground colour is read from the corner, so anything that differs from it at all
        // counts as ink, including pure black.
        const QRgb night = image->pixel(0, 0);
        const int scale = static_cast<int>(ShareCardRenderer::scale);
        // Walks one column from a starting row, skips the ground, then measures the first unbroken
        // stretch of ink. A shape cut off by the card's edge gives a shorter run, and a column
        // without ink gives 0. The bounds are tested before each pixel is read.
        auto inkedRun = [&](int x, int from, int step) {
            int y = from;
            while (y >= 0 && y < image->height() && image->pixel(x, y) == night) y += step;
            int run = 0;
            while (y >= 0 && y < image->height() && image->pixel(x, y) != night) {
                ++run;
                y += step;
            }
            return run;
        };
        // One pixel is allowed for rounding at the edge of the stroke.
        EXPECT_GE(inkedRun(image->width() / 2, 0, 1), ShareCardLayout::ringLineWidth * scale - 1)
            << "the ring's stroke at twelve o'clock is whole";
        // The code square's backing is the rightmost thing below the facts
        // line; a column 12 points inside its right edge, past the corner's
        // curve, runs through the whole backing.
        int right = 0;
        // Finds the rightmost inked column in the rows from 280 points down. Each row is searched
        // inwards only as far as the best column so far, and a hit ends that row because x is then
        // no longer greater than right.
        for (int y = 280 * scale; y < image->height(); ++y)
            for (int x = image->width() - 1; x > right; --x)
                if (image->pixel(x, y) != night) right = x;
        const int modules = VoiceCodeSquare::moduleCount(*content.voiceCode());
        const double box = ShareCardLayout::codeSide(modules) + 2 * ShareCardLayout::codeInset;
        // Measured upwards from the bottom edge, the backing must be as high as the code plus its
        // inset on both sides; 25 modules give 50 points plus two insets.
        EXPECT_GE(inkedRun(right - 12 * scale, image->height() - 1, -1), box * scale - 1)
            << "the code square's backing is whole";
    }
}

TEST_F(ShareCardRender, ThePageGroundFollowsTheAppearance) {
    // Unlike the shared ground, the page ground takes its colour from the environment, so the same
    // card is rendered twice with only the scheme changed.
    StreakShareCardView card(ShareCardContent::milestone({Milestone::Kind::words, 10000}), ShareCardGround::page);
    ViewEnvironment env;
    env.locale = "en_US";
    card.setEnvironment(env);
    EXPECT_EQ(card.accessibleName(), "10,000 words dictated");
    QImage light(360, 360, QImage::Format_RGB32), dark(360, 360, QImage::Format_RGB32);
    card.render(&light);
    env.colorScheme = ColorScheme::dark;
    // The changed environment is handed to the card again before the second rendering.
    card.setEnvironment(env);
    card.render(&dark);
    // The pixel sits close to the corner, on plain ground. The limits are loose on purpose: they
    // tell a light ground from a dark one without fixing the exact page colour.
    EXPECT_GT(qRed(light.pixel(4, 4)), 200);
    EXPECT_LT(qRed(dark.pixel(4, 4)), 80);
}

} // namespace
} // namespace quillotte
