/*
 * Tests the editorial building blocks from arithmetic up to widgets: static functions and layout
 * structs are checked on plain values, then cards, rows, buttons, stat cells and text blocks are
 * laid out, drawn, clicked and read by accessibility. Tests that make widgets use the
 * EditorialViews fixture, which sees to the application object first; the plain tests touch no
 * widget. Geometry is read only after layOut or an explicit show and processEvents, because Qt
 * puts off layout work until then. Drawing is judged by sampling single pixels, or by the mean row
 * of the dark ink.
 */
#include "DictationUI/Editorial/ChangePill.h"
#include "DictationUI/Editorial/DictationRow.h"
#include "DictationUI/Editorial/EditorialButtons.h"
#include "DictationUI/Editorial/EditorialCard.h"
#include "DictationUI/Editorial/EditorialPage.h"
#include "DictationUI/Editorial/EditorialRows.h"
#include "DictationUI/Editorial/EditorialStatStrip.h"
#include "DictationUI/Kit/AppIconView.h"
#include "DictationUI/Kit/EnvironmentAware.h"
#include "DictationUI/Kit/FirstBaselineRow.h"
#include "DictationUI/Kit/Fonts.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Motion/NumericRoll.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>

namespace quillotte {
namespace {

class EditorialViews : public ::testing::Test {
protected:
    // A QWidget can't be made before the application object exists, so this runs ahead of each
    // test body.
    void SetUp() override { testing::ensureApplication(); }

    // Lays a widget out at a width and its height for that width.
    static void layOut(QWidget& w, int width) {
        // Widgets with wrapping text have a height that depends on their width, and their size
        // hint alone would give the wrong one. Others don't answer heightForWidth, so the hint is
        // used for them.
        w.resize(width, w.hasHeightForWidth() ? w.heightForWidth(width) : w.sizeHint().height());
        w.show();
        // Showing posts layout requests; running the events carries them out, so that callers can
        // read the geometry straight away.
        QCoreApplication::processEvents();
    }
};

TEST(EditorialCardWash, OnlyAWarmCardCarriesItsTintFromTheTop) {
    const Rgba tint{1, 0.5, 0, 1};
    EXPECT_EQ(EditorialCardWash::fill(EditorialCardVariant::plain, tint), std::nullopt);
    const auto warm = EditorialCardWash::fill(EditorialCardVariant::warm, tint);
    ASSERT_TRUE(warm);
    EXPECT_NEAR(warm->top.alpha, 0.1, 1e-12);
    EXPECT_EQ(warm->bottom.alpha, 0);
    // The second argument scales the wash: at full strength the top carries a tenth of the tint,
    // at 0.5 half of that.
    EXPECT_NEAR(EditorialCardWash::gradient(tint, 0.5).top.alpha, 0.05, 1e-12);
}

TEST_F(EditorialViews, CardsFillTheirWidthWithThePaddedContentAtTheLeadingEdge) {
    // No tint gives a plain card, so callers can pass an optional colour on without choosing the
    // variant themselves.
    EditorialCard* plain = EditorialCard::tinted(std::nullopt);
    EXPECT_EQ(plain->variant(), EditorialCardVariant::plain);
    auto* content = new TextBlock("Words today", EditorialStyles::cardTitle({}));
    plain->addContent(content);
    layOut(*plain, 400);
    EXPECT_EQ(content->geometry().topLeft(), QPoint(20, 20));
    // The padding of 20 counts above and below, which makes 40 on top of the content's own height.
    EXPECT_EQ(plain->height(), content->height() + 40);
    const QImage image = testing::renderOverDesktop(*plain);
    // The warm card is made, drawn and deleted in here, so only its picture lives on for the
    // comparison. Its width of 400 matches the plain card's, which lets one x serve both pictures.
    const QImage warmImage = [] {
        EditorialCard* warm = EditorialCard::tinted(DynamicColor::fixed({1, 0, 0, 1}));
        warm->addContent(new TextBlock("Words today", EditorialStyles::cardTitle({})));
        warm->resize(400, 80);
        QImage out = testing::renderOverDesktop(*warm);
        delete warm;
        return out;
    }();
    // The wash is red at the top edge and gone at the bottom.
    const int x = image.width() / 2;
    // Both cards are drawn over the same desktop, so the difference in red comes from the wash. At
    // the bottom each picture is sampled 2 pixels above its own edge, since their heights needn't
    // be equal.
    EXPECT_GT(qRed(warmImage.pixel(x, 2)), qRed(image.pixel(x, 2)) + 5);
    EXPECT_NEAR(qRed(warmImage.pixel(x, warmImage.height() - 2)), qRed(image.pixel(x, image.height() - 2)), 2);
    delete plain;
}

TEST_F(EditorialViews, CardAndRowPanelCornersAreContinuousNotCircularArcs) {
    EditorialCard card(EditorialCardVariant::plain, EditorialColors::color(ColorToken::brandFill));
    EditorialRows rows;
    const std::pair<const char*, QWidget*> panels[] = {{"card", &card}, {"rows", &rows}};
    for (const auto& [name, panel] : panels) {
        panel->resize(200, 100);
        // Starts from a clear image and leaves out the window background, so that a pixel's alpha
        // is the panel's own coverage there.
        QImage image(panel->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        panel->render(&image, {}, {}, QWidget::DrawChildren);
        // The fill may be translucent, so the corners are compared with the alpha at the middle
        // and not with 255.
        const int inside = qAlpha(image.pixel(100, 50));
        ASSERT_GT(inside, 0);
        // Halfway down a 16-point corner a circular arc already reaches x 1;
        // the continuous curve, starting further along the edge, only about x 1.8.
        EXPECT_LT(qAlpha(image.pixel(1, 10)), inside / 2) << name;
        // Two columns further in the panel must be fully covered. This bounds the curve from the
        // other side: a corner cut too deep would pass the check above but fail here.
        EXPECT_NEAR(qAlpha(image.pixel(3, 10)), inside, 1) << name;
    }
}

TEST_F(EditorialViews, TheProminentButtonsCornersAreContinuous) {
    EditorialProminentButton button("Finish");
    button.resize(120, 40);
    QImage image(button.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    button.render(&image, {}, {}, QWidget::DrawChildren);
    // Sampled halfway down the left side, well away from the corners, as the measure of full
    // coverage.
    const int inside = qAlpha(image.pixel(3, 20));
    ASSERT_GT(inside, 0);
    // Near the top of a 7-point corner a circular arc covers about half of
    // the first pixel; the continuous curve, starting further along, a sixth.
    EXPECT_LT(qAlpha(image.pixel(0, 4)), inside / 3);
}

TEST_F(EditorialViews, TheChangePillInksByDirectionAndIsSpokenAsItsText) {
    ViewEnvironment env;
    const Rgba tint{0.2, 0.6, 0.2, 1};
    // A rise takes the tint as ink and shows the arrow; anything else is in quiet ink at 0.75. The
    // fill keeps the opacity it was given in both cases.
    const auto up = ChangePill::look(true, tint, 0.12, env);
    EXPECT_TRUE(up.showsArrow);
    EXPECT_EQ(up.ink, tint);
    EXPECT_NEAR(up.fill.alpha, 0.12, 1e-12);
    const auto down = ChangePill::look(false, tint, 0.12, env);
    EXPECT_FALSE(down.showsArrow);
    EXPECT_NEAR(down.ink.alpha, 0.75, 1e-12);
    // Increased contrast makes the quiet ink opaque but leaves the fill alone, and a fill opacity
    // of 0 stays 0.
    env.increaseContrast = true;
    EXPECT_EQ(ChangePill::look(false, tint, 0.12, env).ink.alpha, 1);
    EXPECT_NEAR(ChangePill::look(false, tint, 0.12, env).fill.alpha, 0.12, 1e-12);
    EXPECT_EQ(ChangePill::look(false, tint, 0, env).fill.alpha, 0);
    ChangePill pill("+12 % this week", true, DynamicColor::fixed(tint), 0.12);
    EXPECT_EQ(pill.accessibleName(), "+12 % this week");
    ChangePill flat("Same as last month", false, DynamicColor::fixed(tint), 0.12);
    EXPECT_GT(pill.sizeHint().width() - 13, 0);
    // The arrow must not make a pill taller, or pills with and without one would not line up side
    // by side.
    EXPECT_EQ(flat.sizeHint().height(), pill.sizeHint().height());
}

// One case for the page's vertical placement. A visibleHeight of 0 stands for a window not yet
// measured; columnY and document are the expected top of the column and height of the scrolled
// document.
struct PageRow {
    const char* name;
    bool centres;
    double visibleHeight;
    double contentHeight;
    double columnY;
    double document;
};

TEST(EditorialPageLayout, AShortPageCentresOnlyOnceItsHeightIsKnown) {
    // clang-format off
    const PageRow rows[] = {
        {"neverCentred",      false, 800, 200,  0,   244},
        {"centredWhenShort",  true,  800, 200,  278, 800},
        {"unmeasuredYet",     true,  0,   200,  0,   244},
        {"exactlyAsTall",     true,  800, 756,  0,   800},
        {"tallerScrolls",     true,  800, 1000, 0,   1044},
    };
    // clang-format on
    EditorialPageLayout layout;
    // The column is the content plus 44. With 200 of content it is 244 tall, so in a window of 800
    // it starts at (800 − 244) / 2 = 278, and the document fills the window. Content of 756 gives
    // exactly 800 and no offset, and 1000 gives 1044, which scrolls from the top. An unmeasured
    // window must not centre, as there is no height to centre in.
    for (const PageRow& row : rows) {
        SCOPED_TRACE(row.name);
        layout.centresWhenShort = row.centres;
        const auto p = layout.place(1000, row.visibleHeight, row.contentHeight);
        EXPECT_EQ(p.column.y, row.columnY);
        EXPECT_EQ(p.documentHeight, row.document);
        // Of the 44 points, 8 lie above the content, wherever the column itself stands.
        EXPECT_EQ(p.content.y, row.columnY + 8);
    }
}

TEST(EditorialPageLayout, TheColumnKeepsItsWidthAndPlace) {
    EditorialPageLayout layout;
    layout.maximumWidth = 600;
    // In a window narrower than the maximum the column takes all of it, and the content keeps 20
    // on each side: 400 − 40 = 360.
    EXPECT_EQ(layout.place(400, 500, 100).content, (RectF{20, 8, 360, 100}));
    EXPECT_EQ(layout.place(1000, 500, 100).column, (RectF{0, 0, 600, 144}));
    layout.alignment = EditorialPageLayout::Alignment::centre;
    // The column is 600 of 1000 wide, so 400 are left over: half of that, 200, stands before a
    // centred column. A trailing one starts at 400, and its content 20 further in, at 420.
    EXPECT_EQ(layout.place(1000, 500, 100).column.x, 200);
    layout.alignment = EditorialPageLayout::Alignment::trailing;
    EXPECT_EQ(layout.place(1000, 500, 100).content.x, 420);
}

TEST_F(EditorialViews, APageCentresItsColumnInTheWindowAfterLayout) {
    EditorialPageLayout layout;
    layout.centresWhenShort = true;
    layout.spacing = 24;
    EditorialPage page(layout);
    auto* first = new EditorialEmptyState("Nothing yet", QStringLiteral("Hold the trigger and speak."));
    auto* button = new QuietButton("Start");
    page.addContent(first);
    page.addContent(button);
    // The page isn't shown yet, so its height is unknown and it can't centre. The order here
    // matters: the same getter must give 500 once the events have run.
    EXPECT_EQ(page.visibleHeight(), 0);
    page.resize(600, 500);
    page.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(page.visibleHeight(), 500);
    const auto p = page.placement();
    EXPECT_GT(p.column.y, 100);
    // The placement is computed in fractions while widgets stand on whole pixels, so the expected
    // top is rounded the same way.
    EXPECT_EQ(page.column()->geometry().top(), static_cast<int>(std::lround(p.content.y)));
    // Children stand on the column's leading edge; a fixed button keeps its width.
    EXPECT_EQ(button->x(), 0);
    EXPECT_EQ(button->width(), button->sizeHint().width());
    EXPECT_EQ(first->width(), page.column()->width());
    // bottom() is the last pixel row inside a widget, so 1 more is taken off to get the real gap
    // between the two.
    EXPECT_EQ(button->y() - first->geometry().bottom() - 1, 24);
}

TEST_F(EditorialViews, RowsStackWithInsetDividersAndKeepTheirMinimumHeight) {
    EditorialRows rows;
    rows.addRow(new EditorialRow("Sounds", std::nullopt, nullptr));
    // Dividers come between rows, so a single row has none and three rows have two.
    EXPECT_TRUE(rows.dividers().empty());
    // Covers three things in one row: a title that must wrap, a detail that is given but empty,
    // and a trailing control to be centred beside the tall text.
    auto* wrapped = new EditorialRow(QString("A title long enough to wrap ").repeated(6), QString(""), new QuietButton("Change"));
    rows.addRow(wrapped);
    rows.addRow(new EditorialValueRow("Build", "0.1.0 (42)"));
    layOut(rows, 360);
    ASSERT_EQ(rows.dividers().size(), 2u);
    EXPECT_EQ(rows.dividers()[0]->leadingInset(), 16);
    // The divider widget runs the full width; the inset of 16 belongs to what it draws, in line
    // with the titles, which also start at 16.
    EXPECT_EQ(rows.dividers()[0]->width(), 360);
    auto* first = static_cast<QVBoxLayout*>(rows.layout())->itemAt(0)->widget();
    // One line of text needs less than this, so 40 shows the minimum height at work.
    EXPECT_EQ(first->height(), 40);
    // An empty detail is no detail; a long title wraps and the trailing control stays centred.
    EXPECT_EQ(wrapped->detailText(), nullptr);
    EXPECT_GT(wrapped->height(), 40);
    const QWidget* control = wrapped->trailing();
    EXPECT_NEAR(control->geometry().center().y(), wrapped->height() / 2.0, 1.5);
    EXPECT_EQ(wrapped->titleText()->x(), 16);
}

// A control taller than one line of text makes the row taller; the title
// stays centred on the control rather than standing at the row's top.
TEST_F(EditorialViews, ATitleStandsCentredOnATallerControl) {
    EditorialRows rows;
    auto* control = new QWidget;
    control->setFixedSize(120, 34);
    auto* row = new EditorialRow("Starting", std::nullopt, control);
    rows.addRow(row);
    layOut(rows, 560);
    const QRect title = row->titleText()->geometry();
    // Makes sure the control really is the taller of the two; otherwise equal centres would say
    // nothing about the title being moved.
    EXPECT_LT(title.height(), control->height());
    // Allows one pixel, since centres of odd and even heights can't agree exactly on whole pixels.
    EXPECT_NEAR(title.center().y(), control->geometry().center().y(), 1);
}

// A card whose other rows are hidden (a refusal not yet said, a microphone
// that is not missing) shows no divider under the one row it shows.
TEST_F(EditorialViews, ADividerStandsOnlyBetweenTwoShownRows) {
    // dividers[i] is the one between rows i and i + 1. It is expected to show when row i + 1 shows
    // and some row before it does too: with the middle of three hidden, the first divider goes and
    // the second stays, so one line still parts the two rows.
    struct Row {
        const char* name;
        std::vector<bool> shown;
        std::vector<bool> dividers;
    };
    // clang-format off
    const Row rows[] = {
        {"onlyTheFirst",      {true,  false},        {false}},
        {"onlyTheSecond",     {false, true},         {false}},
        {"both",              {true,  true},         {true}},
        {"hiddenInTheMiddle", {true,  false, true},  {false, true}},
        {"firstHidden",       {false, true,  true},  {false, true}},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* card = new EditorialRows;
        layout->addWidget(card);
        std::vector<QWidget*> made;
        for (std::size_t i = 0; i < row.shown.size(); ++i) {
            made.push_back(new EditorialRow(QString("Row %1").arg(i), std::nullopt, nullptr));
            card->addRow(made.back());
        }
        // Hidden before the window shows, as the panes do, and after.
        for (std::size_t i = 0; i < made.size(); ++i) made[i]->setVisible(row.shown[i]);
        // The window is larger than the card needs and is shown only after the rows got their
        // visibility. isVisible() is false for any child of a hidden window, so the dividers can
        // be judged only from here on.
        window.resize(360, 300);
        window.show();
        QApplication::processEvents();
        // Hidden rows keep their dividers in the list, so the number follows the rows added, not
        // those shown. The indexing below relies on it.
        ASSERT_EQ(card->dividers().size(), row.dividers.size());
        for (std::size_t i = 0; i < row.dividers.size(); ++i)
            EXPECT_EQ(card->dividers()[i]->isVisible(), row.dividers[i]) << "divider " << i;
    }
    // Showing a hidden row later brings its divider back.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* card = new EditorialRows;
    layout->addWidget(card);
    card->addRow(new EditorialRow("Open at login", std::nullopt, nullptr));
    auto* refused = new EditorialRow("The desktop did not accept that.", std::nullopt, nullptr);
    card->addRow(refused);
    refused->hide();
    window.show();
    QApplication::processEvents();
    EXPECT_FALSE(card->dividers()[0]->isVisible());
    refused->show();
    // The visibility is read only after the events have run, which leaves the card room to update
    // its dividers later than the show() call itself.
    QApplication::processEvents();
    EXPECT_TRUE(card->dividers()[0]->isVisible());
}

TEST_F(EditorialViews, TextsFromDataAreShownAndSpokenExactly) {
    // Texts with markers of their own catch a name built by chained arg() calls: after "%1: %2"
    // takes this title, a second call would fill the title's own %1, the lowest marker left, and
    // not the place meant for the value.
    const QString title = "%1 of %d & <b>things</b>";
    EditorialValueRow row(title, "%2");
    EXPECT_EQ(row.accessibleName(), "%1 of %d & <b>things</b>: %2");
    // One element: the title and the value are not read again on their own.
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&row);
    ASSERT_NE(element, nullptr);
    // With no children, a reader can't step into the row and hear the parts again after the full
    // name.
    EXPECT_EQ(element->childCount(), 0);
    EXPECT_EQ(element->text(QAccessible::Name), "%1 of %d & <b>things</b>: %2");
    row.setValue("%3");
    // The interface was fetched before setValue, so the name has to follow the row and not be a
    // copy from the start.
    EXPECT_EQ(element->text(QAccessible::Name), "%1 of %d & <b>things</b>: %3");
    EXPECT_EQ(row.valueLabel()->text(), "%3");
    row.setValue("%2");
    EXPECT_EQ(row.valueLabel()->text(), "%2");
    // A label left to detect the format by itself could take markup in a value as rich text and
    // drop the tags.
    EXPECT_EQ(row.valueLabel()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(row.valueLabel()->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_EQ(row.row()->titleText()->text(), title);
    QuietButton both("Save & close");
    EXPECT_EQ(both.title(), "Save & close");
    EXPECT_EQ(both.accessibleName(), "Save & close");
    // Qt turns a single & in a button's text into a keyboard mnemonic. An empty shortcut shows
    // that the title was shown as written, without becoming one.
    EXPECT_TRUE(both.shortcut().isEmpty());
    // Here an empty detail still makes a text block, and only nullopt makes none. EditorialRow
    // differs: it treats an empty detail as absent.
    EditorialEmptyState state("No dictations", QString(""));
    ASSERT_NE(state.detailText(), nullptr);
    EXPECT_EQ(state.detailText()->text(), "");
    EXPECT_EQ(EditorialEmptyState("No dictations", std::nullopt).detailText(), nullptr);
}

TEST_F(EditorialViews, EmptyStateKeepsItsGapForAnEmptyDetail) {
    EditorialEmptyState state("No dictations", QString(""));
    layOut(state, 300);
    // The gap of 8 is kept though the block below it has no height, so an empty detail still takes
    // its space in the layout.
    EXPECT_EQ(state.detailText()->y() - state.titleText()->geometry().bottom() - 1, 8);
    EXPECT_EQ(state.detailText()->height(), 0);
}

// hover is the progress of the hover fade from 0 to 1, not a flag. quiet and prominent hold the
// expected opacity of the whole button and of its fill, in that order.
struct LookRow {
    const char* name;
    bool pressed;
    bool enabled;
    double hover;
    EditorialButtonLook quiet;
    EditorialButtonLook prominent;
};

TEST(EditorialButtonLook, PressedWinsOverDisabledAndHoverChangesOnlyTheFill) {
    // clang-format off
    const LookRow rows[] = {
        {"resting",         false, true,  0, {1,   0.25}, {1,    1}},
        {"hovered",         false, true,  1, {1,   1},    {1,    0.88}},
        {"pressed",         true,  true,  1, {0.6, 1},    {0.75, 0.88}},
        {"disabled",        false, false, 0, {0.4, 0.25}, {0.4,  1}},
        {"pressedDisabled", true,  false, 0, {0.6, 0.25}, {0.75, 1}},
    };
    // clang-format on
    for (const LookRow& row : rows) {
        // Pressed is looked at before disabled, so the last row gives 0.6 and 0.75, not 0.4. Hover
        // takes the quiet fill from 0.25 up to 1 and the prominent one from 1 down to 0.88, and
        // never touches the opacity.
        SCOPED_TRACE(row.name);
        const auto q = EditorialButtonLook::quiet(row.pressed, row.enabled, row.hover);
        const auto p = EditorialButtonLook::prominent(row.pressed, row.enabled, row.hover);
        EXPECT_DOUBLE_EQ(q.opacity, row.quiet.opacity);
        EXPECT_DOUBLE_EQ(q.fillOpacity, row.quiet.fillOpacity);
        EXPECT_DOUBLE_EQ(p.opacity, row.prominent.opacity);
        EXPECT_DOUBLE_EQ(p.fillOpacity, row.prominent.fillOpacity);
    }
}

TEST_F(EditorialViews, ButtonsTakeClicksInTheirShapeAndFadeTheirHover) {
    QuietButton quiet("Remove", true, "checkmark");
    quiet.resize(quiet.sizeHint());
    int clicks = 0;
    QObject::connect(&quiet, &QAbstractButton::clicked, [&] { ++clicks; });
    // The pixel at (1, 1) lies in the widget's rectangle but outside the capsule's round end, so
    // the click must not count.
    QTest::mouseClick(&quiet, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(clicks, 0);
    QTest::mouseClick(&quiet, Qt::LeftButton, {}, quiet.rect().center());
    EXPECT_EQ(clicks, 1);
    EditorialProminentButton prominent("Finish");
    prominent.resize(prominent.sizeHint());
    // Both buttons add to the same counter, hence 2 below. The prominent button takes a click at
    // the very point where the quiet one doesn't.
    QObject::connect(&prominent, &QAbstractButton::clicked, [&] { ++clicks; });
    QTest::mouseClick(&prominent, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(clicks, 2);
    // Padding: 8 and 4 around a 12-point label; 14 and 7 around a 13-point one.
    EXPECT_EQ(prominent.sizeHint().height(), static_cast<int>(std::ceil(QFontMetricsF(Fonts::systemFont(13)).height() + 14)));

    // The event is sent by hand, so the test doesn't depend on where the real pointer is. The
    // point (5, 5) lies inside both shapes.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&quiet, &enter);
    EXPECT_TRUE(quiet.isHovered());
    // Read straight after the event: the button already counts as hovered, but its fade has not
    // reached the end.
    EXPECT_LT(quiet.hoverProgress(), 1);
    quiet.finishAnimations();
    EXPECT_EQ(quiet.look().fillOpacity, 1);
    ViewEnvironment reduced;
    reduced.reduceMotion = true;
    prominent.setEnvironment(reduced);
    QCoreApplication::sendEvent(&prominent, &enter);
    // With reduced motion the hover takes full effect at once, with no call to finishAnimations.
    EXPECT_EQ(prominent.hoverProgress(), 1);
    EXPECT_DOUBLE_EQ(prominent.look().fillOpacity, 0.88);
    prominent.setEnabled(false);
    EXPECT_EQ(prominent.look().opacity, 0.4);
}

// The quiet button's hover, like its clicks, counts only inside the capsule:
// the corners of its rectangle are outside it.
TEST_F(EditorialViews, TheQuietButtonIsHoveredOnlyInsideItsCapsule) {
    QuietButton quiet("Remove");
    quiet.resize(quiet.sizeHint());
    const QPointF corner(1, 1);
    const QPointF middle = QRectF(quiet.rect()).center();
    // Qt sends an enter event when the pointer comes into the rectangle, which includes the
    // corners, so the button has to test the position itself.
    QEnterEvent enter(corner, corner, corner);
    QCoreApplication::sendEvent(&quiet, &enter);
    EXPECT_FALSE(quiet.isHovered()) << "entering at a corner";
    // Moving from a corner into the capsule never leaves the widget, so no second enter event
    // comes. The button has to follow hover moves in both directions; the last point is the old
    // position.
    QHoverEvent intoCapsule(QEvent::HoverMove, middle, middle, corner);
    QCoreApplication::sendEvent(&quiet, &intoCapsule);
    EXPECT_TRUE(quiet.isHovered());
    QHoverEvent backToCorner(QEvent::HoverMove, corner, corner, middle);
    QCoreApplication::sendEvent(&quiet, &backToCorner);
    EXPECT_FALSE(quiet.isHovered());
}

TEST_F(EditorialViews, FactsStandOnOneLineWhenTheyFitElseStacked) {
    DictationRowFacts facts({"Thunderbird", "42 words, 2 fixes"});
    const int ideal = facts.sizeHint().width();
    // The preferred width is the one at which everything fits on one line, so it must count as
    // fitting; 20 points less must not.
    EXPECT_TRUE(facts.isOneLineAt(ideal));
    EXPECT_FALSE(facts.isOneLineAt(ideal - 20));
    // The dot that parts the name from the counts belongs to the one-line form. Stacked, the
    // counts stand on their own line and the name goes without it.
    EXPECT_TRUE(facts.oneLineName()->text().endsWith(QStringLiteral(" \u00B7")));
    EXPECT_EQ(facts.stackedName()->text(), "Thunderbird");
    layOut(facts, ideal);
    // Within a point, because the gap is a fraction and widgets stand on whole pixels.
    EXPECT_NEAR(facts.oneLineCounts()->x() - facts.oneLineName()->geometry().right() - 1, 3.6, 1);
    EXPECT_GT(facts.heightForWidth(ideal - 20), facts.heightForWidth(ideal));
}

TEST_F(EditorialViews, ADictationRowLinesItsFirstLineUpOnOneBaseline) {
    auto* trailing = new QuietButton("Copy");
    // Long enough to run over two lines at this width, so that the limit and the cut can be
    // checked further down.
    const QString preview = QString("so the plan for tomorrow is to move the standup to ten and then we review ").repeated(3);
    DictationRow row("org.mozilla.Thunderbird", "9:41", {"Thunderbird", "42 words"}, preview, 16, trailing);
    layOut(row, 420);
    DictationRowLine* line = row.line();
    // The controls stand in a box one 17-point serif line tall, top-aligned.
    EXPECT_EQ(line->trailingBox()->height(), static_cast<int>(std::ceil(DictationRowLine::rowTitleLineHeight())));
    EXPECT_EQ(trailing->y(), 0);
    // The box is exactly as wide as its control and ends at the line's last pixel, so the controls
    // of rows under each other line up at the right.
    EXPECT_EQ(line->trailingBox()->width(), trailing->sizeHint().width());
    EXPECT_EQ(line->trailingBox()->geometry().right(), line->width() - 1);
    // The time's baseline and the trailing box's line up.
    const double timeBaseline = line->timeText()->mapTo(line, QPoint(0, 0)).y() + line->timeText()->firstBaseline();
    // The box has no text of its own, so its baseline is taken to be the ascender of the row
    // title's font below its top. Every y is mapped to the line first, as the widgets have
    // different parents.
    const double boxBaseline = line->trailingBox()->mapTo(line, QPoint(0, 0)).y() + DictationRowLine::rowTitleAscender();
    EXPECT_NEAR(timeBaseline, boxBaseline, 1);
    // The icon's bottom sits 1 point below the facts' baseline.
    const double factsBaseline = line->facts()->mapTo(line, QPoint(0, 0)).y() + line->facts()->baselineAt(line->facts()->width());
    // bottom edge as y plus height, not QRect's bottom(), so no correction by 1 is needed.
    EXPECT_NEAR(line->icon()->mapTo(line, QPoint(0, 0)).y() + line->icon()->height(), factsBaseline + 1, 1);
    EXPECT_TRUE(line->icon()->showsPlaceholder());
    // The preview stops at two lines, truncated; the texts stand 16 points in.
    const auto layout = row.preview()->layoutFor(row.preview()->width());
    // The whole text would need more than two lines here; truncated tells that the layout knows it
    // left some out.
    EXPECT_EQ(layout.lines.size(), 2u);
    EXPECT_TRUE(layout.truncated);
    EXPECT_EQ(row.preview()->x(), 16);
    EXPECT_GE(row.height(), 40);
}

TEST_F(EditorialViews, ANarrowRowGivesWayFactsFirstAndKeepsTheControls) {
    auto* trailing = new QuietButton("Copy");
    DictationRow row("", "10:05", {"A very long application name", "1,204 words, 12 fixes"}, "ok", 0, trailing);
    layOut(row, 260);
    // The control and the time both keep their full preferred widths, so the shortage falls on the
    // facts alone, which give up their single line.
    EXPECT_EQ(row.line()->trailingBox()->width(), trailing->sizeHint().width());
    EXPECT_EQ(row.line()->timeText()->width(), row.line()->timeText()->sizeHint().width());
    EXPECT_FALSE(row.line()->facts()->isOneLineAt(row.line()->facts()->width()));
    EXPECT_EQ(row.preview()->layoutFor(row.preview()->width()).lines.size(), 1u);
}

TEST(EditorialStatCell, TheSpokenSentence) {
    // The label comes first, then the number, then the detail after a full stop. An empty detail
    // is left out like a missing one, and a spoken number replaces the shown one: "1.2k" is read
    // as "1,204".
    EXPECT_EQ(EditorialStatCell::spokenText("1,204", "Words", std::nullopt, std::nullopt), "Words: 1,204");
    EXPECT_EQ(EditorialStatCell::spokenText("1,204", "Words", std::string("since Monday"), std::nullopt),
              "Words: 1,204. since Monday");
    EXPECT_EQ(EditorialStatCell::spokenText("1.2k", "Words", std::string(""), std::string("1,204")), "Words: 1,204");
}

// A stat cell and an empty state are each read once, as one element: their
// texts are not read again on their own.
TEST_F(EditorialViews, AStatCellAndAnEmptyStateAreEachOneElement) {
    struct Case {
        QWidget* view;
        QString spoken;
    };
    EditorialStatCell cell("1,204", "Words", QStringLiteral("since Monday"), QStringLiteral("1204"));
    EditorialEmptyState both("No dictations yet.", QStringLiteral("Hold the trigger and speak."));
    // A null string given as detail must leave no trace in the name, in particular no comma after
    // the title; the missing title in the next case likewise leaves none before the detail.
    EditorialEmptyState noDetail("No dictations yet.", QString());
    EditorialEmptyState noTitle(QString(), QStringLiteral("Search looks at the words."));
    const Case cases[] = {
        {&cell, "Words: 1204. since Monday"},
        {&both, "No dictations yet., Hold the trigger and speak."},
        {&noDetail, "No dictations yet."},
        {&noTitle, "Search looks at the words."},
    };
    for (const Case& c : cases) {
        // A null interface would be used on the next lines, so each case stops the test before
        // that.
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(c.view);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->childCount(), 0) << c.spoken.toStdString();
        EXPECT_EQ(element->role(), QAccessible::StaticText) << c.spoken.toStdString();
        EXPECT_EQ(element->text(QAccessible::Name), c.spoken);
    }
    // The shown and the spoken number are set together; the detail from the constructor has to
    // stay in the sentence.
    cell.setNumber("1,210", QStringLiteral("1210"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&cell)->text(QAccessible::Name), "Words: 1210. since Monday");
}

TEST_F(EditorialViews, AStatStripDividesItsCellsAndTheNumbersShrinkBeforeTheyTruncate) {
    EditorialStatStrip strip;
    auto* words = new EditorialStatCell("1,204", "Words", QStringLiteral("since Monday"));
    auto* speed = new EditorialStatCell("132", "Words a minute");
    // Far too long for a third of the strip, which forces this number to shrink while its
    // neighbours needn't.
    auto* wide = new EditorialStatCell("12,345,678,901", "Characters");
    strip.addView(words);
    strip.addView(speed);
    strip.addView(wide);
    layOut(strip, 480);
    ASSERT_EQ(strip.dividers().size(), 2u);
    const QWidget* divider = strip.dividers()[0];
    EXPECT_EQ(divider->height(), 48);
    EXPECT_EQ(divider->y(), 0);
    // 16 points on each side of the divider; the 1 taken off makes up for right() naming the last
    // pixel inside.
    EXPECT_EQ(divider->x() - words->geometry().right() - 1, 16);
    EXPECT_EQ(speed->x() - divider->geometry().right() - 1, 16);
    EXPECT_EQ(words->y(), speed->y());
    EXPECT_EQ(words->accessibleName(), "Words: 1,204. since Monday");
    const auto number = wide->numberText()->layoutFor(wide->numberText()->width());
    // The number must have shrunk, but no further than 0.6 of its size, and it must still stand on
    // one line.
    EXPECT_LT(number.scale, 1);
    EXPECT_GE(number.scale, 0.6);
    EXPECT_EQ(number.lines.size(), 1u);
    EXPECT_EQ(speed->detailText(), nullptr);
}

TEST(NumericRoll, PlacesLineUpFromTheRight) {
    using P = NumericRoll::Place;
    // Places are matched from the right, so that units stay over units when the length changes. A
    // 0 marks a place with no character on that side: from 999 to 1,000 the "1" and the comma come
    // in from nothing, and from 12 to 9 the "1" goes out to nothing.
    EXPECT_EQ(NumericRoll::places(U"1,204", U"1,210"),
              (std::vector<P>{{U'1', U'1'}, {U',', U','}, {U'2', U'2'}, {U'0', U'1'}, {U'4', U'0'}}));
    EXPECT_EQ(NumericRoll::places(U"999", U"1,000"),
              (std::vector<P>{{0, U'1'}, {0, U','}, {U'9', U'0'}, {U'9', U'0'}, {U'9', U'0'}}));
    EXPECT_EQ(NumericRoll::places(U"12", U"9"), (std::vector<P>{{U'1', 0}, {U'2', U'9'}}));
    EXPECT_TRUE(NumericRoll::places(U"", U"").empty());
    EXPECT_EQ(NumericRoll::animation(false), PillMotion::countUp);
    EXPECT_EQ(NumericRoll::animation(true), PillMotion::reducedFade);
}

// Counting up the old character rises out and the new one rises in from
// below; counting down both move the other way; under Reduce Motion neither
// leaves the line.
TEST(NumericRoll, CharactersMoveUpOrDownByTheDirectionOfTheCount) {
    // The offsets are expected positions along the roll, 0 being the line itself, negative above
    // it and positive below.
    struct Row {
        const char* name;
        double progress;
        bool reduceMotion;
        bool countsDown;
        double leaving;
        double entering;
    };
    // clang-format off
    const Row rows[] = {
        {"upAtStart",        0,    false, false,  0,     1},
        {"upHalfway",        0.5,  false, false, -0.5,   0.5},
        {"upAtEnd",          1,    false, false, -1,     0},
        {"downAtStart",      0,    false, true,   0,    -1},
        {"downHalfway",      0.25, false, true,   0.25, -0.75},
        {"downAtEnd",        1,    false, true,   1,     0},
        {"reducedUp",        0.5,  true,  false,  0,     0},
        {"reducedDown",      0.5,  true,  true,   0,     0},
    };
    // clang-format on
    for (const Row& row : rows) {
        // Counting up, the old character stands at −progress and the new one at 1 − progress;
        // counting down turns both signs. At 0.25 downwards that gives 0.25 and −0.75, so the two
        // always stay one step apart unless motion is reduced.
        SCOPED_TRACE(row.name);
        EXPECT_DOUBLE_EQ(NumericRoll::leavingOffset(row.progress, row.reduceMotion, row.countsDown), row.leaving);
        EXPECT_DOUBLE_EQ(NumericRoll::enteringOffset(row.progress, row.reduceMotion, row.countsDown), row.entering);
    }
}

// Where the ink of a column range sits, as the mean row of its dark pixels.
double inkRow(const QImage& image, int fromX, int toX) {
    // Counts the pixels darker than 160 in columns fromX up to but not including toX. Every dark
    // pixel weighs the same, so the mean moves when glyphs do, even by part of their height.
    double sum = 0, count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = fromX; x < toX; ++x)
            if (qGray(image.pixel(x, y)) < 160) {
                sum += y;
                ++count;
            }
    // Real rows start at 0, so −1 can't be mistaken for one; it also avoids dividing by zero in an
    // empty range.
    return count > 0 ? sum / count : -1;
}

QImage drawn(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    // White is needed for inkRow: a clear pixel has a gray value of 0 and would count as ink.
    image.fill(Qt::white);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

TEST_F(EditorialViews, ANewNumberRollsItsChangedDigitsAndOnlyFadesUnderReduceMotion) {
    for (const bool reduceMotion : {false, true}) {
        SCOPED_TRACE(reduceMotion ? "reduce motion" : "full motion");
        EditorialStatCell cell("1,204", "Words", QStringLiteral("since Monday"));
        ViewEnvironment environment;
        environment.reduceMotion = reduceMotion;
        // Has to come before setNumber, since the environment decides whether the change rolls or
        // only fades.
        propagateEnvironment(&cell, environment);
        layOut(cell, 240);
        TextBlock* number = cell.numberText();
        const QImage before = drawn(cell);

        cell.setNumber("1,210");
        EXPECT_EQ(number->text(), "1,210");
        EXPECT_EQ(cell.accessibleName(), "Words: 1,210. since Monday");
        ASSERT_TRUE(number->isChanging());
        EXPECT_EQ(number->previousText(), "1,204");
        // Stops the change partway, so that the picture taken next is the same on every run.
        number->seekChangeForTesting(0.14);
        const QImage during = drawn(cell);
        number->finishChange();
        EXPECT_FALSE(number->isChanging());
        const QImage after = drawn(cell);

        // "1,2" stands still; the last two places change.
        const QFontMetricsF metrics(Painting::font(number->style()));
        // The columns come from the text's advance widths: up to "1,2" for the part that stands
        // still, and up to the full number for the part that changes. One pixel less and one more
        // keep edge pixels on the proper side.
        const int still = int(metrics.horizontalAdvance("1,2")) - 1;
        const int end = int(metrics.horizontalAdvance("1,210")) + 1;
        EXPECT_NEAR(inkRow(during, 0, still), inkRow(after, 0, still), 0.01);
        // The picture must differ from both ends; otherwise the seek would have landed on a
        // finished change or one not begun.
        EXPECT_NE(during, after);
        EXPECT_NE(during, before);
        // A fade leaves the ink at its height, so its mean row stays within 1 of the final one. A
        // roll has characters above or below the line and must move the mean by more than 2.
        // Starting at still + 2 keeps the last standing digit out of the range.
        if (reduceMotion)
            EXPECT_NEAR(inkRow(during, still + 2, end), inkRow(after, still + 2, end), 1.0);
        else
            EXPECT_GT(std::abs(inkRow(during, still + 2, end) - inkRow(after, still + 2, end)), 2.0);
    }
}

TEST_F(EditorialViews, ACellMadeAfreshRollsFromTheNumberShownBefore) {
    EditorialStatCell cell("12", "Dictations");
    // The cell already shows 12 and was never given another number; rollFrom only supplies the old
    // text from which to start the change.
    cell.rollFrom("11");
    EXPECT_TRUE(cell.numberText()->isChanging());
    EXPECT_EQ(cell.numberText()->previousText(), "11");
    EXPECT_EQ(cell.numberText()->text(), "12");
    EditorialStatCell same("12", "Dictations");
    // Rolling from the same number would animate nothing, so no change must begin.
    same.rollFrom("12");
    EXPECT_FALSE(same.numberText()->isChanging());
    // A number set without a roll replaces the old one at once.
    cell.numberText()->setText("13");
    // The roll started above is still running, so setText has to end it as well as replace the
    // text.
    EXPECT_FALSE(cell.numberText()->isChanging());
}

TEST_F(EditorialViews, TextBlocksWrapShrinkAndTruncateAsTheirStyleSays) {
    TextStyle one = EditorialStyles::label({}, std::nullopt, 1);
    TextBlock label("A label far too long for its place in the row", one);
    const double ideal = label.idealWidth();
    auto fits = label.layoutFor(ideal * 0.9);
    // Nine tenths of the width is made up by shrinking alone, which needs a scale of about 0.9 and
    // loses nothing.
    EXPECT_NEAR(fits.scale, 0.9, 0.02);
    EXPECT_FALSE(fits.truncated);
    auto cut = label.layoutFor(ideal * 0.5);
    // Half the width would need a scale of 0.5, but a label stops at 0.8, so the rest is cut.
    EXPECT_EQ(cut.scale, 0.8);
    EXPECT_TRUE(cut.truncated);
    TextStyle free = EditorialStyles::readingText({});
    TextBlock reading(QString("Words that wrap onto many lines. ").repeated(8), free);
    const auto wrapped = reading.layoutFor(200);
    EXPECT_GT(wrapped.lines.size(), 3u);
    EXPECT_FALSE(wrapped.truncated);
    // The 7 points are the gap between lines and there is one fewer of them than lines, so three
    // lines would have 14.
    EXPECT_NEAR(wrapped.height, wrapped.lines.size() * wrapped.lineHeight + (wrapped.lines.size() - 1) * 7.0, 1e-9);
}

// The label keeps to the lines it is given: one line shrinks and is cut,
// two lines wrap first and shrink only before the second line is cut, and
// no limit takes what the text needs.
TEST_F(EditorialViews, ALabelTakesAsManyLinesAsItsCallerAllows) {
    const QString text = QStringLiteral("Total words dictated this month");
    // lines is the limit passed to the style, with 0 for none. widthShare is the width offered as
    // a part of the text's width on one line. A laidOut of 0 means that no exact number of lines
    // is expected.
    struct Row {
        const char* name;
        int lines;
        double widthShare;
        std::size_t laidOut;
        bool truncated;
    };
    // clang-format off
    const Row rows[] = {
        {"oneLine",        1, 0.6,  1, true},
        {"twoLines",       2, 0.7,  2, false},
        {"twoLinesCut",    2, 0.2,  2, true},
        {"noLimit",        0, 0.2,  0, false},
    };
    // clang-format on
    for (const Row& row : rows) {
        // One line at 0.6 of the width is below the smallest scale of 0.8 and is cut. Two lines at
        // 0.7 offer 1.4 times the width needed, so the text wraps at full size. At 0.2 they offer
        // only 0.4 times, and even the smallest scale can't save it.
        SCOPED_TRACE(row.name);
        const TextStyle style = EditorialStyles::label({}, std::nullopt, row.lines);
        EXPECT_EQ(style.lineLimit, row.lines);
        TextBlock label(text, style);
        const auto layout = label.layoutFor(label.idealWidth() * row.widthShare);
        if (row.laidOut > 0) {
            EXPECT_EQ(layout.lines.size(), row.laidOut);
        } else {
            EXPECT_GT(layout.lines.size(), 2u);
        }
        EXPECT_EQ(layout.truncated, row.truncated);
        if (row.lines == 1) {
            EXPECT_EQ(layout.scale, 0.8);
        }
        if (!row.truncated) {
            EXPECT_EQ(layout.scale, 1);
        }
    }
    EXPECT_EQ(EditorialStyles::label({}).lineLimit, 2) << "two lines unless a caller says otherwise";
}

// A block measured once is measured again after its text or style changes.
TEST_F(EditorialViews, AMeasuredTextBlockFollowsANewTextAndStyle) {
    TextBlock reading("Short.", EditorialStyles::readingText({}));
    // Measured before the change on purpose: if sizes are kept between calls, those for the old
    // text now exist, and the later calls must not return them.
    const double shortWidth = reading.idealWidth();
    EXPECT_EQ(reading.layoutFor(200).lines.size(), 1u);
    reading.setText(QString("Words that wrap onto many lines. ").repeated(8));
    EXPECT_GT(reading.layoutFor(200).lines.size(), 3u);
    EXPECT_GT(reading.idealWidth(), shortWidth);
    const double height = reading.layoutFor(200).height;
    ViewEnvironment large;
    large.readingScale = 1.5;
    // The text stays the same here, so only the new style can account for the greater height.
    reading.setStyle(EditorialStyles::readingText(large));
    EXPECT_GT(reading.layoutFor(200).height, height);
}

TEST_F(EditorialViews, ReadingTextKeepsToItsMeasureOnlyWhenAskedTo) {
    // 65 × half the size: 455 points at 14, 357.5 at the floor of 11.
    EXPECT_EQ(EditorialStyles::readingText({}).maximumWidth, 0);
    // The measure follows the size after scaling: 65 × 7 = 455. At half scale the size would be 7,
    // is raised to 11, and gives 65 × 5.5 = 357.5; at 1.5 it is 21 and gives 682.5.
    EXPECT_DOUBLE_EQ(EditorialStyles::readingText({}, true).maximumWidth, 455);
    ViewEnvironment small;
    small.readingScale = 0.5;
    EXPECT_DOUBLE_EQ(EditorialStyles::readingText(small, true).maximumWidth, 357.5);
    ViewEnvironment large;
    large.readingScale = 1.5;
    EXPECT_DOUBLE_EQ(EditorialStyles::readingText(large, true).maximumWidth, 682.5);

    const QString paragraph = QString("A dictated sentence that runs on across the page. ").repeated(12);
    TextBlock measured(paragraph, EditorialStyles::readingText({}, true));
    TextBlock free(paragraph, EditorialStyles::readingText({}));
    const auto kept = measured.layoutFor(900);
    const QFontMetricsF metrics(Painting::font(EditorialStyles::readingText({})));
    // Measures each line afresh with the same font, leaving half a point for rounding.
    for (const QString& line : kept.lines) EXPECT_LE(metrics.horizontalAdvance(line), 455.5);
    EXPECT_GT(kept.lines.size(), free.layoutFor(900).lines.size());
    // A wider column changes nothing once the measure is reached, so the height asked for at 900
    // must be the one for 455. Otherwise the block would get too little height for its lines.
    EXPECT_EQ(measured.heightForWidth(900), measured.heightForWidth(455));
    EXPECT_LE(measured.sizeHint().width(), 455);
}

// A block narrower than its column (a maximum width), aligned or not, is
// given the height of the lines it wraps to at its own width.
TEST_F(EditorialViews, ATextBlockWithAMaximumWidthGetsEveryLineInAWiderColumn) {
    // Both cases are needed because an aligned widget gets its preferred size from the layout,
    // while one without alignment is stretched to its cell, so the height is worked out in
    // different ways.
    for (const Qt::Alignment alignment : {Qt::Alignment(), Qt::Alignment(Qt::AlignLeft)}) {
        SCOPED_TRACE(alignment ? "aligned" : "not aligned");
        QWidget column;
        auto* stack = new QVBoxLayout(&column);
        auto* detail = new TextBlock(QString("On Wayland only a desktop's global shortcuts or the input group can see "
                                             "the keyboard. Your desktop offers no global shortcuts: add yourself to "
                                             "the input group, then log out and in again."),
                                     EditorialStyles::readingText({}), &column);
        // This limit is set on the widget and not in the text style, so the block has to heed both
        // when it reports a height for the column's 700.
        detail->setMaximumWidth(300);
        stack->addWidget(detail, 0, alignment);
        // Takes up the free height below, so that the block gets only what it asked for and a
        // height too small would show.
        stack->addStretch(1);
        column.resize(700, 400);
        column.show();
        QCoreApplication::processEvents();
        ASSERT_LE(detail->width(), 300);
        EXPECT_GT(detail->layoutFor(detail->width()).lines.size(), 2u);
        // The lines are laid out again at the width the block really got; its height must hold
        // them all, rounded up to a whole pixel.
        EXPECT_GE(detail->height(), std::ceil(detail->layoutFor(detail->width()).height));
    }
}

} // namespace
} // namespace quillotte
