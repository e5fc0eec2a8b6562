/*
 * Drives the real sound map widgets and checks what they show, how they are laid out, what a
 * screen reader meets and what a press does. Most tests build a SoundMapModel from sampleMap(),
 * give it to a SoundMapView with a ManualScheduler, and find the parts by object name. A press
 * starts a task that reaches the ListWriter when the scheduler is drained, and the view then draws
 * its buttons anew, so they must be fetched again. The last tests cover the strip of bars, inside
 * its page and alone. The application must exist before any widget is made.
 */
#include "DictationUI/Teach/SoundMapView.h"
#include "DictationCore/Teach/TeachRecorderError.h"
#include "DictationCore/Teach/TeachStrings.h"
#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Design/EditorialType.h"
#include "DictationUI/Editorial/EditorialButtons.h"
#include "DictationUI/Kit/BorderedButton.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Teach/SoundMapCopy.h"
#include "DictationUI/Teach/TakeStripView.h"
#include "DictationUI/Voice/MacSoundMapPage.h"
#include "DictationUI/tests/Teach/TeachScreenshots.h"
#include "DictationUI/tests/support/AccessibleTree.h"
#include "DictationUI/tests/support/QtTestApplication.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QFontMetricsF>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

namespace quillotte {
namespace {

class ListWriter final : public SoundMapWriter {
public:
    std::vector<std::string> words;
    // Read when the write runs, not when the button is pressed, so set it before draining the
    // scheduler.
    bool fails = false;
    Task<tl::expected<void, AnyError>> addWord(std::string word) override { return write(this, std::move(word)); }
    Task<tl::expected<void, AnyError>> acceptPair(std::string heard, std::string meant) override {
        return write(this, heard + "→" + meant);
    }

private:
    // Only writes that succeed are listed; a failing one leaves `words` as it was.
    static Task<tl::expected<void, AnyError>> write(ListWriter* self, std::string entry) {
        if (self->fails) co_return tl::unexpected(AnyError(TeachRecorderError::engineUnavailable));
        self->words.push_back(std::move(entry));
        co_return tl::expected<void, AnyError>{};
    }
};

// The totals and the listed words are independent: 212 less 188 is 24, while the words add up to 7
// misses. The three words, two pairs and one sound decide how many rows and buttons the tests
// below expect.
SoundMap sampleMap() {
    SoundMap map;
    map.wordsSaid = 212;
    map.wordsLanded = 188;
    map.unread = 1;
    map.missedWords = {{"Quillotte", 3, 3, "quill lot"}, {"thyme", 2, 2, "time"}, {"of", 2, 9, std::nullopt}};
    map.pairs = {{"time", "thyme", 2}, {"sea", "see", 1}};
    map.sounds = {{"th", 2.4, "thyme"}};
    return map;
}

// Returns a widget without a parent, so the caller must hand it to a view that takes it over. The
// content mixes kept, skipped, missed and empty sentences, with peaks from 0.2 to 0.44, to give
// the screenshot one of each.
TakeStripView* strip() {
    TakeStripView::Content content;
    content.count = 20;
    for (std::int64_t i = 0; i < 20; ++i) {
        content.outcomes[i] = i == 6 ? TeachOutcome::skipped : TeachOutcome::kept;
        content.peaks[i] = 0.2 + 0.04 * double(i % 7);
    }
    content.misses = {2, 9, 14};
    content.empty = {11};
    content.label = "20 sentences";
    return new TakeStripView(content, EditorialColors::color(ColorToken::brandGraphic));
}

TEST(SoundMapView, ShowsTheCardsAndAnAddTurnsIntoAddedWhenTheWriterReturns) {
    testing::ensureApplication();
    ManualScheduler scheduler;
    auto writer = std::make_shared<ListWriter>();
    auto model = SoundMapModel::create({sampleMap(), 4, Date{800'000'000}, 31, false}, writer);
    // Marks one of the two pairs as accepted beforehand, so the card shows a done row beside an
    // open one.
    model->markKnown({}, {"sea→see"});
    SoundMapView view(model, scheduler.main(), false, {strip(), nullptr, nullptr});
    view.resize(640, 1200);
    EXPECT_TRUE(view.showsCard("words"));
    EXPECT_TRUE(view.showsCard("pairs"));
    EXPECT_TRUE(view.showsCard("sounds"));

    // Add Quillotte, Add thyme, Add all 2, Accept time→thyme; "of" has no
    // heard word and so no button, the accepted pair none either.
    std::vector<std::string> titles;
    // The names are read in the order of buttons(), which the presses by index below rely on.
    for (QAbstractButton* button : view.buttons()) titles.push_back(button->accessibleName().toStdString());
    EXPECT_EQ(titles, (std::vector<std::string>{"Add, Quillotte", "Add, thyme", "Add all 2",
                                                "Accept, It hears \u201Ctime\u201D"}));
    testing::saveScreenshot(view, "teach-sound-map.png");

    // Index 0 is Add for Quillotte.
    view.buttons()[0]->click();
    EXPECT_TRUE(writer->words.empty()) << "the press only starts the task";
    scheduler.runUntilIdle();
    EXPECT_EQ(writer->words, std::vector<std::string>{"Quillotte"});
    // Four buttons less the one for Quillotte and less Add all leaves Add for thyme and Accept. An
    // assertion that stops the test, since the next press indexes into the list.
    ASSERT_EQ(view.buttons().size(), 2u) << "Add all goes with one word left";

    writer->fails = true;
    // The list was drawn anew, so index 0 is now Add for thyme.
    view.buttons()[0]->click();
    scheduler.runUntilIdle();
    EXPECT_TRUE(view.findChild<QWidget*>(QStringLiteral("teach.map.problem")));
    EXPECT_EQ(view.buttons().size(), 2u) << "the failed word keeps its button";
}

// A done row ends in its done text with a check mark, in the row title's
// type and at full ink: a label, not a faded, disabled button.
TEST(SoundMapView, ADoneRowShowsItsDoneTextAtFullInkInTheRowTitlesType) {
    testing::ensureApplication();
    ManualScheduler scheduler;
    auto model = SoundMapModel::create({sampleMap(), 4, Date{800'000'000}, 31, false}, std::make_shared<ListWriter>());
    model->markKnown({}, {"sea→see"});
    SoundMapView view(model, scheduler.main(), false, {nullptr, nullptr, nullptr});
    view.resize(640, 1200);
    view.show();
    QApplication::processEvents();
    // Only sea→see was marked as known, so exactly one row is done.
    const QList<QWidget*> marks = view.findChildren<QWidget*>(QStringLiteral("teach.map.done"));
    ASSERT_EQ(marks.size(), 1) << "the accepted pair";
    QWidget* mark = marks.front();
    EXPECT_FALSE(qobject_cast<QAbstractButton*>(mark)) << "nothing to press";
    EXPECT_GE(mark->height(), 17) << "the row title's 17 points, not a 12-point capsule";
    // A format with alpha is needed because the test reads coverage, not colour: 0 is bare ground
    // and 255 is full ink.
    const QImage image = mark->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // Both hold alpha values, so `darkest` is the highest and `clearest` the lowest. They start at
    // the opposite ends, and the first pixel sets both.
    int darkest = 0, clearest = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            darkest = std::max(darkest, qAlpha(image.pixel(x, y)));
            clearest = std::min(clearest, qAlpha(image.pixel(x, y)));
        }
    // Checked first, because a mark with a filled ground would reach a high alpha whatever its
    // text looked like. Text drawn at half opacity would stay near 128 and miss the 240 below.
    ASSERT_LT(clearest, 16) << "the mark stands on nothing of its own";
    EXPECT_GE(darkest, 240) << "the done text is drawn at full ink";
    // The row's own label says it is done; the mark is met nowhere.
    const std::vector<QObject*> elements = testing::accessibleElements(&view);
    EXPECT_EQ(std::count(elements.begin(), elements.end(), mark), 0);
}

// The map is drawn anew when a write comes back, and the user may be
// pressing the next button by then: the redraw waits for its release.
TEST(SoundMapView, AWriteThatComesBackWhileAButtonIsDownKeepsItsClick) {
    testing::ensureApplication();
    ManualScheduler scheduler;
    auto writer = std::make_shared<ListWriter>();
    auto model = SoundMapModel::create({sampleMap(), 4, Date{800'000'000}, 31, false}, writer);
    model->markKnown({}, {"sea→see"});
    SoundMapView view(model, scheduler.main(), false, {nullptr, nullptr, nullptr});
    view.resize(640, 1200);
    view.show();
    QApplication::processEvents();

    // The order matters: this write is queued but not yet run, then Accept is pressed and held,
    // and only then does the scheduler let the write come back.
    view.buttons()[0]->click();
    // A QPointer turns null when its widget is deleted, so the test can tell a button that was
    // replaced while held. Accept is last because the pairs come after the words and the other
    // pair is already done.
    QPointer<QAbstractButton> accept = view.buttons().back();
    QTest::mousePress(accept, Qt::LeftButton);
    scheduler.runUntilIdle();
    QApplication::processEvents();
    ASSERT_TRUE(accept && accept->isVisibleTo(&view)) << "drawn anew under the pressed button";
    // The release completes the click on the held button, which starts the second write; draining
    // the scheduler lets it reach the writer.
    QTest::mouseRelease(accept, Qt::LeftButton);
    scheduler.runUntilIdle();
    EXPECT_EQ(writer->words, (std::vector<std::string>{"Quillotte", "time→thyme"})) << "the click was lost";
    // The redraw comes later through the event loop, so this waits for up to two seconds instead
    // of checking once. Quillotte and the pair are done and Add all is gone, which leaves Add for
    // thyme.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.buttons().size() == 1u; }, 2000))
        << "the map did not follow the writes once the button was up";
}

TEST(SoundMapView, AMapWithNothingMissedShowsOnlyTheHeaderAndTheHostsViews) {
    testing::ensureApplication();
    ManualScheduler scheduler;
    SoundMap map;
    map.wordsSaid = 40;
    map.wordsLanded = 40;
    // Made without a parent; the view must adopt it, and as its parent then deletes it. The other
    // two places are null, which the view has to accept.
    auto door = new QWidget;
    SoundMapView view(SoundMapModel::create({map, std::nullopt, Date{}, std::nullopt, false}, nullptr),
                      scheduler.main(), true, {nullptr, door, nullptr});
    EXPECT_FALSE(view.showsCard("words"));
    EXPECT_FALSE(view.showsCard("pairs"));
    EXPECT_FALSE(view.showsCard("sounds"));
    EXPECT_TRUE(view.buttons().empty());
    EXPECT_EQ(door->parentWidget(), &view);
}

// Missed words but no sound lead: no sounds card.
TEST(SoundMapView, TheSoundsCardNeedsASoundLead) {
    testing::ensureApplication();
    ManualScheduler scheduler;
    SoundMap map = sampleMap();
    // The words stay in the map, so a missing sounds card can only come from the empty list of
    // sounds.
    map.sounds.clear();
    SoundMapView view(SoundMapModel::create({map, 4, Date{800'000'000}, 31, false}, nullptr), scheduler.main(), false,
                      {nullptr, nullptr, nullptr});
    EXPECT_TRUE(view.showsCard("words"));
    EXPECT_FALSE(view.showsCard("sounds"));
}

// For a screen reader the masthead is one heading read with all its lines,
// the unread line too, the coverage one element of its line, and each sound
// one element of its two lines.
TEST(SoundMapView, TheMastheadAndEachSoundAreReadAsOne) {
    testing::ensureApplication();
    ManualScheduler scheduler;
    auto model = SoundMapModel::create({sampleMap(), 4, Date{800'000'000}, 31, false}, nullptr);
    SoundMapView view(model, scheduler.main(), false, {nullptr, nullptr, nullptr});
    view.resize(640, 1200);
    view.show();
    QApplication::processEvents();

    auto* masthead = view.findChild<QWidget*>(QStringLiteral("teach.map.masthead"));
    ASSERT_NE(masthead, nullptr);
    QAccessibleInterface* head = QAccessible::queryAccessibleInterface(masthead);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->role(), QAccessible::Heading);
    // No children means the lines inside are not met one by one; their text has to be in the
    // heading's own name instead.
    EXPECT_EQ(head->childCount(), 0);
    // The line is optional and is dereferenced below, so stop here if it is absent. sampleMap()
    // has one unread sentence to bring it up.
    ASSERT_TRUE(model->unreadLine());
    const std::string name = head->text(QAccessible::Name).toStdString();
    EXPECT_NE(name.find(model->wordsLine()), std::string::npos) << name;
    EXPECT_NE(name.find(model->headline()), std::string::npos) << name;
    // The unread line must come last, after a comma and a space that keep it apart from the lines
    // before.
    EXPECT_TRUE(name.ends_with(", " + *model->unreadLine())) << name;

    auto* coverage = view.findChild<QWidget*>(QStringLiteral("teach.map.coverage"));
    ASSERT_NE(coverage, nullptr);
    QAccessibleInterface* ring = QAccessible::queryAccessibleInterface(coverage);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->childCount(), 0) << "the ring is not read on its own";
    EXPECT_EQ(ring->text(QAccessible::Name).toStdString(), *model->coverageLine());

    const QList<QWidget*> sounds = view.findChildren<QWidget*>(QStringLiteral("teach.map.sound"));
    ASSERT_EQ(sounds.size(), 1);
    QAccessibleInterface* sound = QAccessible::queryAccessibleInterface(sounds.front());
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->childCount(), 0);
    // Both lines of the row are joined into one name with a comma and a space, the example first
    // and the ratio second.
    EXPECT_EQ(sound->text(QAccessible::Name).toStdString(),
              TeachStrings::fill(TeachStrings::Key::soundsExample, {std::string("th"), std::string("thyme")}) + ", " +
                  SoundMapCopy::ratioPhrase(2.4));
}

// The title, the Add button and the done mark of a row share one baseline.
TEST(SoundMapView, ARowsButtonAndDoneMarkStandOnTheTitlesBaseline) {
    testing::ensureApplication();
    ManualScheduler scheduler;
    auto model = SoundMapModel::create({sampleMap(), 4, Date{800'000'000}, 31, false}, nullptr);
    // Gives the test both kinds of trailing part: buttons on three rows and a done mark on one.
    model->markKnown({}, {"sea→see"});
    SoundMapView view(model, scheduler.main(), false, {nullptr, nullptr, nullptr});
    view.resize(640, 1400);
    view.show();
    QApplication::processEvents();
    int checked = 0;
    for (auto* row : view.findChildren<QWidget*>(QStringLiteral("teach.map.row"))) {
        QWidget* trailing = row->findChild<QWidget*>(QStringLiteral("teach.map.action"));
        double trailingBaseline = 0;
        if (trailing) {
            ASSERT_TRUE(dynamic_cast<BorderedButton*>(trailing));
            // y() is measured from the widget's direct parent, so this is a height in the row only
            // while the button is laid straight into it. The cast is unchecked because the
            // assertion above has already proved the type.
            trailingBaseline = trailing->y() + static_cast<BorderedButton*>(trailing)->baselineAt(trailing->height());
        } else if ((trailing = row->findChild<QWidget*>(QStringLiteral("teach.map.done")))) {
            // The mark is taken as a plain widget, so its baseline is worked out from the font:
            // the text is centred in the height, then the ascent is added. A mark 21 high with a
            // font 17 high and an ascent of 13 has its baseline at 2 + 13 = 15.
            const QFontMetricsF metrics(Painting::font(EditorialStyles::rowTitle(ViewEnvironment{})));
            trailingBaseline = trailing->y() + (trailing->height() - metrics.height()) / 2 + metrics.ascent();
        } else {
            // A row with neither part, such as "of", has nothing to compare.
            continue;
        }
        const TextBlock* title = nullptr;
        // Takes the first text block among the row's children as the title, so text placed ahead
        // of it in a row would be measured instead.
        for (QWidget* child : row->findChildren<QWidget*>())
            if ((title = dynamic_cast<const TextBlock*>(child))) break;
        ASSERT_NE(title, nullptr);
        // The title may sit deeper in the row, so its top is mapped to the row's coordinates
        // before the two baselines are compared.
        const double titleBaseline = title->mapTo(row, QPoint(0, 0)).y() + title->firstBaseline();
        EXPECT_NEAR(trailingBaseline, titleBaseline, 1.0) << title->text().toStdString();
        ++checked;
    }
    // Without this count the test would pass if no row were found or all were skipped.
    EXPECT_EQ(checked, 4) << "Add, Add, Accept and the Accepted mark";
}

// Add, Accept and Add all are the platform's own push buttons, not the
// editorial quiet capsule; Add all keeps its own width at the card's
// leading edge.
TEST(SoundMapView, ItsActionsAreThePlatformsStandardButtons) {
    testing::ensureApplication();
    ManualScheduler scheduler;
    SoundMap map = sampleMap();
    // Gives "of" a heard word and with it an Add button. No pair is marked as known here, so both
    // have Accept, and the card shows five row buttons.
    map.missedWords[2].heard = "off";
    auto model = SoundMapModel::create({map, 4, Date{800'000'000}, 31, false}, nullptr);
    SoundMapView view(model, scheduler.main(), false, {nullptr, nullptr, nullptr});
    view.resize(640, 1400);
    view.show();
    QApplication::processEvents();
    const auto actions = view.findChildren<QAbstractButton*>(QStringLiteral("teach.map.action"));
    ASSERT_EQ(actions.size(), 5) << "three Add and two Accept";
    auto* addAll = view.findChild<QAbstractButton*>(QStringLiteral("teach.map.addAll"));
    ASSERT_TRUE(addAll);
    std::vector<QAbstractButton*> buttons(actions.begin(), actions.end());
    // Add all has an object name of its own, so the search for row actions does not find it.
    buttons.push_back(addAll);
    for (QAbstractButton* button : buttons) {
        SCOPED_TRACE(button->text().toStdString());
        auto* push = dynamic_cast<QPushButton*>(button);
        ASSERT_TRUE(push) << "a push button";
        EXPECT_FALSE(push->isFlat()) << "framed as the platform frames it";
        EXPECT_FALSE(dynamic_cast<QuietButton*>(button));
    }
    // A button stretched across the card would be wider than its size hint.
    EXPECT_EQ(addAll->width(), addAll->sizeHint().width());
    const QWidget* words = view.findChild<QWidget*>(QStringLiteral("teach.map.card.words"));
    ASSERT_TRUE(words);
    const QWidget* title = words->findChildren<QWidget*>(QStringLiteral("teach.map.row")).front();
    // Both left edges are mapped to the card, so the comparison holds however deep either widget
    // is nested.
    EXPECT_EQ(addAll->mapTo(words, QPoint()).x(), title->mapTo(words, QPoint()).x());
}

// A card's stack is inset 16 points (20 on the phone) and then laid in the
// editorial card, which pads it by 20 of its own: its title stands 36 (40)
// points in from the card's edges.
TEST(SoundMapView, ACardsStackIsInsetInsideTheCardsOwnPadding) {
    testing::ensureApplication();
    ManualScheduler scheduler;
    for (const bool isPhone : {false, true}) {
        SCOPED_TRACE(isPhone);
        // The phone flag goes to both the model and the view, since each takes its own.
        auto model = SoundMapModel::create({sampleMap(), 4, Date{800'000'000}, 31, isPhone}, nullptr);
        SoundMapView view(model, scheduler.main(), isPhone, {nullptr, nullptr, nullptr});
        view.resize(640, 1400);
        view.show();
        QApplication::processEvents();
        // The card's own 20 plus the stack's 16 or 20, which gives 36 or 40.
        const int inset = 20 + (isPhone ? 20 : 16);
        for (const char* name : {"teach.map.card.words", "teach.map.card.pairs", "teach.map.card.sounds"}) {
            SCOPED_TRACE(name);
            const QWidget* card = view.findChild<QWidget*>(QLatin1String(name));
            ASSERT_TRUE(card);
            // The first text block found in the card is its heading, so its top left corner marks
            // where the stack begins.
            const TextBlock* heading = nullptr;
            for (QWidget* child : card->findChildren<QWidget*>())
                if ((heading = dynamic_cast<const TextBlock*>(child))) break;
            ASSERT_TRUE(heading);
            const QPoint at = heading->mapTo(card, QPoint());
            EXPECT_EQ(at.x(), inset);
            EXPECT_EQ(at.y(), inset);
            const QWidget* footer = nullptr;
            // Runs on without a break, so the last text block found is kept: the footer, whose
            // lower edge ends the stack.
            for (QWidget* child : card->findChildren<QWidget*>())
                if (dynamic_cast<const TextBlock*>(child)) footer = child;
            ASSERT_TRUE(footer);
            // The distance from the footer's lower edge to the card's, which must match the inset
            // at the top.
            EXPECT_EQ(card->height() - (footer->mapTo(card, QPoint()).y() + footer->height()), inset);
        }
    }
}

// The strip's bars are the primary colour at 0.75, at full strength under
// increased contrast; the bars used to keep the contrast the page was built
// with.
TEST(MacSoundMapPage, TheStripsBarsFollowALaterSwitchToIncreasedContrast) {
    testing::ensureApplication();
    ManualScheduler scheduler;
    ShortSetMap strip;
    strip.map = sampleMap();
    strip.sentenceCount = 20;
    for (std::int64_t i = 0; i < 20; ++i) {
        strip.outcomes[i] = TeachOutcome::kept;
        // One peak for all the kept sentences makes the bars alike, so any of them could be
        // sampled.
        strip.peaks[i] = 0.5;
    }
    auto model = SoundMapModel::create({strip.map, 4, Date{800'000'000}, 31, false}, std::make_shared<ListWriter>());
    MacSoundMapPage page(model, strip, scheduler.main(), {});
    page.resize(640, 1200);
    page.show();
    QApplication::processEvents();
    // A bar's middle and the ground in the gap beside it.
    const auto barAndGround = [&] {
        TakeStripView* bars = page.strip();
        // Bars stand on the strip's lower edge and are at least 6 high, so 4 above that edge is
        // inside a bar whatever its peak.
        const int y = static_cast<int>(bars->stripHeight()) - 4;
        QImage image(page.size(), QImage::Format_ARGB32_Premultiplied);
        // The page is rendered with its children only, without its own window background, so this
        // white lies under whatever they draw.
        image.fill(Qt::white);
        page.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        // Bars are 6 wide with gaps of 12: x = 3 is the middle of the first bar, and x = 12 the
        // middle of the gap from 6 to 18.
        return std::pair{image.pixelColor(bars->mapTo(&page, QPoint(3, y))),
                         image.pixelColor(bars->mapTo(&page, QPoint(12, y)))};
    };
    // The light variant, with channels from 0 to 1, hence the factor of 255 below.
    const Rgba label = EditorialColors::color(ColorToken::label).light;
    // clang-format off
    struct Row { const char* name; bool increaseContrast; double opacity; };
    // The third row goes back to standard, so a page that only ever switched one way would fail.
    const Row rows[] = {{"standard", false, 0.75}, {"increased", true, 1.0}, {"standardAgain", false, 0.75}};
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ViewEnvironment environment;
        environment.increaseContrast = row.increaseContrast;
        // Sent to the page already on screen, not to a new one: the bars have to take up the
        // change while they live.
        propagateEnvironment(&page, environment);
        EXPECT_EQ(page.strip()->barTone(), EditorialColors::color(ColorToken::label).faded(row.opacity));
        const auto [bar, ground] = barAndGround();
        // The label colour laid over the ground at the bar's opacity.
        const double expected = label.red * 255 * row.opacity + ground.red() * (1 - row.opacity);
        // For a black label on white, 0.75 gives 0 + 255 * 0.25, about 64, and full strength gives
        // 0. The margin of 6 allows for rounding in the blend.
        EXPECT_NEAR(bar.red(), expected, 6);
    }
}

// A kept bar is 6 plus 20 times its peak, with the peak held to 1: 0.4 gives 14, and 2.0 gives 26,
// not 46. A silent take and a skipped one both stay at 6, so the 0.9 of the skipped take has no
// effect.
TEST(TakeStripView, BarsFollowThePeakOfKeptTakesOnly) {
    TakeStripView::Content content;
    content.count = 4;
    content.outcomes = {
        {0, TeachOutcome::kept}, {1, TeachOutcome::kept}, {2, TeachOutcome::kept}, {3, TeachOutcome::skipped}};
    content.peaks = {{0, 0.4}, {1, 2.0}, {2, 0}, {3, 0.9}};
    EXPECT_DOUBLE_EQ(TakeStripView::barHeight(content, 0), 14);
    EXPECT_DOUBLE_EQ(TakeStripView::barHeight(content, 1), 26);
    EXPECT_DOUBLE_EQ(TakeStripView::barHeight(content, 2), 6);
    EXPECT_DOUBLE_EQ(TakeStripView::barHeight(content, 3), 6);
    // The heights above come from a static method and need no application; the widget made next
    // does.
    testing::ensureApplication();
    TakeStripView view(content, EditorialColors::color(ColorToken::brandGraphic));
    EXPECT_EQ(view.sizeHint().height(), 26);
    content.misses = {1};
    view.setContent(content);
    // A miss makes the strip 9 taller, from 26 to 35, and the size hint has to follow the new
    // content.
    EXPECT_EQ(view.sizeHint().height(), 35);
    // Four bars of 6 and the three gaps of 12 between them make 60; there is no gap after the last
    // bar.
    EXPECT_EQ(view.sizeHint().width(), 4 * 6 + 3 * 12);
}

} // namespace
} // namespace quillotte
