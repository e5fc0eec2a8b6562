// The Voice page drawn offscreen over a fake take service, takes in memory
// and an in-memory personalization store: its pages follow the course, its
// keys drive a set, its sheets come and go, and what it says when takes
// have nowhere to go. Screenshots for docs/ come from here.
#include "ZudavavozIze/Voice/VoicePage.h"

#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Teach/TeachStrings.h"
#include "DictationData/Personalization/PersonalizationStore.h"
#include "DictationData/tests/support/StoreFixtures.h"
#include "DictationData/tests/support/StoreRun.h"
#include "DictationUI/Design/EditorialType.h"
#include "DictationUI/Editorial/EditorialButtons.h"
#include "DictationUI/Insights/StreakSharePanel.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Teach/SoundMapView.h"
#include "DictationUI/Teach/TeachCards.h"
#include "DictationUI/Teach/VoiceCodeImportView.h"
#include "DictationUI/Teach/VoiceCompareView.h"
#include "DictationUI/Teach/VoicePreflightView.h"
#include "DictationUI/Teach/VoiceReturnKey.h"
#include "DictationUI/Teach/VoiceScoreScreen.h"
#include "DictationUI/Teach/VoiceScoreView.h"
#include "DictationUI/Voice/MacSoundMapPage.h"
#include "DictationUI/Voice/VoiceFlowButtons.h"
#include "DictationUI/Voice/VoiceFrontView.h"
#include "DictationUI/Voice/VoiceSessionButtons.h"
#include "DictationUI/Voice/VoiceSplitView.h"
#include "DictationUI/tests/Teach/TeachFakes.h"
#include "DictationUI/tests/Teach/TeachScreenshots.h"
#include "DictationUI/tests/support/QtTestApplication.h"
#include "Platform/Pasteboard/FakePasteboard.h"
#include "TestSupport/Concurrency/ManualScheduler.h"
#include "ZudavavozIze/tests/support/LeftButton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>

#include <gtest/gtest.h>

#include <cctype>

namespace quillotte {
namespace {

using Key = TeachStrings::Key;

using testing::ensureApplication;

// The first visible widget of the type (and name) below the root; by
// dynamic_cast, as the views carry no meta-object of their own.
template <class T>
T* find(QWidget* root, const char* name = nullptr) {
    if (!root) return nullptr;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (name && widget->objectName() != QLatin1String(name)) continue;
        if (auto* typed = dynamic_cast<T*>(widget); typed && widget->isVisibleTo(root->window())) return typed;
    }
    return nullptr;
}

QStringList textsOf(QWidget* root) {
    QStringList texts;
    for (QWidget* widget : root->findChildren<QWidget*>())
        if (auto* block = dynamic_cast<TextBlock*>(widget)) texts << block->text();
    return texts;
}

struct PageFixture {
    ManualScheduler scheduler;
    std::shared_ptr<testing::FakeTaking> taker = std::make_shared<testing::FakeTaking>();
    std::shared_ptr<testing::MemoryTakeStore> store = std::make_shared<testing::MemoryTakeStore>();
    std::shared_ptr<ModelContainer> container = testing::openMemoryStore();
    std::shared_ptr<PersonalizationStore> personalization =
        std::make_shared<PersonalizationStore>(container, scheduler.makeStrand(), scheduler.wallClock());
    std::shared_ptr<platform::FakePasteboard> pasteboard = std::make_shared<platform::FakePasteboard>();
    bool hearsFirst = false;
    bool showsPreflight = false;
    std::optional<std::string> storeProblem;
    std::vector<std::string> notes;
    std::unique_ptr<QWidget> window;
    VoicePage* page = nullptr;
    std::shared_ptr<MacTeachModel> teach;

    explicit PageFixture(std::optional<std::string> problem = std::nullopt, QSize size = {1000, 760})
        : storeProblem(std::move(problem)) {
        ensureApplication();
        VoicePage::Services s;
        s.main = &scheduler.main();
        s.clock = &scheduler.continuousClock();
        s.wall = &scheduler.wallClock();
        s.makeTaker = [this] { return taker; };
        s.makeStore = [this]() -> tl::expected<std::shared_ptr<TeachTakeStoring>, std::string> {
            if (storeProblem) return tl::unexpected(*storeProblem);
            return store;
        };
        s.personalization = personalization;
        s.pasteboard = pasteboard;
        s.settings.hearsFirst = [this] { return hearsFirst; };
        s.settings.setHearsFirst = [this](bool on) { hearsFirst = on; };
        s.settings.showsPreflight = [this] { return showsPreflight; };
        s.settings.setShowsPreflight = [this](bool on) { showsPreflight = on; };
        s.note = [this](const std::string& line) { notes.push_back(line); };
        window = std::make_unique<QWidget>();
        window->resize(size);
        teach = VoicePage::makeTeachModel(s);
        page = new VoicePage(std::move(s), teach, window.get());
        page->resize(size);
        window->show();
        settle();
    }
    ~PageFixture() {
        if (!page) return;
        if (auto rec = page->model()->recording.get(); rec && rec->isRecording())
            spawnDetached(scheduler.main(), rec->stopSignal.get()->stop());
        settle();
        window.reset();
        scheduler.runUntilIdle();
    }
    void settle() {
        for (int i = 0; i < 4; ++i) {
            scheduler.runUntilIdle();
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    MacTeachModel& model() { return *page->model(); }
    const TeachPage& shown() { return model().flow.get().page; }
    void click(const char* name, QWidget* root = nullptr) {
        auto* button = find<QAbstractButton>(root ? root : page, name);
        ASSERT_TRUE(button) << name;
        button->click();
        settle();
    }
    // What Return does on the page now: exactly one owner answers it.
    void pressReturn(QWidget* root = nullptr) {
        std::vector<VoiceReturnKey*> owners;
        for (VoiceReturnKey* key : (root ? root : page)->findChildren<VoiceReturnKey*>())
            if (key->isEnabled() && static_cast<QWidget*>(key->parent())->isVisibleTo(window.get()))
                owners.push_back(key);
        ASSERT_EQ(owners.size(), 1u);
        owners.front()->activate();
        settle();
    }
};

// The page runs the course model it was made with, not one of its own.
TEST(VoicePage, KeepsTheCourseModelItWasMadeWith) {
    PageFixture f;
    ASSERT_TRUE(f.teach);
    EXPECT_EQ(f.page->model(), f.teach);
}

TEST(VoicePage, WithNoTakeStoreThePageSaysWhyInsteadOfShowingAnEmptyFrame) {
    PageFixture f("Your takes cannot be kept: the folder /nowhere/Voice cannot be made.");
    EXPECT_TRUE(f.shown().is<TeachPage::Front>());
    auto* problem = find<TextBlock>(f.page, "voice.problem");
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->text().toStdString(), *f.storeProblem);
    f.pressReturn(); // the front page's Start
    EXPECT_TRUE(f.shown().is<TeachPage::Front>());
    EXPECT_FALSE(f.model().recording.get());
    EXPECT_TRUE(find<VoiceFrontView>(f.page));
    EXPECT_TRUE(find<TextBlock>(f.page, "voice.problem"));
}

TEST(VoicePage, TheProblemLineTakesTheTextSizeAndFollowsALaterChange) {
    PageFixture f("Your takes cannot be kept: the folder /nowhere/Voice cannot be made.");
    auto* problem = find<TextBlock>(f.page, "voice.problem");
    ASSERT_TRUE(problem);
    const double standard = problem->style().size;
    ViewEnvironment large;
    large.readingScale = 1.5;
    f.page->setEnvironment(large);
    problem = find<TextBlock>(f.page, "voice.problem");
    ASSERT_TRUE(problem);
    EXPECT_DOUBLE_EQ(problem->style().size, EditorialStyles::readingText(large).size);
    EXPECT_GT(problem->style().size, standard);
    f.page->setEnvironment(ViewEnvironment{});
    EXPECT_DOUBLE_EQ(find<TextBlock>(f.page, "voice.problem")->style().size, standard);
}

TEST(VoicePage, TheShortSetIsReadWithTheKeysAndEndsOnItsMap) {
    PageFixture f;
    EXPECT_EQ(f.model().taker, f.taker) << "the set-up equips the model once";
    // Every take hears the first sentence with one word misheard.
    std::string heard;
    for (char c : f.model().sets()->shortSet.front().text)
        if (std::isalnum(static_cast<unsigned char>(c)) || c == ' ') heard += static_cast<char>(std::tolower(c));
    heard.replace(0, heard.find(' '), "banana");
    f.taker->transcript = heard;
    testing::saveScreenshot(*f.page, "voice-front.png");
    f.pressReturn();
    ASSERT_TRUE(f.shown().is<TeachPage::Session>());
    const auto count = f.model().sets()->shortSet.size();
    for (std::size_t i = 0; i < count; ++i) {
        auto* buttons = find<VoiceSessionButtons>(f.page);
        ASSERT_TRUE(buttons);
        EXPECT_FALSE(buttons->nextButton()->isEnabled()) << "no outcome yet: record owns Return";
        f.pressReturn(); // record
        EXPECT_TRUE(f.taker->isRecording);
        f.pressReturn(); // finish the take
        EXPECT_FALSE(f.taker->isRecording);
        buttons = find<VoiceSessionButtons>(f.page);
        ASSERT_TRUE(buttons->nextButton()->isEnabled());
        f.pressReturn(); // next, or the map after the last
    }
    EXPECT_TRUE(f.shown().is<TeachPage::Map>());
    EXPECT_TRUE(find<MacSoundMapPage>(f.page));
    EXPECT_EQ(f.store->takes["short"].size(), count);
    EXPECT_NE(std::find(f.notes.begin(), f.notes.end(), "voice take stored, sentence 20, kept"), f.notes.end());

    // Add puts a missed word into the dictionary.
    auto* map = find<MacSoundMapPage>(f.page);
    const std::vector<MissedWord> addable = map->map()->model().wordsToAdd();
    ASSERT_FALSE(addable.empty());
    const std::vector<QAbstractButton*> actions = map->map()->buttons();
    ASSERT_FALSE(actions.empty());
    actions.front()->click();
    f.settle();
    const auto terms = testing::runTask(f.scheduler, f.personalization->dictionaryTerms());
    ASSERT_TRUE(terms);
    ASSERT_FALSE(terms->empty());
    EXPECT_TRUE(map->map()->model().isAdded(MissedWord{terms->front().term, 0, 0, std::nullopt}));
    // The score counts the word at once, not only after the page is shown again.
    EXPECT_EQ(f.page->wordCount(), 1);
    EXPECT_EQ(f.page->currentScore().words, 1);

    // Escape closes the map; the front now offers the map.
    map->closeButton()->click();
    f.settle();
    EXPECT_TRUE(f.shown().is<TeachPage::Front>());
    EXPECT_TRUE(find<QAbstractButton>(f.page, "voice.front.seeMap"));
}

TEST(VoicePage, TheIntroductionLeadsToThePathAndALevelCardFollowsAFinishedLevel) {
    PageFixture f;
    f.click("voice.front.openDeepSet");
    ASSERT_TRUE(f.shown().is<TeachPage::Intro>());
    for (int card = 0; card < 3; ++card) f.pressReturn();
    EXPECT_EQ(f.page->introIndex(), 3);
    f.pressReturn();
    ASSERT_TRUE(f.shown().is<TeachPage::Path>());
    EXPECT_TRUE(f.model().flow.get().hasSeenIntro);
    auto* split = find<VoiceSplitView>(f.page);
    ASSERT_TRUE(split);
    EXPECT_TRUE(split->isWide());
    testing::saveScreenshot(*f.page, "voice-split-path.png");

    f.pressReturn(); // continue level 1
    ASSERT_TRUE(f.shown().is<TeachPage::Session>());
    for (int i = 0; i < 5; ++i) {
        f.pressReturn();
        f.pressReturn();
        f.pressReturn();
    }
    EXPECT_EQ(f.shown(), TeachPage::levelMoment(1));
    // While the celebration plays the page shows the path, as for the path itself.
    EXPECT_TRUE(find<VoiceSplitView>(f.page));
    EXPECT_FALSE(find<LevelCompleteCard>(f.page));
    f.scheduler.advance(seconds(3));
    f.settle();
    ASSERT_EQ(f.shown(), TeachPage::levelCard(1));
    auto* card = find<LevelCompleteCard>(f.page);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->copy().title, TeachStrings::text(Key::levelTitlePerfect));
    testing::saveScreenshot(*f.page, "voice-level-card.png");
    f.click("voice.flow.quiet"); // stop for now
    EXPECT_TRUE(f.shown().is<TeachPage::Path>());
    EXPECT_EQ(f.model().currentLevel(), 2);
}

// The explanation shows the card where the introduction stopped, with the
// loaded counts (zeros would be untrue for a user who has added words), and
// offers only "Done", back to the path.
TEST(VoicePage, TheExplanationShowsTheIntroductionsCardWithTheLoadedCounts) {
    PageFixture f;
    for (const char* word : {"Quillotte", "Kubernetes", "Zanzibar"}) {
        PersonalizationStore::TermChange term;
        term.term = word;
        ASSERT_TRUE(testing::runTask(f.scheduler, f.personalization->saveDictionaryTerm(term, Date{10})));
    }
    f.window->hide();
    f.window->show(); // coming back reads the counts again
    f.settle();
    EXPECT_EQ(f.page->wordCount(), 3);
    f.model().flow.set({TeachPage::intro(), false, 1});
    f.settle();
    f.pressReturn(); // the introduction's second card
    ASSERT_EQ(f.page->introIndex(), 1);
    f.click("voice.flow.quiet"); // skip it
    ASSERT_TRUE(f.shown().is<TeachPage::Path>());
    f.model().flow.set({TeachPage::explanation(), true, 60});
    f.settle();
    const auto texts = textsOf(f.page);
    EXPECT_TRUE(texts.contains(QString::fromStdString(TeachStrings::text(Key::pageEyebrow))));
    EXPECT_TRUE(texts.contains(QString::fromStdString(TeachStrings::format(Key::explain2Line, {3, 0}))));
    testing::saveScreenshot(*f.page, "voice-explanation.png");
    auto* buttons = find<VoiceFlowButtons>(f.page);
    ASSERT_TRUE(buttons);
    EXPECT_EQ(buttons->mainButton()->text(), QString::fromStdString(TeachStrings::text(Key::splashDone)));
    EXPECT_FALSE(buttons->quietButton()) << "no way to the other cards";
    f.pressReturn(); // done
    EXPECT_TRUE(f.shown().is<TeachPage::Path>());
    EXPECT_EQ(f.page->introIndex(), 1) << "the introduction keeps its place";
}

// The path's split view is at most 1080 wide at the page's leading edge,
// 20 points in; on a page wider than that it used to stand in the middle.
TEST(VoicePage, ThePathStandsAtTheLeadingEdgeOfAPageWiderThanIt) {
    // clang-format off
    struct Row { int pageWidth; int splitWidth; };
    const Row rows[] = {{1000, 960}, {1120, 1080}, {1500, 1080}};
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pageWidth);
        PageFixture f(std::nullopt, {row.pageWidth, 800});
        f.model().flow.set({TeachPage::path(), true, 60});
        f.settle();
        auto* split = find<VoiceSplitView>(f.page);
        ASSERT_TRUE(split);
        EXPECT_EQ(split->mapTo(f.page, QPoint()).x(), 20);
        EXPECT_EQ(split->width(), row.splitWidth);
        EXPECT_GT(split->height(), 600) << "it still fills the page's height";
        if (row.pageWidth == 1500) testing::saveScreenshot(*f.page, "voice-split-path-wide-page.png");
    }
}

// Return on the score sheet shares, as its share button does.
TEST(VoicePage, ReturnOnTheScoreSheetOpensTheSharePanel) {
    PageFixture f;
    f.page->showScore();
    f.settle();
    ASSERT_TRUE(f.page->sheet());
    EXPECT_FALSE(f.page->sheet()->findChild<StreakSharePanel*>());
    f.pressReturn(f.page->sheet());
    auto* panel = f.page->sheet()->findChild<StreakSharePanel*>();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->picture()) << "the score's card to save or copy";
    panel->close();
    f.settle();
}

// The copied state used to stay on after a name edit, for a code that no
// longer matched.
TEST(VoicePage, TheScoreSheetCopiesTheCodeAndANewNameClearsTheCopiedState) {
    PageFixture f;
    f.page->showScore();
    f.settle();
    ASSERT_TRUE(f.page->sheet());
    EXPECT_EQ(f.page->sheet()->size(), QSize(460, 440));
    EXPECT_EQ(f.page->sheet()->windowModality(), Qt::WindowModal);
    auto* score = find<VoiceScoreView>(f.page->sheet());
    ASSERT_TRUE(score);
    score->copyButton()->click();
    EXPECT_TRUE(f.page->didCopy());
    EXPECT_EQ(f.pasteboard->string(), VoiceCode::encode(f.page->currentScore()));
    const auto copyTitle = [&] { return score->copyButton()->accessibleName().toStdString(); };
    EXPECT_EQ(copyTitle(), VoiceScoreScreen::copyTitle(true));
    f.page->setCardName("Ana");
    EXPECT_FALSE(f.page->didCopy());
    EXPECT_EQ(copyTitle(), VoiceScoreScreen::copyTitle(false));
    f.page->copyCode();
    EXPECT_EQ(f.pasteboard->string(), VoiceCode::encode(VoiceScore::make(0, 0, 0, 0, "Ana")));

    // The compare button swaps the score sheet for a friend's code; a good
    // code swaps that for the comparison.
    score->compareButton()->click();
    f.settle();
    auto* import = find<VoiceCodeImportView>(f.page->sheet());
    ASSERT_TRUE(import);
    import->field()->setText(QString::fromStdString(VoiceCode::encode(VoiceScore::make(12, 3, 40, 5, "Bo"))));
    import->read();
    f.settle();
    ASSERT_TRUE(f.page->sheet());
    auto* compare = find<VoiceCompareView>(f.page->sheet());
    ASSERT_TRUE(compare);
    compare->removeButton()->click();
    f.settle();
    EXPECT_FALSE(f.page->sheet());
}

TEST(VoicePage, ThePreflightSheetHoldsTheFirstStartAndItsSwitchTurnsTheSettingOff) {
    PageFixture f;
    f.showsPreflight = true;
    f.model().showsPreflight.set(true);
    f.pressReturn();
    ASSERT_TRUE(f.page->sheet());
    // 420 by 440, its content in a scroll view that brings the Start button whole into sight.
    EXPECT_EQ(f.page->sheet()->size(), QSize(420, 440));
    auto* preflight = find<VoicePreflightView>(f.page->sheet());
    ASSERT_TRUE(preflight);
    f.page->sheet()->show();
    QCoreApplication::processEvents();
    QWidget* start = f.page->sheet()->findChild<QWidget*>("teach.preflight.start");
    ASSERT_TRUE(start);
    auto* scroll = find<QScrollArea>(f.page->sheet());
    ASSERT_TRUE(scroll);
    scroll->ensureWidgetVisible(start, 0, 0);
    const QRect startInView(start->mapTo(scroll->viewport(), QPoint()), start->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(startInView)) << "the Start button cannot be reached";
    preflight->doNotShowAgain()->setChecked(true);
    EXPECT_FALSE(f.showsPreflight);
    EXPECT_FALSE(f.model().showsPreflight.get());
    EXPECT_TRUE(f.model().heldStart.get()) << "the switch starts nothing";
    preflight->startButton()->click();
    f.settle();
    EXPECT_FALSE(f.page->sheet());
    EXPECT_TRUE(f.shown().is<TeachPage::Session>());
}

// The page goes (the user moved to another page of the window) while a take
// records: the take is still stopped and stored, and a level reading that
// arrives afterwards reaches nothing.
// The controls are drawn anew when a take has been read, which ends when
// it ends: a button held by then keeps its click.
// With "Hear each sentence first" on, a press first has the sentence read
// out: the button still says "Record", so the line under it says so. Once
// the take records, the button says what ends it and the level line is
// drawn from the microphone's readings.
TEST(VoicePage, WhileTheSentenceIsReadOutThePageSaysSoAndTheLevelLineFollowsTheTake) {
    PageFixture f;
    f.hearsFirst = true;
    f.taker->holdsHearing = true;
    f.pressReturn(); // start the short set
    ASSERT_TRUE(f.shown().is<TeachPage::Session>());
    const auto recordTitle = [&] {
        auto* buttons = find<VoiceSessionButtons>(f.page);
        return buttons ? buttons->recordButton()->accessibleName().toStdString() : std::string();
    };
    // The share of the level line drawn in the meter's fill: its left half
    // against its right end, which stays the quiet track below a full level.
    const auto litShare = [&] {
        auto* bar = find<QWidget>(f.page, "voice.session.level");
        if (!bar || bar->width() < 10) return -1.0;
        const QImage image = bar->grab().toImage();
        const QRgb track = image.pixel(image.width() - 1, image.height() / 2);
        int lit = 0;
        for (int x = 0; x < image.width(); ++x) lit += image.pixel(x, image.height() / 2) != track;
        return double(lit) / image.width();
    };
    EXPECT_FALSE(find<TextBlock>(f.page, "voice.session.hearing"));

    f.pressReturn(); // record: the sentence is read out first
    ASSERT_EQ(f.taker->heard.size(), 1u);
    EXPECT_FALSE(f.taker->isRecording);
    EXPECT_EQ(recordTitle(), "Record");
    auto* hearing = find<TextBlock>(f.page, "voice.session.hearing");
    ASSERT_TRUE(hearing) << textsOf(f.page).join(" | ").toStdString();
    EXPECT_EQ(hearing->text().toStdString(), TeachStrings::text(Key::sessionHearing));
    // The page makes room for the line: nothing above it is squeezed.
    auto* record = find<VoiceSessionButtons>(f.page)->recordButton();
    EXPECT_GE(record->height(), record->sizeHint().height());
    EXPECT_GE(hearing->height(), hearing->heightForWidth(hearing->width()));
    EXPECT_NE(std::find(f.notes.begin(), f.notes.end(), "voice controls: sentence 1 hearing"), f.notes.end());
    EXPECT_EQ(litShare(), 0);

    f.taker->openHearing();
    f.settle();
    ASSERT_TRUE(f.taker->isRecording);
    EXPECT_EQ(recordTitle(), "Finish the take");
    EXPECT_FALSE(find<TextBlock>(f.page, "voice.session.hearing"));
    EXPECT_EQ(litShare(), 0) << "nothing heard yet";
    f.taker->onLevel(0.5);
    f.settle();
    EXPECT_NEAR(litShare(), 0.5, 0.02);
    f.taker->onLevel(0.25);
    f.settle();
    EXPECT_NEAR(litShare(), 0.25, 0.02);

    f.pressReturn(); // finish the take
    EXPECT_FALSE(f.taker->isRecording);
    EXPECT_EQ(litShare(), 0);
}

// The level line is drawn in the page's appearance: its track and fill in
// dark mode are the dark forms of their colours, not the light ones.
TEST(VoicePage, TheLevelLineIsDrawnInThePagesAppearance) {
    PageFixture f;
    ViewEnvironment dark;
    dark.colorScheme = ColorScheme::dark;
    f.page->setEnvironment(dark);
    f.pressReturn(); // start the short set
    ASSERT_TRUE(f.shown().is<TeachPage::Session>());
    f.pressReturn(); // record
    ASSERT_TRUE(f.taker->isRecording);
    f.taker->onLevel(0.5);
    f.settle();
    auto* bar = find<QWidget>(f.page, "voice.session.level");
    ASSERT_TRUE(bar && bar->width() >= 10);
    // Drawn over a known ground, so that a colour with some transparency
    // is compared as it lands.
    const QColor ground(0x80, 0x40, 0x20);
    QImage drawn(bar->size(), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(ground);
    bar->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
    const auto over = [&](ColorToken token, const ViewEnvironment& environment) {
        QImage swatch(1, 1, QImage::Format_ARGB32_Premultiplied);
        swatch.fill(ground);
        QPainter painter(&swatch);
        painter.fillRect(QRect(0, 0, 1, 1), Painting::resolve(token, environment));
        painter.end();
        return swatch.pixel(0, 0);
    };
    const int middle = drawn.height() / 2;
    const QRgb fill = drawn.pixel(2, middle);
    const QRgb track = drawn.pixel(drawn.width() - 2, middle);
    EXPECT_EQ(fill, over(ColorToken::brandFill, dark));
    EXPECT_EQ(track, over(ColorToken::quaternaryLabel, dark));
    ASSERT_NE(over(ColorToken::quaternaryLabel, dark), over(ColorToken::quaternaryLabel, ViewEnvironment{}))
        << "the track looks the same in both appearances";
    f.pressReturn(); // finish the take
}

TEST(VoicePage, ATakeReadWhileAButtonIsDownKeepsItsClick) {
    PageFixture f;
    f.pressReturn(); // start the short set
    f.pressReturn(); // record
    ASSERT_TRUE(f.taker->isRecording);
    auto* buttons = find<VoiceSessionButtons>(f.page);
    ASSERT_TRUE(buttons);
    QPointer<QAbstractButton> close = buttons->closeButton();
    testing::sendLeftButton(close, QEvent::MouseButtonPress);
    spawnDetached(f.scheduler.main(), f.model().recording.get()->stopSignal.get()->stop());
    f.settle();
    ASSERT_FALSE(f.taker->isRecording);
    ASSERT_TRUE(close && close->isVisibleTo(f.window.get())) << "drawn anew under the pressed button";
    testing::sendLeftButton(close, QEvent::MouseButtonRelease);
    f.settle();
    EXPECT_FALSE(f.shown().is<TeachPage::Session>()) << "the click was lost";
}

TEST(VoicePage, ATakeRecordingWhenThePageGoesIsStoppedAndKept) {
    PageFixture f;
    f.pressReturn(); // start the short set
    ASSERT_TRUE(f.shown().is<TeachPage::Session>());
    f.pressReturn(); // record
    ASSERT_TRUE(f.taker->isRecording);
    TeachTaking::LevelCallback level = f.taker->onLevel;
    ASSERT_TRUE(level);
    level(0.4);
    f.settle();
    f.window.reset();
    f.page = nullptr;
    f.scheduler.runUntilIdle();
    EXPECT_FALSE(f.taker->isRecording);
    ASSERT_EQ(f.store->takes["short"].size(), 1u);
    EXPECT_EQ(f.store->takes["short"][0].outcome, TeachOutcome::kept);
    level(0.6);
    f.scheduler.runUntilIdle();
    QCoreApplication::processEvents();
}

} // namespace
} // namespace quillotte
