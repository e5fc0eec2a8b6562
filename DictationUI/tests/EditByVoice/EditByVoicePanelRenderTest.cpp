/*
 * Checks voice editing on several levels: the content's phase table and label, the meter's sample
 * buffer, the card's pose arithmetic, and the view as drawn, animated and read by accessibility.
 * The view tests go one way: content() builds a state, setContent hands it over, and where motion
 * matters finishForTesting or seekForTesting takes the animation to a known point before pixels or
 * geometry are compared. Without that step a picture could catch the card halfway through a
 * change. Each view test makes its own view after ensureApplication, so none leans on state left
 * by another.
 */
#include "DictationUI/EditByVoice/EditByVoiceMeter.h"
#include "DictationUI/EditByVoice/EditByVoicePanelView.h"
#include "DictationUI/Kit/SymbolImage.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Pill/PillSurfacePainter.h"
#include "DictationUI/Pill/WaveformView.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include <QAccessible>
#include <QDir>
#include <QLabel>
#include <QPainterPath>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace quillotte {
namespace {

using Phase = EditByVoicePanelContent::Phase;

// Sets only the phase, the status and the texts. canRevert, showsPreviewCard and the waveform keep
// their defaults, so a test that needs Revert, the full text or levels sets them itself before
// setContent. The preview is the selection inside curly quotes.
EditByVoicePanelContent content(Phase phase, std::string status) {
    EditByVoicePanelContent c;
    c.phase = phase;
    c.statusText = std::move(status);
    c.preview = "\u201Cthe meeting is on monday\u201D";
    c.selection = "the meeting is on monday";
    return c;
}

// Writes the picture only when QUILLOTTE_RENDER_DIR is set. The result of save is ignored, so a
// directory that can't be written costs the picture and doesn't fail the test.
void keep(const QImage& image, const char* name) {
    if (const char* dir = std::getenv("QUILLOTTE_RENDER_DIR")) image.save(QDir(dir).filePath(name));
}

TEST(EditByVoicePanelContent, EachPhaseHasItsSymbolAndWaveform) {
    struct Row {
        Phase phase;
        const char* symbol;
        bool waveform;
    };
    // The two phases without a selection to work on share a symbol, as do the two that end well;
    // only listening and rewriting show the waveform. A new phase needs a row here, and its symbol
    // in the list that the render test looks up.
    const Row rows[] = {{Phase::idle, "text.cursor", false},       {Phase::noSelection, "text.cursor", false},
                        {Phase::listening, "quote.opening", true}, {Phase::rewriting, "sparkles", true},
                        {Phase::replaced, "checkmark", false},     {Phase::done, "checkmark", false},
                        {Phase::failed, "exclamationmark.triangle", false}};
    for (const Row& row : rows) {
        EditByVoicePanelContent c;
        c.phase = row.phase;
        EXPECT_EQ(c.symbolName(), row.symbol);
        EXPECT_EQ(c.showsWaveform(), row.waveform);
    }
    // The label is a fixed prefix followed by the status, so a default content with no status
    // leaves the prefix with its trailing space.
    EditByVoicePanelContent c;
    EXPECT_EQ(c.accessibilityLabel(), "Edit by voice. ");
    // The flag alone isn't enough: the full text shows only once there is also a selection to put
    // in it.
    c.showsPreviewCard = true;
    EXPECT_FALSE(c.showsFullText());
    c.selection = "x";
    EXPECT_TRUE(c.showsFullText());
}

TEST(EditByVoiceMeter, PushesClampedLevelsAndResets) {
    EditByVoiceMeter meter;
    int notified = 0;
    // Counts every call, and the check at the end asks for at least three: two pushes and one
    // reset. The lower bound leaves room for a call made on subscribing.
    auto subscription = meter.waveform.subscribe([&](const WaveformSampleBuffer&) { ++notified; });
    meter.push(2.0);
    meter.push(0.5);
    EXPECT_EQ(meter.waveform.get().levels.back(), 0.5);
    // The first push, 2.0, was cut to 1.0, and the second moved it one place away from the back.
    // The index is tied to the buffer's length and has to change with it.
    EXPECT_EQ(meter.waveform.get().levels[12], 1.0);
    meter.reset();
    EXPECT_EQ(meter.waveform.get().levels.back(), 0.0);
    EXPECT_GE(notified, 3);
}

TEST(EditByVoicePanelRender, ShowsThePhaseTextsAndRevert) {
    testing::ensureApplication();
    // A symbol name that can't be found would leave an empty place in the card without failing the
    // checks below, so every name from the phase table is looked up first.
    for (const char* name : {"quote.opening", "sparkles", "checkmark", "exclamationmark.triangle", "text.cursor"})
        EXPECT_TRUE(SymbolImage::exists(name)) << name;
    EditByVoicePanelView view(PillAppearance::liquidGlass);
    EditByVoicePanelContent listening = content(Phase::listening, "Listening. Say what to change.");
    for (double l : {0.2, 0.6, 0.9, 0.4, 0.7}) listening.waveform.push(l);
    view.setContent(listening);
    // Ends the change that the new content started, so that the picture and cardRect show the card
    // at rest.
    view.finishForTesting();
    const QImage image = testing::renderOverDesktop(view);
    keep(image, "edit-by-voice-listening.png");
    EXPECT_GE(image.width(), 200);
    const QRect card = view.cardRect();
    EXPECT_EQ(card.left(), 8);
    // The card is drawn, the margin is not.
    EXPECT_NE(image.pixel(card.center().x(), card.top() + 2), image.pixel(2, 2));
    // isVisibleTo asks whether the button would show if the view did, so the answer doesn't depend
    // on the view being on screen. findChild takes the first push button it meets, which these
    // checks take to be Revert.
    EXPECT_FALSE(view.findChild<QPushButton*>()->isVisibleTo(&view));
    EXPECT_DOUBLE_EQ(view.cornerRadius(), card.height() / 2.0) << "the header row alone is a capsule";

    // The same view goes on to the next phase, so these checks also cover what a change must undo:
    // the button hidden while listening has to appear now.
    EditByVoicePanelContent replaced = content(Phase::replaced, "Replaced.");
    replaced.canRevert = true;
    view.setContent(replaced);
    view.finishForTesting();
    keep(testing::renderOverDesktop(view), "edit-by-voice-replaced.png");
    EXPECT_TRUE(view.findChild<QPushButton*>()->isVisibleTo(&view));
    EXPECT_EQ(view.findChild<QPushButton*>()->font().weight(), QFont::DemiBold) << "Revert is semibold";
    int reverts = 0;
    view.setOnRevert([&] { ++reverts; });
    // click() runs the button's own click path without a mouse event, and does nothing on a
    // disabled button, so a count of one also shows that Revert is enabled.
    view.findChild<QPushButton*>()->click();
    EXPECT_EQ(reverts, 1);
    EXPECT_EQ(view.findChild<QWidget*>(QStringLiteral("editByVoiceCard"))->accessibleName().toStdString(),
              "Edit by voice. Replaced.");

    // A long selection shows in full, in at most 420 points.
    EditByVoicePanelContent failed = content(Phase::failed, "That rewrite added too much. Nothing was changed.");
    failed.selection = std::string(2000, 'a');
    // Puts a space at 7, 15, 23 and so on up to 1999, which makes 250 words of seven letters.
    // Without the spaces the text would be one word of 2000 letters with no place to wrap between
    // words.
    for (std::size_t i = 7; i < failed.selection.size(); i += 8) failed.selection[i] = ' ';
    failed.showsPreviewCard = true;
    view.setContent(failed);
    view.finishForTesting();
    const QImage full = testing::renderOverDesktop(view);
    keep(full, "edit-by-voice-failed.png");
    // 420 points of text, its box's padding, the card's insets, the margin.
    EXPECT_EQ(full.width(), 420 + 2 * 8 + 2 * 14 + 2 * 8);
    // The width above comes to 420 + 16 + 28 + 16 = 480. The height bound holds only because the
    // text stops at six lines; 250 words laid out in full would go far past it.
    EXPECT_LT(full.height(), 260);
    auto* text = dynamic_cast<TextBlock*>(view.findChild<QWidget*>(QStringLiteral("fullText")));
    // Stops the test here if the block is missing or of another type, since the lines below use
    // the pointer.
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->width(), 420);
    const TextBlock::Layout lines = text->layoutFor(text->width());
    EXPECT_EQ(lines.lines.size(), 6u) << "six lines at most";
    EXPECT_TRUE(lines.truncated);
    // Six lines have five gaps between them, so the gaps add 30 points, and the sum is rounded up
    // to a whole pixel so that the last line isn't cut.
    EXPECT_EQ(text->height(), int(std::ceil(6 * lines.lineHeight + 5 * 6))) << "lines 6 points apart";
    EXPECT_TRUE(lines.lines.back().endsWith(QChar(0x2026))) << "the cut text ends in an ellipsis";
    EXPECT_EQ(text->color(), std::optional<QColor>(QColor(255, 255, 255))) << "light ink on the dark surface";
    // The box, its rounded corners included, lies inside the card's outline,
    // and the card keeps the header row's capsule ends.
    const QRect cardAt = view.cardRect();
    // geometry() is relative to the box's parent, while the outline is built in the view's
    // coordinates; adding the card's top left brings both into one system. This counts on the
    // box's parent starting where the card does.
    const QRect boxAt = text->parentWidget()->geometry().translated(cardAt.topLeft());
    const QPainterPath outline = PillSurfacePainter::outline(QRectF(cardAt), view.cornerRadius());
    // On the diagonal, a corner arc of radius r lies r × (1 − √½) in from both edges. For the
    // box's radius of 8 that is about 2.34, and the extra half point moves the tested point to
    // 2.84, just within the arc.
    const double in = 8 * (1 - std::sqrt(0.5)) + 0.5;
    // QRect's right() and bottom() name the last pixel inside, one less than the true edge, so 1
    // is added back before going inwards.
    for (const QPointF corner :
         {QPointF(boxAt.left() + in, boxAt.top() + in), QPointF(boxAt.right() + 1 - in, boxAt.top() + in),
          QPointF(boxAt.left() + in, boxAt.bottom() + 1 - in),
          QPointF(boxAt.right() + 1 - in, boxAt.bottom() + 1 - in)})
        EXPECT_TRUE(outline.contains(corner)) << corner.x() << ", " << corner.y();
    // With the text open the card is taller than its header row. A radius of half its height would
    // make a huge capsule and cut into the box, so the radius must stay below that and still be at
    // least 20.
    EXPECT_LT(view.cornerRadius(), cardAt.height() / 2.0);
    EXPECT_GE(view.cornerRadius(), 20);
    // Light text shows in the box's last line, up to its ellipsis.
    const QRect lastLine(boxAt.left() + 8, boxAt.bottom() - 8 - int(lines.lineHeight), boxAt.width() - 16,
                         int(lines.lineHeight));
    // Takes the brightest pixel in the band of the sixth line, inside the box's padding of 8. If
    // that line were clipped or not drawn, only the dark surface would be found and the value
    // would stay low.
    int brightest = 0;
    for (int y = lastLine.top(); y <= lastLine.bottom(); ++y)
        for (int x = lastLine.left(); x <= lastLine.right(); ++x)
            brightest = std::max(brightest, qGray(full.pixel(x, y)));
    EXPECT_GT(brightest, 200);

    // A short selection's box is as wide as its text, at the leading edge.
    failed.selection = "the meeting is on monday";
    view.setContent(failed);
    // Nothing is rendered for this content, so the view is brought to its new preferred size by
    // hand before the box is measured. text still points at the same block, which the view keeps
    // from one content to the next.
    view.resize(view.sizeHint());
    auto* box = text->parentWidget();
    EXPECT_EQ(box->width(), text->sizeHint().width() + 2 * 8);
    // The card's inner width is its own less an inset of 14 on each side. Staying below it shows
    // that the box wraps its text and isn't stretched across the card.
    EXPECT_LT(box->width(), view.cardRect().width() - 2 * 14);
    EXPECT_EQ(box->x(), 14);
}

// Walks the tree depth first, each element before its children, and appends to found without
// clearing it. A null element ends its branch, so a missing child needs no check by the caller.
// The interfaces belong to Qt and must not be deleted here.
void collectAccessible(QAccessibleInterface* root, std::vector<QAccessibleInterface*>& found) {
    if (!root) return;
    found.push_back(root);
    for (int i = 0; i < root->childCount(); ++i) collectAccessible(root->child(i), found);
}

// The card is read by its label and holds its texts, the full text under
// its own label and Revert; the symbol and the waveform are drawn parts.
TEST(EditByVoicePanelRender, TheSymbolAndTheWaveformAreNoElements) {
    testing::ensureApplication();
    EditByVoicePanelView view(PillAppearance::liquidGlass);
    EditByVoicePanelContent replaced = content(Phase::replaced, "Replaced.");
    replaced.canRevert = true;
    replaced.showsPreviewCard = true;
    view.setContent(replaced);
    view.show();
    std::vector<QAccessibleInterface*> found;
    collectAccessible(QAccessible::queryAccessibleInterface(&view), found);
    // objects and names run in step with found. The first answers whether a widget has an element
    // at all, the second how often a name would be read.
    std::vector<QObject*> objects;
    std::vector<std::string> names;
    for (QAccessibleInterface* element : found) {
        objects.push_back(element->object());
        names.push_back(element->text(QAccessible::Name).toStdString());
    }
    int waveforms = 0;
    for (QWidget* child : view.findChildren<QWidget*>()) {
        if (!dynamic_cast<WaveformView*>(child)) continue;
        ++waveforms;
        EXPECT_EQ(std::count(objects.begin(), objects.end(), child), 0);
    }
    // Without this count the loop above would pass just as well if the view held no waveform.
    EXPECT_EQ(waveforms, 1);
    for (QLabel* label : view.findChildren<QLabel*>()) {
        // Labels that show text are meant to be elements, so only those with a picture are
        // checked.
        if (label->pixmap().isNull()) continue;
        EXPECT_EQ(std::count(objects.begin(), objects.end(), label), 0);
    }
    // The counts compare whole strings, so the card's label isn't mistaken for the status line
    // "Replaced." that it ends with. Exactly one of each means that nothing is missing and nothing
    // is read twice.
    EXPECT_EQ(std::count(names.begin(), names.end(), "Edit by voice. Replaced."), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "The selected text, in full"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Revert"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Replaced."), 1);
    view.hide();
}

// The label belongs to the card, the element that holds the texts and
// Revert, not to the window around it: a reader in the card hears what edit
// by voice is doing, and the card's label changes with the status.
TEST(EditByVoicePanelRender, TheCardItselfCarriesTheLabelAndHoldsItsElements) {
    testing::ensureApplication();
    EditByVoicePanelView view(PillAppearance::liquidGlass);
    EditByVoicePanelContent replaced = content(Phase::replaced, "Replaced.");
    replaced.canRevert = true;
    view.setContent(replaced);
    view.show();
    auto* card = view.findChild<QWidget*>(QStringLiteral("editByVoiceCard"));
    ASSERT_TRUE(card);
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&view);
    EXPECT_EQ(window->text(QAccessible::Name).toStdString(), "") << "the window does not speak for the card";
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(card);
    EXPECT_EQ(element->text(QAccessible::Name).toStdString(), "Edit by voice. Replaced.");
    std::vector<QAccessibleInterface*> inside;
    // Starts from the card's children and not from the card, so that its own label doesn't enter
    // the list and what is found really lies inside.
    for (int i = 0; i < element->childCount(); ++i) collectAccessible(element->child(i), inside);
    std::vector<std::string> names;
    for (QAccessibleInterface* child : inside) names.push_back(child->text(QAccessible::Name).toStdString());
    EXPECT_EQ(std::count(names.begin(), names.end(), "Revert"), 1) << "Revert is inside the card";
    EXPECT_EQ(std::count(names.begin(), names.end(), "Replaced."), 1) << "the status line is inside the card";

    view.setContent(content(Phase::failed, "Nothing heard."));
    // Reads through the interface fetched before the change, so the name has to be taken from the
    // card as it is now.
    EXPECT_EQ(element->text(QAccessible::Name).toStdString(), "Edit by voice. Nothing heard.");
    view.setContent(content(Phase::failed, ""));
    EXPECT_EQ(element->text(QAccessible::Name).toStdString(), "Edit by voice. ");
    view.hide();
}

// The status line is in the editorial quiet ink, opaque under increased contrast.
TEST(EditByVoicePanelRender, TheStatusLineIsInQuietInk) {
    testing::ensureApplication();
    EditByVoicePanelView view(PillAppearance::liquidGlass);
    for (const auto& [increases, opacity] : {std::pair{false, 0.75}, std::pair{true, 1.0}}) {
        view.setIncreasesContrast(increases);
        // The tolerance leaves room for an alpha kept in 8 bits, where 0.75 becomes 191 / 255,
        // about 0.749.
        EXPECT_NEAR(view.statusInk().alphaF(), opacity, 0.01) << increases;
    }
}

// The card's surface follows the desktop: a light 1-point border under
// increased contrast, the opaque plain surface under reduced transparency.
TEST(EditByVoicePanelRender, TheSurfaceFollowsContrastAndTransparency) {
    testing::ensureApplication();
    EditByVoicePanelView view(PillAppearance::liquidGlass);
    view.setContent(content(Phase::replaced, "Replaced."));
    view.finishForTesting();
    const QImage glass = testing::renderOverDesktop(view);
    const QRect card = view.cardRect();
    // The top row of pixels is where a border of 1 point falls; inside lies 4 rows down, past the
    // border and on the surface itself. Both are at the middle of the width, away from the rounded
    // ends.
    const QPoint edge(card.center().x(), card.top());
    const QPoint inside(card.center().x(), card.top() + 4);
    view.setIncreasesContrast(true);
    const QImage bordered = testing::renderOverDesktop(view);
    EXPECT_GT(qGray(bordered.pixel(edge)), qGray(glass.pixel(edge)) + 60) << "the border is drawn";
    // Contrast goes back off first, so that the plain picture differs from the glass one only by
    // the reduced transparency.
    view.setIncreasesContrast(false);
    view.setReducesTransparency(true);
    const QImage plain = testing::renderOverDesktop(view);
    EXPECT_NE(plain.pixel(inside), glass.pixel(inside)) << "the plain surface";
    EXPECT_EQ(qGray(plain.pixel(inside)), qGray(QColor(30, 30, 30).rgb())) << "opaque over the desktop";
}

TEST(EditByVoiceCardPose, RunsFromShrunkLowAndClearToRest) {
    struct Row {
        double shown;
        DrawnPose pose;
    };
    // clang-format off
    const Row rows[] = {
        {0,    {0.92, 8, 0}},
        {0.5,  {0.96, 4, 0.5}},
        {1,    {1,    0, 1}},
        {1.25, {1.02, -2, 1}}, // a spring past its end: the opacity stops at 1
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shown);
        // Scale and drop follow shown in a straight line, 0.92 + 0.08 × shown and 8 × (1 − shown),
        // also past 1: at 1.25 they give 1.02 and −2. Only the opacity is held at 1.
        const DrawnPose pose = EditByVoiceCardPose::at(row.shown);
        EXPECT_NEAR(pose.scale, row.pose.scale, 1e-9);
        EXPECT_NEAR(pose.drop, row.pose.drop, 1e-9);
        EXPECT_NEAR(pose.opacity, row.pose.opacity, 1e-9);
    }
}

// The card as drawn on its own, over nothing.
QImage renderCard(EditByVoicePanelView& view) {
    auto* card = view.findChild<QWidget*>(QStringLiteral("editByVoiceCard"));
    QImage image(card->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // DrawChildren without the window background keeps the image clear wherever the card paints
    // nothing, so alpha alone tells whether the card covers a pixel.
    card->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The card comes in from its hidden pose and goes back to it: drawn shrunk
// about its centre on the way, and not at all once hidden.
TEST(EditByVoicePanelRender, TheCardAnimatesInAndOut) {
    testing::ensureApplication();
    EditByVoicePanelView view(PillAppearance::liquidGlass);
    view.setContent(content(Phase::listening, "Listening. Say what to change."));
    view.resize(view.sizeHint());
    const QImage rest = renderCard(view);
    const QPoint leadingEdge(3, rest.height() / 2);
    const QPoint middle(rest.width() / 2, 3);
    // The checks during the animation compare with a quarter of these alphas, which would mean
    // little if the card were hardly drawn here, so the test stops.
    ASSERT_GT(qAlpha(rest.pixel(leadingEdge)), 100) << "the card is drawn at rest";
    ASSERT_GT(qAlpha(rest.pixel(middle)), 100);

    // Jumps to the hidden pose with no animation, which gives the entry below a known start.
    view.setShownAtOnce(false);
    EXPECT_EQ(view.pose(), EditByVoiceCardPose::at(0));
    EXPECT_EQ(qAlpha(renderCard(view).pixel(rest.width() / 2, rest.height() / 2)), 0) << "a hidden card is not drawn";

    view.setShown(true);
    ASSERT_TRUE(view.isAnimatingForTesting());
    view.seekForTesting(0.05);
    const DrawnPose between = view.pose();
    EXPECT_GT(between.scale, 0.92);
    EXPECT_LT(between.scale, 1);
    EXPECT_GT(between.drop, 0);
    const QImage coming = renderCard(view);
    // Shrinking about the centre moves the left edge in by half the lost width: a card 300 wide at
    // scale 0.95, for instance, starts at 7.5 and no longer reaches column 3. At the top the drop
    // adds to the same effect.
    EXPECT_LT(qAlpha(coming.pixel(leadingEdge)), qAlpha(rest.pixel(leadingEdge)) / 4)
        << "the shrunk card leaves its leading edge";
    EXPECT_LT(qAlpha(coming.pixel(middle)), qAlpha(rest.pixel(middle)) / 4) << "the card comes from below";
    view.finishForTesting();
    EXPECT_EQ(view.pose(), EditByVoiceCardPose::at(1));
    EXPECT_EQ(renderCard(view).pixel(leadingEdge), rest.pixel(leadingEdge));

    // Out under reduced motion: a fade of 0.2 s, then hidden.
    view.setReducesMotion(true);
    view.setShown(false);
    view.seekForTesting(0.1);
    EXPECT_GT(view.pose().opacity, 0);
    EXPECT_LT(view.pose().opacity, 1);
    view.seekForTesting(0.19);
    // A fade in a straight line would stand at about 0.05 after 0.19 of 0.2 s, so the strict bound
    // asks for a curve that has already flattened out near its end.
    EXPECT_LT(view.pose().opacity, 0.05);
    view.finishForTesting();
    EXPECT_EQ(view.pose(), EditByVoiceCardPose::at(0));
}

// A change of phase settles: the waveform fades out of a phase that hides it
// instead of vanishing, and a change in the middle starts from what is drawn.
TEST(EditByVoicePanelRender, TheWaveformFadesWithAChangeOfPhase) {
    testing::ensureApplication();
    EditByVoicePanelView view(PillAppearance::liquidGlass);
    view.setReducesMotion(true);
    view.setContent(content(Phase::listening, "Listening. Say what to change."));
    EXPECT_EQ(view.waveformOpacity(), 0) << "the waveform fades in from the card's first phase";
    view.finishForTesting();
    EXPECT_EQ(view.waveformOpacity(), 1);
    view.setContent(content(Phase::replaced, "Replaced."));
    // No time has been given to the animation yet, so the value must still be the old one; a jump
    // here would show as a flicker.
    EXPECT_EQ(view.waveformOpacity(), 1) << "the change starts where the old phase stood";
    view.seekForTesting(0.1);
    const double halfway = view.waveformOpacity();
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 1);
    view.setContent(content(Phase::rewriting, "Rewriting\u2026"));
    // The phase changes while the fade is under way. The new change must take over the opacity
    // reached so far, not restart from 0 or 1.
    EXPECT_NEAR(view.waveformOpacity(), halfway, 1e-9);
    view.finishForTesting();
    EXPECT_EQ(view.waveformOpacity(), 1);
    // Content that keeps its phase does not start a change.
    EditByVoicePanelContent again = content(Phase::rewriting, "Rewriting\u2026");
    again.waveform.push(0.5);
    // Levels arrive many times within one phase. If each new content started a change, the card
    // would never come to rest while someone speaks.
    view.setContent(again);
    EXPECT_FALSE(view.isAnimatingForTesting());
}

} // namespace
} // namespace quillotte
