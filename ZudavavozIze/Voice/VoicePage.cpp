/*
 * Turns the state of the course model into one page of widgets at a time, with at most one sheet
 * over it. A button that changes the model is answered through the model's observables: they
 * schedule a queued rebuild, which replaces the whole page. While a set is recorded, changes of
 * the session remake only the controls under the sentence, and the level bar is updated in place.
 * Sheets follow the held start and the page's own flags, and updateSheet settles which one is up.
 * The recorder and the store are made when the page is first shown, not in the constructor, so a
 * hidden page asks for neither.
 */
#include "ZudavavozIze/Voice/VoicePage.h"

#include "DictationCore/Calendar/DateFormat.h"
#include "DictationCore/Concurrency/Hop.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Teach/TeachStrings.h"
#include "DictationCore/Teach/VoiceCode.h"
#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Editorial/EditorialCard.h"
#include "DictationUI/Editorial/EditorialPage.h"
#include "DictationUI/Guide/GuideView.h"
#include "DictationUI/Insights/StreakSharePanel.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/RebuildWhenNoButtonIsDown.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Teach/TeachCards.h"
#include "DictationUI/Teach/TeachLayout.h"
#include "DictationUI/Teach/TeachSentenceView.h"
#include "DictationUI/Teach/VoiceButtonRank.h"
#include "DictationUI/Teach/VoiceCodeImportView.h"
#include "DictationUI/Teach/VoiceCompareView.h"
#include "DictationUI/Teach/VoiceHairline.h"
#include "DictationUI/Teach/VoicePreflightView.h"
#include "DictationUI/Teach/VoiceReturnKey.h"
#include "DictationUI/Teach/VoiceScoreView.h"
#include "DictationUI/Voice/CarouselDots.h"
#include "DictationUI/Voice/MacSoundMapPage.h"
#include "DictationUI/Voice/VoiceFlowButtons.h"
#include "DictationUI/Voice/VoiceFrontView.h"
#include "DictationUI/Voice/VoiceSessionButtons.h"
#include "DictationUI/Voice/VoiceSplitView.h"
#include "Platform/Pasteboard/Pasteboard.h"
#include "ZudavavozIze/Voice/MacSoundMapWriter.h"
#include "ZudavavozIze/Voice/VoicePageData.h"

#include <QAbstractButton>
#include <QDialog>
#include <QHBoxLayout>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>

namespace quillotte {

namespace {
using Key = TeachStrings::Key;
namespace L = TeachLayout;

// The reading session's level bar: the quiet track and the meter's share of
// it in the brand fill, 3 points high.
class LevelBar final : public QWidget, public EnvironmentAware {
public:
    explicit LevelBar(double level, QWidget* parent) : QWidget(parent), level_(level) {
        setFixedHeight(3);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setAccessibleName(QString::fromStdString(TeachStrings::text(Key::sessionAccessibilityLevel)));
    }
    // Keeps the value as it came; the range is enforced when painting, so a meter reading above 1
    // or below 0 does no harm here.
    void setLevel(double level) {
        level_ = level;
        update();
    }
    void setEnvironment(const ViewEnvironment& environment) override {
        environment_ = environment;
        update();
    }

protected:
    // The track is painted first over the whole width and the fill on top of it. With a width of
    // 200, a level of 0.35 fills 70; a level of 1.4 is clamped to 1 and fills all 200.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Painting::resolve(ColorToken::quaternaryLabel, environment_));
        painter.fillRect(QRectF(0, 0, width() * std::clamp(level_, 0.0, 1.0), height()),
                         Painting::resolve(ColorToken::brandFill, environment_));
    }

private:
    double level_;
    ViewEnvironment environment_;
};

// Counts the words of each sentence of the short set, in the set's order; the result is empty
// without sets. A word starts at the first character that is not a space after a space or the
// beginning, so "go  home now" with two spaces in a row still gives 3, and an empty sentence gives
// 0. Only the space character separates words.
std::vector<std::int64_t> wordsOf(const std::optional<VoiceSets>& sets) {
    std::vector<std::int64_t> words;
    if (!sets) return words;
    for (const VoiceSentence& sentence : sets->shortSet) {
        std::int64_t count = 0;
        bool inWord = false;
        for (char c : sentence.text) {
            if (c == ' ') {
                inWord = false;
            } else if (!inWord) {
                inWord = true;
                ++count;
            }
        }
        words.push_back(count);
    }
    return words;
}

// Goes through a duration in double seconds, which keeps the fraction: 1500 milliseconds after the
// epoch become 1.5.
Date dateOf(const WallClock& wall) {
    return Date::fromUnixSeconds(std::chrono::duration<double>(wall.now().time_since_epoch()).count());
}

// The day in default digits and the month in its wide form, in the user's locale.
std::string todayText(const WallClock& wall) {
    return DateFormat::withSkeleton("dMMMM", dateOf(wall), TimeZone::current());
}
} // namespace

// The model's environment holds the executor and the clock by reference, so both must outlive the
// model. The closure takes its own copy of the wall clock pointer instead of referring to
// `services`, which may be gone by the time a take is stamped, and it reads the time anew at each
// call.
std::shared_ptr<MacTeachModel> VoicePage::makeTeachModel(const Services& services) {
    return MacTeachModel::make({*services.main, *services.clock, [wall = services.wall] { return dateOf(*wall); }});
}

VoicePage::VoicePage(Services services, std::shared_ptr<MacTeachModel> teach, QWidget* parent)
    : QWidget(parent), services_(std::move(services)) {
    setObjectName(QStringLiteral("voice.page"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    // `services` has been moved from by now, so a model made here must be given the member
    // services_. A model passed in is used as it is and may already hold a recorder, in which case
    // setUp leaves it alone.
    model_ = teach ? std::move(teach) : makeTeachModel(services_);
    model_->missingTakerReason = "Takes cannot be recorded: no microphone or speech engine is ready.";
    // The watches are in place before the first page is drawn. That first drawing is direct, not
    // queued, so content_ is set when the constructor returns.
    watchModel();
    rebuildNow();
}

VoicePage::~VoicePage() {
    *alive_ = false;
    // The dialog's parent is the window, so it can outlive this page and has to be deleted here.
    // Its finished handler sees the flag lowered above and does not call back into a page that is
    // being destroyed.
    if (sheet_) delete sheet_.data();
    // Nothing the model or a take does from here on reaches this page.
    recordingWatch_.clear();
    mapWatch_.clear();
    modelWatch_.clear();
    // A take still recording is stopped and stored; nothing waits for it.
    if (auto controller = model_->recording.get()) spawnDetached(*services_.main, controller->end());
}

void VoicePage::setEnvironment(const ViewEnvironment& environment) {
    // Stored before the check for content: pages and sheets made later read their styles from
    // here.
    environment_ = environment;
    if (!content_) return;
    propagateEnvironment(content_, environment_);
    // The page's own lines are styled when they are made; a later text size
    // or contrast reaches them here.
    for (TextBlock* line : content_->findChildren<TextBlock*>()) {
        // The lines are recognized by the object names given to them where they are made. A name
        // changed in only one of the two places would leave that line in its old size and colour.
        if (line->objectName() == QStringLiteral("voice.problem")) {
            line->setStyle(EditorialStyles::readingText(environment_));
            line->setColor(Painting::resolve(ColorToken::systemRed, environment_));
        } else if (line->objectName() == QStringLiteral("voice.session.hearing") ||
                   line->objectName() == QStringLiteral("voice.session.message")) {
            line->setStyle(EditorialStyles::quietLine(environment_));
        }
    }
}

// Runs at each show, not only the first. setUp returns at once when the model has a recorder,
// while the dictionary is read every time, so words added elsewhere in the meantime are counted.
void VoicePage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    setUp();
    loadKnownEntries();
}

void VoicePage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The width is noted at each resize, but the page is rebuilt only when it crosses the wide
    // threshold. Rebuilding at each step would replace all widgets over and over while the
    // window's edge is dragged.
    frontWidth_ = VoicePageData::contentWidth(width());
    const bool wide = frontWidth_ >= VoiceFrontView::wideThreshold;
    if (wide != contentIsWide_) {
        contentIsWide_ = wide;
        scheduleRebuild();
    }
}

void VoicePage::setUp() {
    MacTeachModel& teach = *model_;
    // The recorder is the mark that set-up is done. If none could be made, everything below is
    // tried again at the next show.
    if (teach.taker) return;
    teach.taker = services_.makeTaker ? services_.makeTaker() : nullptr;
    if (services_.makeStore) {
        auto made = services_.makeStore();
        if (made) {
            teach.store = std::move(*made);
        } else {
            // The reason is stored twice for two moments: as the text for a set that later cannot
            // start, and as the problem the page shows right away.
            teach.missingStoreReason = made.error();
            teach.problem.set(made.error());
        }
    }
    if (services_.settings.showsPreflight) teach.showsPreflight.set(services_.settings.showsPreflight());
    if (services_.personalization)
        teach.mapWriter = std::make_shared<MacSoundMapWriter>(services_.personalization, *services_.wall);
    // The takes are read back from the store, so this comes after the store is in place, and
    // before the note and the introduction check below, which both rely on the path just loaded.
    teach.reloadPath();
    teach.refreshMap();
    if (services_.note) {
        // Without a short set's map there are no outcomes to count, and the note says 0.
        const auto shortTakes = teach.shortMap.get() ? teach.shortMap.get()->outcomes.size() : 0;
        services_.note("voice takes read: " + std::to_string(shortTakes) + " of the short set, level " +
                       std::to_string(teach.currentLevel()) + " " +
                       std::string(caseName(teach.pathLevel(teach.currentLevel()).state)));
    }
    // Someone whose first level already has a full set of takes has been through the introduction
    // before, so the deep set opens on the path. Only the flag changes; the page that is up stays.
    if (static_cast<std::int64_t>(teach.path.get().latestTakes(1).size()) >= VoiceSets::sentencesPerLevel) {
        TeachFlow next = teach.flow.get();
        next.hasSeenIntro = true;
        teach.flow.set(next);
    }
}

// Reads the personal dictionary away from the page and brings the counts and entries back to it.
// Without a personalization store nothing is read and the counts stay as they are.
void VoicePage::loadKnownEntries() {
    if (!services_.personalization) return;
    const std::weak_ptr<bool> alive = alive_;
    // The coroutine's lambda captures nothing and takes all it needs as parameters. Parameters are
    // copied into the coroutine's frame, whereas captures would live in the lambda object, which
    // is gone after this statement while the read is still suspended.
    spawnDetached(*services_.main,
                  [](std::shared_ptr<PersonalizationStore> store, std::weak_ptr<bool> alive, VoicePage* page,
                     MainExecutor* main) -> Task<void> {
                      VoicePageData::KnownEntries known = co_await VoicePageData::loadKnownEntries(store);
                      // The hop must come before the flag is looked at. The page is destroyed on
                      // the main thread, so once there the answer cannot change between the check
                      // and the use of `page`.
                      co_await hop(*main);
                      const std::shared_ptr<bool> living = alive.lock();
                      // Both tests count: the lock fails once the page is gone, and the value is
                      // already false while its destructor runs.
                      if (!living || !*living) co_return;
                      page->wordCount_ = known.wordCount;
                      page->pairCount_ = known.pairCount;
                      if (page->services_.note)
                          page->services_.note("voice dictionary read: " + std::to_string(known.wordCount) +
                                               " words, " + std::to_string(known.pairCount) + " pairs");
                      MacTeachModel& teach = *page->model_;
                      teach.knownWords.set(known.words);
                      teach.knownPairs.set(known.pairs);
                      // A map that exists already is told about the entries directly, from the
                      // sets just stored on the model.
                      if (auto map = teach.mapModel.get())
                          map->markKnown(teach.knownWords.get(), teach.knownPairs.get());
                  }(services_.personalization, alive, this, services_.main));
}

// Ties the model's observables to the page. A change of the flow, the path, the celebration or the
// problem rebuilds the page, and since the rebuild is queued, several changes made together cost
// one rebuild.
void VoicePage::watchModel() {
    MacTeachModel& teach = *model_;
    const auto rebuild = [this](const auto&) { scheduleRebuild(); };
    modelWatch_.push_back(teach.flow.subscribe(rebuild));
    // A new controller needs new subscriptions, so the watch is moved over to it before the page
    // is scheduled.
    modelWatch_.push_back(teach.recording.subscribe([this](const auto&) {
        watchRecording();
        scheduleRebuild();
    }));
    modelWatch_.push_back(teach.mapModel.subscribe([this](const auto&) {
        watchMap();
        scheduleRebuild();
    }));
    modelWatch_.push_back(teach.path.subscribe(rebuild));
    modelWatch_.push_back(teach.moment.subscribe(rebuild));
    modelWatch_.push_back(teach.problem.subscribe(rebuild));
    // A held start changes no page, only which sheet is wanted, so nothing is rebuilt.
    modelWatch_.push_back(teach.heldStart.subscribe([this](const auto&) { updateSheet(); }));
}

void VoicePage::watchMap() {
    // Dropped before the new map is looked up: when the map has been removed, the early return
    // must leave no subscription to the old one.
    mapWatch_.clear();
    const std::shared_ptr<SoundMapModel> map = model_->mapModel.get();
    if (!map) return;
    // A word added or a pair accepted on the map changes the score's counts;
    // not read again, the score would show the counts from before.
    const auto reload = [this](const auto&) { loadKnownEntries(); };
    mapWatch_.push_back(map->addedWords.subscribe(reload));
    mapWatch_.push_back(map->acceptedPairs.subscribe(reload));
}

// Moves the subscriptions to the current controller and its session, or just drops them when there
// is none. These changes ask for new controls only, because a full rebuild would also replace the
// sentence view, which follows the session by itself.
void VoicePage::watchRecording() {
    recordingWatch_.clear();
    const std::shared_ptr<TeachRecordingController> controller = model_->recording.get();
    if (!controller) return;
    const auto rebuild = [this](const auto&) { scheduleControls(); };
    const std::shared_ptr<TeachSession>& session = controller->sharedSession();
    recordingWatch_.push_back(session->index.subscribe(rebuild));
    recordingWatch_.push_back(session->outcomes.subscribe(rebuild));
    // A start that has the sentence read out first shows so under the controls.
    recordingWatch_.push_back(session->phase.subscribe(rebuild));
    recordingWatch_.push_back(controller->isStarting.subscribe(rebuild));
    // The signal changes both when a take begins and when it is over. The note is written only
    // when a signal is present, but the controls are redrawn in both cases.
    recordingWatch_.push_back(controller->stopSignal.subscribe([this](const auto& signal) {
        if (signal && services_.note) services_.note("voice take recording");
        scheduleControls();
    }));
    recordingWatch_.push_back(controller->message.subscribe(rebuild));
    recordingWatch_.push_back(controller->isBeingRead.subscribe(rebuild));
    recordingWatch_.push_back(controller->written.subscribe([this](const std::vector<TeachTake>& takes) {
        // The list is read from its end, as the newest take is the last. The index counts from 0
        // and the note from 1, so index 4 is reported as sentence 5.
        if (takes.empty() || !services_.note) return;
        const TeachTake& take = takes.back();
        services_.note("voice take stored, sentence " + std::to_string(take.sentenceIndex + 1) + ", " +
                       std::string(caseName(take.outcome)));
    }));
    // A meter reading goes straight to the bar and redraws no controls. Remaking the buttons for
    // each reading would replace them under the pointer throughout a take.
    recordingWatch_.push_back(controller->meterLevel.subscribe([this](double level) {
        if (QWidget* bar = levelBar_) static_cast<LevelBar*>(bar)->setLevel(level);
    }));
}

// Collects all requests of one turn into one rebuild: the first raises the flag and queues the
// call, the rest return here. Being queued, the rebuild also runs after the click handler that
// asked for it has returned, so a button is not replaced in the middle of its own click.
void VoicePage::scheduleRebuild() {
    if (rebuildPending_) return;
    rebuildPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // A direct rebuild in the meantime lowers the flag, and the queued call then has
            // nothing left to do. With `this` as the context object, Qt drops the call if the page
            // is destroyed first.
            if (rebuildPending_) rebuildNow();
        },
        Qt::QueuedConnection);
}

// Makes the widget for the flow's page and puts it in the old one's place. The path and the
// celebration of a level share one page; any page not named in the chain falls through to the
// explanation.
void VoicePage::rebuildNow() {
    rebuildPending_ = false;
    const TeachPage& page = model_->flow.get().page;
    QWidget* next = nullptr;
    if (page.is<TeachPage::Front>())
        next = frontPage();
    else if (page.is<TeachPage::Session>())
        next = sessionPage();
    else if (page.is<TeachPage::Map>())
        next = mapPage();
    else if (page.is<TeachPage::Intro>())
        next = introPage();
    else if (page.is<TeachPage::Path>() || page.is<TeachPage::LevelMoment>())
        next = pathPage();
    else if (const auto* card = page.getIf<TeachPage::LevelCard>())
        next = levelCardPage(card->level);
    else if (page.is<TeachPage::AllDoneSplash>())
        next = allDonePage();
    else
        next = explanationPageView();
    if (content_) {
        // The old page is hidden now but deleted only when control is back in the event loop,
        // because one of its widgets may still be delivering an event.
        layout_->removeWidget(content_);
        content_->hide();
        content_->deleteLater();
    }
    // The builders return widgets without a parent, so the page takes ownership here. The
    // environment is handed down before the page is shown, to avoid a first frame in default
    // colours and sizes.
    content_ = next;
    content_->setParent(this);
    layout_->addWidget(content_);
    propagateEnvironment(content_, environment_);
    content_->show();
    if (services_.note) services_.note(std::string("voice page ") + std::string(caseName(page)));
    // A sheet that was wanted while the page was hidden is not opened then; this call gives it
    // another chance.
    updateSheet();
}

// The common frame of the pages: centred and at most 1080 wide. The inner widget's own cap is the
// largest size Qt allows, so the limit comes from the frame alone.
QWidget* VoicePage::framed(QWidget* inner, double spacing) {
    EditorialPageLayout layout;
    layout.maximumWidth = 1080;
    layout.topMargin = 20;
    layout.alignment = EditorialPageLayout::Alignment::centre;
    layout.spacing = spacing;
    auto* page = new EditorialPage(layout);
    if (inner) page->addContent(L::capped(inner, QWIDGETSIZE_MAX, nullptr));
    return page;
}

// Gives nullptr when there is no problem, so callers test the result before adding it. The object
// name is what setEnvironment looks for when it restyles the line.
QWidget* VoicePage::problemLine(QWidget* parent) {
    const std::optional<std::string>& problem = model_->problem.get();
    if (!problem) return nullptr;
    TextBlock* line = L::text(*problem, EditorialStyles::readingText(environment_), parent);
    line->setObjectName(QStringLiteral("voice.problem"));
    line->setColor(Painting::resolve(ColorToken::systemRed, environment_));
    return line;
}

// The body of the front page, which mapPage also uses when it has no map to show. It is a snapshot
// of the model: the numbers are read once here and refreshed by the next rebuild.
QWidget* VoicePage::frontColumn(QWidget* parent) {
    MacTeachModel& teach = *model_;
    QVBoxLayout* column = nullptr;
    QWidget* widget = L::columnWidget(parent, 24, &column);
    if (QWidget* problem = problemLine(widget)) column->addWidget(problem);
    const std::int64_t level = teach.currentLevel();
    VoiceFrontView::Content front;
    // Reading aloud first is the default when the setting is not provided.
    front.hearsFirst = services_.settings.hearsFirst ? services_.settings.hearsFirst() : true;
    front.onHearsFirst = services_.settings.setHearsFirst;
    front.words = wordsOf(teach.sets());
    front.done = 0;
    front.level = level;
    front.answeredSentences = teach.answeredSentences();
    front.strokes = teach.pathLevel(level).strokes;
    front.course = teach.courseSize();
    front.contentWidth = frontWidth_;
    // The setting is asked again at the click, because it can be changed on this very page after
    // the button was made.
    front.onStart = [this] {
        model_->startShortSet(services_.settings.hearsFirst ? services_.settings.hearsFirst() : true);
    };
    front.onOpenDeepSet = [this] { openDeepSet(); };
    // The action stays empty without a map model, so there is no way to a map that does not exist.
    if (teach.mapModel.get()) front.onSeeMap = [this] { model_->openMap(); };
    column->addWidget(new VoiceFrontView(std::move(front), widget));
    return widget;
}

QWidget* VoicePage::frontPage() {
    QVBoxLayout* column = nullptr;
    QWidget* inner = L::columnWidget(nullptr, 24, &column);
    column->addWidget(frontColumn(inner));
    QVBoxLayout* foot = nullptr;
    QWidget* footer = L::columnWidget(inner, 8, &foot);
    foot->addWidget(new VoiceHairline(footer));
    foot->addWidget(new VoiceScoreRow([this] { showScore(); }, [this] { showImport(); }, footer));
    column->addWidget(footer);
    return framed(inner, 16);
}

// Builds the reading page around the session. The parts that are later reached from outside, the
// bar, the controls and the sentence view, are remembered in members, as the watches and
// refreshControls work through them.
QWidget* VoicePage::sessionPage() {
    const std::shared_ptr<TeachRecordingController> rec = model_->recording.get();
    if (!rec) {
        // Only shown for a moment while a closed set's page changes.
        QVBoxLayout* column = nullptr;
        QWidget* inner = L::columnWidget(nullptr, 16, &column);
        if (QWidget* problem = problemLine(inner)) column->addWidget(problem);
        return framed(inner, 16);
    }
    // The reference points into the controller, which `rec` keeps alive to the end of this
    // function.
    const std::shared_ptr<TeachSession>& s = rec->sharedSession();
    // The reading column draws the guide beside the meter, and follows the
    // session itself; only the controls under it are made anew. The meter
    // holds no guide of its own: a second one would stand beside the first.
    auto* meter = new QWidget;
    QHBoxLayout* meterRow = L::row(meter, 12);
    auto* bar = new LevelBar(rec->meterLevel.get(), meter);
    bar->setObjectName(QStringLiteral("voice.session.level"));
    meterRow->addWidget(bar, 1, Qt::AlignVCenter);
    // From here on the meter's watch moves this bar; the one of an earlier session page is no
    // longer addressed.
    levelBar_ = bar;
    auto* controls = new QWidget;
    L::column(controls, 8);
    controlsHost_ = controls;
    controlsRedraw_ = new RebuildWhenNoButtonIsDown(controls, [this] { refreshControls(); });
    auto* sentence = new TeachSentenceView(s, s->eyebrow(), meter, controls);
    sentenceView_ = sentence;
    // Called last, since it fills controlsHost_ and sets the eyebrow through sentenceView_.
    // Without a host it would return and leave the new page with no buttons.
    refreshControls();
    return framed(sentence, 16);
}

// Works like scheduleRebuild, for the controls alone. One step of the session can change the
// index, the outcomes and the phase together, and the flag turns these into one redraw.
void VoicePage::scheduleControls() {
    if (controlsPending_) return;
    controlsPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // A session page built in the meantime has already filled its controls and lowered the
            // flag, so this call is then dropped.
            if (!controlsPending_) return;
            if (controlsRedraw_)
                controlsRedraw_->request();
            else
                refreshControls();
        },
        Qt::QueuedConnection);
}

void VoicePage::refreshControls() {
    // Lowered before the early return below. Were it left up when the recording is gone,
    // scheduleControls would ignore all later requests.
    controlsPending_ = false;
    const std::shared_ptr<TeachRecordingController> rec = model_->recording.get();
    QWidget* host = controlsHost_;
    if (!rec || !host) return;
    // Only the host's direct children are taken, since deeper widgets go with their parents. They
    // are deleted later rather than at once, in case one of them is still handling the event that
    // led here.
    for (QWidget* old : host->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        host->layout()->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    const TeachSession& s = rec->session();
    if (sentenceView_) static_cast<TeachSentenceView*>(sentenceView_.data())->setEyebrow(s.eyebrow());
    VoiceSessionButtons::Content buttons;
    buttons.recordLabel = rec->recordButtonTitle();
    buttons.nextLabel = s.advanceTitle();
    // Next opens once the current sentence has an outcome; having recorded an earlier one is not
    // enough.
    buttons.canGoNext = s.outcomes.get().contains(s.index.get());
    // The buttons hold the controller weakly. A strong pointer in a widget waiting for deletion
    // would keep a closed set's controller alive, and a late click simply finds nothing to do.
    const std::weak_ptr<TeachRecordingController> weakRec = rec;
    buttons.onSkip = [weakRec] {
        if (auto r = weakRec.lock()) r->skip();
    };
    buttons.onRecord = [weakRec] {
        if (auto r = weakRec.lock()) r->primaryAction();
    };
    buttons.onNext = [this, weakRec] {
        auto r = weakRec.lock();
        if (!r) return;
        // On the last sentence there is no next one, so the same button finishes the set through
        // the model; before that it only moves the session on.
        if (r->session().isLast())
            model_->finishTheSet();
        else
            r->sharedSession()->advance();
    };
    buttons.onClose = [this] { model_->closeSession(); };
    // Asks the session again at the moment of use. canGoNext above was fixed when the row was
    // made, and the redraw that would correct it is queued and may not have run yet.
    buttons.canGoNextNow = [weakRec] {
        const auto r = weakRec.lock();
        return r && r->session().outcomes.get().contains(r->session().index.get());
    };
    auto* row = new VoiceSessionButtons(buttons, host);
    host->layout()->addWidget(row);
    // While a start has the sentence read out first the button still says
    // "Record" and nothing records yet: without this line a user who speaks
    // then records silence, with nothing on the page to say why.
    const std::optional<std::string> hearing = rec->hearingLine();
    if (hearing) {
        TextBlock* line = L::text(*hearing, EditorialStyles::quietLine(environment_), host);
        line->setObjectName(QStringLiteral("voice.session.hearing"));
        host->layout()->addWidget(line);
    }
    if (const auto& message = rec->message.get()) {
        TextBlock* line = L::text(*message, EditorialStyles::quietLine(environment_), host);
        line->setObjectName(QStringLiteral("voice.session.message"));
        host->layout()->addWidget(line);
    }
    // The widgets were made just now and have not received the environment; setEnvironment reached
    // only those that existed when it was called.
    propagateEnvironment(host, environment_);
    host->show();
    // The first state that holds is named: recording before hearing, and hearing before being able
    // to go on. With index 2, an outcome and nothing running, the note reads "sentence 3 can go
    // on".
    if (services_.note)
        services_.note("voice controls: sentence " + std::to_string(s.index.get() + 1) +
                       (rec->isRecording()  ? " recording"
                        : hearing           ? " hearing"
                        : buttons.canGoNext ? " can go on"
                                            : " to record"));
}

QWidget* VoicePage::mapPage() {
    MacTeachModel& teach = *model_;
    QVBoxLayout* column = nullptr;
    QWidget* inner = L::columnWidget(nullptr, 24, &column);
    const std::shared_ptr<SoundMapModel> map = teach.mapModel.get();
    // Both the model of the map and the short set's result are needed, as the page takes one of
    // each. If either is missing, the front's content stands here, with the same footer.
    if (map && teach.shortMap.get()) {
        MacSoundMapPage::Actions actions;
        actions.onOpenDeepSet = [this] { openDeepSet(); };
        actions.onAgain = [this] {
            model_->startShortSet(services_.settings.hearsFirst ? services_.settings.hearsFirst() : true);
        };
        actions.onClose = [this] {
            // Closes only if the map is still the page that is up; a late call would otherwise
            // throw the user out of a page opened since. The flow is copied, changed and set as a
            // whole, so watchers are told once and hasSeenIntro is kept.
            if (!model_->flow.get().page.is<TeachPage::Map>()) return;
            TeachFlow next = model_->flow.get();
            next.page = TeachPage::front();
            model_->flow.set(next);
        };
        column->addWidget(new MacSoundMapPage(map, *teach.shortMap.get(), *services_.main, std::move(actions), inner));
        if (services_.note)
            services_.note("voice map: " + std::to_string(map->map().wordsLanded) + " of " +
                           std::to_string(map->map().wordsSaid) + " words heard, " +
                           std::to_string(map->map().missedWords.size()) + " missed, " +
                           std::to_string(map->wordsToAdd().size()) + " to add");
    } else {
        column->addWidget(frontColumn(inner));
    }
    QVBoxLayout* foot = nullptr;
    QWidget* footer = L::columnWidget(inner, 8, &foot);
    foot->addWidget(new VoiceHairline(footer));
    foot->addWidget(new VoiceScoreRow([this] { showScore(); }, [this] { showImport(); }, footer));
    column->addWidget(footer);
    return framed(inner, 16);
}

// The first visit leads through the introduction, later ones go straight to the path. The flag is
// raised when the introduction is left, or by setUp when takes of the first level exist.
void VoicePage::openDeepSet() {
    TeachFlow next = model_->flow.get();
    next.page = next.hasSeenIntro ? TeachPage::path() : TeachPage::intro();
    model_->flow.set(next);
}

QWidget* VoicePage::introPage() {
    const std::vector<TeachCarousels::Page> cards = TeachCarousels::intro(false, model_->courseSize());
    // introPage_ outlives the page and is brought into the range of the cards: with four cards, a
    // stored 6 becomes 3, the last. At least one card is required, or the range would be empty.
    const int i = std::clamp(introPage_, 0, static_cast<int>(cards.size()) - 1);
    const bool last = i == static_cast<int>(cards.size()) - 1;
    QVBoxLayout* column = nullptr;
    QWidget* inner = L::columnWidget(nullptr, 24, &column);
    column->addWidget(new TeachCarouselPage(TeachStrings::text(Key::pageEyebrow), cards[static_cast<std::size_t>(i)],
                                            new GuideView(96, last ? GuideExpression::pleased : GuideExpression::rest),
                                            inner));
    column->addWidget(new CarouselDots(static_cast<int>(cards.size()), i, inner), 0, Qt::AlignLeft);
    // Shared by the last card's button and by skipping. Both raise hasSeenIntro, so a skipped
    // introduction does not come back either.
    const auto toPath = [this] {
        TeachFlow next = model_->flow.get();
        next.page = TeachPage::path();
        next.hasSeenIntro = true;
        model_->flow.set(next);
    };
    VoiceFlowButtons::Content buttons;
    buttons.title = TeachStrings::text(last ? Key::introStart : Key::introNext);
    buttons.action = [this, last, toPath] {
        if (last) {
            toPath();
        } else {
            // The card's number is a plain member that nobody watches, so the redraw has to be
            // asked for here.
            ++introPage_;
            scheduleRebuild();
        }
    };
    buttons.quietTitle = TeachStrings::text(Key::introSkip);
    buttons.quietIsCancel = true;
    buttons.quietAction = toPath;
    column->addWidget(new VoiceFlowButtons(std::move(buttons), inner));
    return framed(inner, 24);
}

QWidget* VoicePage::pathPage() {
    MacTeachModel& teach = *model_;
    VoiceSplitView::Content split;
    split.level = teach.currentLevel();
    // The sentences recorded, of those the course holds here: a skipped one
    // counted as done, or the full 300, would be untrue here.
    split.answeredSentences = teach.recordedSentences();
    split.sentenceTotal = teach.sentenceTotal();
    split.coveredSounds = teach.coveredSounds();
    split.levels = teach.pathLevels();
    split.pathScrolls = true;
    split.contentWidth = frontWidth_;
    const auto hearsFirst = [this] { return services_.settings.hearsFirst ? services_.settings.hearsFirst() : true; };
    // The current level is worked out at the click, not when the page was built, so it reflects
    // the takes stored by then.
    split.onContinue = [this, hearsFirst] { model_->startLevel(model_->currentLevel(), hearsFirst()); };
    split.onStop = [this] {
        TeachFlow next = model_->flow.get();
        next.page = TeachPage::front();
        model_->flow.set(next);
    };
    split.onOpenLevel = [this, hearsFirst](std::int64_t level) { model_->startLevel(level, hearsFirst()); };
    auto* holder = new QWidget;
    QVBoxLayout* column = L::column(holder, 8);
    column->setContentsMargins(20, 20, 20, 36);
    if (QWidget* problem = problemLine(holder)) column->addWidget(problem);
    // At most 1080 wide at the leading edge: a capped widget in a column
    // alone would stand in the middle of a wider page.
    auto* band = new QWidget(holder);
    QHBoxLayout* row = L::row(band, 0);
    auto* view = new VoiceSplitView(std::move(split), band);
    view->setMaximumWidth(1080);
    row->addWidget(view, 1);
    row->addStretch(0);
    // The stretch gives the path all the height that a problem line leaves over.
    column->addWidget(band, 1);
    return holder;
}

QWidget* VoicePage::levelCardPage(std::int64_t level) {
    MacTeachModel& teach = *model_;
    LevelCompleteCard::Content card;
    card.level = level;
    // Having no further level with sentences is passed on as 0, which cannot be mistaken for a
    // level because they start at 1.
    card.nextLevel = teach.nextLevelWithSentences(level).value_or(0);
    // Five levels make a chapter and the names are indexed from 0: level 12 gives 11 / 5 = 2, the
    // third name, and level 60 gives 59 / 5 = 11, the last. The clamp keeps a level outside the
    // course within the table.
    card.chapterName =
        std::string(teachChapterNames[static_cast<std::size_t>(std::clamp<std::int64_t>((level - 1) / 5, 0, 11))]);
    card.wasFiveForFive = teach.path.get().keptTakes(level) >= 5;
    // The sentences recorded, of those the course holds here, as on the path.
    card.sentencesDone = teach.recordedSentences();
    card.sentenceTotal = teach.sentenceTotal();
    card.lastLevel = teach.lastLevelWithSentences();
    card.coveredSounds = teach.coveredSounds();
    card.strokes = teach.pathLevel(level).strokes;
    const std::shared_ptr<LevelMoment> moment = teach.moment.get();
    card.burstAmount = 0;
    card.guideIsCelebrating = true;
    VoiceFlowButtons::Content buttons;
    buttons.title = TeachStrings::text(Key::levelNext);
    buttons.action = [this] {
        model_->continueFromLevelCard(services_.settings.hearsFirst ? services_.settings.hearsFirst() : true);
    };
    buttons.quietTitle = TeachStrings::text(Key::levelStop);
    buttons.quietAction = [this] { model_->leaveLevelCard(); };
    auto* editorial = new EditorialCard(EditorialCardVariant::warm, EditorialColors::color(ColorToken::brandFill));
    auto* levelCard = new LevelCompleteCard(std::move(card), new VoiceFlowButtons(std::move(buttons)));
    // The page itself is told only when the moment is replaced by another. Changes inside the same
    // moment are left to the card, which is why it is handed the moment here.
    levelCard->follow(moment);
    editorial->addContent(levelCard);
    return framed(editorial, 16);
}

// The closing page of the course. Its date and totals are taken when it is built; its two buttons
// lead to the explanation or back to the path by changing the flow.
QWidget* VoicePage::allDonePage() {
    MacTeachModel& teach = *model_;
    AllDoneSplash::Content splash;
    splash.date = todayText(*services_.wall);
    splash.minutes = teach.recordedMinutes();
    splash.coveredSounds = teach.coveredSounds();
    splash.strokes = teach.pathLevel(MacTeachModel::lastLevel).strokes;
    splash.recorded = teach.recordedSentences();
    splash.sentenceTotal = teach.sentenceTotal();
    VoiceFlowButtons::Content buttons;
    buttons.title = TeachStrings::text(Key::splashSee);
    buttons.action = [this] {
        TeachFlow next = model_->flow.get();
        next.page = TeachPage::explanation();
        model_->flow.set(next);
    };
    buttons.quietTitle = TeachStrings::text(Key::splashDone);
    buttons.quietAction = [this] {
        TeachFlow next = model_->flow.get();
        next.page = TeachPage::path();
        model_->flow.set(next);
    };
    auto* editorial = new EditorialCard(EditorialCardVariant::warm, EditorialColors::color(ColorToken::brandFill));
    editorial->addContent(new AllDoneSplash(std::move(splash), new VoiceFlowButtons(std::move(buttons))));
    return framed(editorial, 16);
}

std::int64_t VoicePage::measuredChange() const { return model_->measuredChange(); }

QWidget* VoicePage::explanationPageView() {
    // The card where the introduction stopped, with no way to the others.
    // It carries the loaded counts and the change the second reading
    // measured: zeros would tell a user who has added words that none went in.
    const std::vector<TeachCarousels::Page> cards =
        TeachCarousels::explanation(false, model_->recordedMinutes(), wordCount_, pairCount_, measuredChange(),
                                    model_->recordedSentences(), model_->coveredSounds());
    // Uses the same number as the introduction, but its own count of cards, so it is limited
    // again: with three cards here, an introduction left at 3 shows the one at 2.
    const int j = std::clamp(introPage_, 0, static_cast<int>(cards.size()) - 1);
    QVBoxLayout* column = nullptr;
    QWidget* inner = L::columnWidget(nullptr, 24, &column);
    column->addWidget(new TeachCarouselPage(TeachStrings::text(Key::pageEyebrow), cards[static_cast<std::size_t>(j)],
                                            new GuideView(96, GuideExpression::pleased), inner));
    VoiceFlowButtons::Content buttons;
    buttons.title = TeachStrings::text(Key::splashDone);
    buttons.action = [this] {
        TeachFlow next = model_->flow.get();
        next.page = TeachPage::path();
        model_->flow.set(next);
    };
    buttons.quietAction = [] {};
    column->addWidget(new VoiceFlowButtons(std::move(buttons), inner));
    return framed(inner, 24);
}

// Worked out afresh at each call from the counts last read and the name on the card, so the copied
// code, the shared picture and the comparison do not depend on when the sheet was opened.
VoiceScore VoicePage::currentScore() const { return model_->score(wordCount_, pairCount_, cardName_); }

void VoicePage::setCardName(std::string name) {
    // A report of the unchanged name must not take away the "Copied" mark, since the code on the
    // pasteboard still fits.
    if (name == cardName_) return;
    cardName_ = std::move(name);
    // The copied code no longer matches the name: "Copied" would then claim
    // a code the pasteboard does not hold.
    didCopy_ = false;
    if (scoreView_) scoreView_->setDidCopy(false);
}

void VoicePage::copyCode() {
    if (!services_.pasteboard) return;
    services_.pasteboard->clearContents();
    platform::PasteboardItem item;
    item.set(std::string(platform::Pasteboard::plainTextType), VoiceCode::encode(currentScore()));
    // A code that did not reach the pasteboard is not shown as copied.
    if (!services_.pasteboard->writeItems({item})) return;
    // Kept on the page as well as in the view, because a score sheet opened again is a new view
    // and starts from this value.
    didCopy_ = true;
    if (scoreView_) scoreView_->setDidCopy(true);
}

// Only states the wish; updateSheet decides whether the score can be up now. A held start goes
// first, and the score then follows when that is settled.
void VoicePage::showScore() {
    isShowingScore_ = true;
    updateSheet();
}

void VoicePage::showImport() {
    isShowingImport_ = true;
    updateSheet();
}

// Without a score this withdraws the comparison, and updateSheet closes its sheet.
void VoicePage::setFriend(std::optional<VoiceScore> score) {
    friend_ = std::move(score);
    updateSheet();
}

// Wraps the content in a window-modal dialog of fixed size whose inside scrolls vertically when it
// is taller. The dialog deletes itself on closing. onDismiss runs when the user closes it, not
// when updateSheet swaps it for another, so it is the place to take back the wish that opened the
// sheet.
QDialog* VoicePage::makeSheet(QWidget* content, QSize size, bool hasClose, std::function<void()> onDismiss) {
    auto* dialog = new QDialog(window());
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setFixedSize(size);
    auto* outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(0, 0, 0, 0);
    if (hasClose) {
        auto* bar = new QWidget(dialog);
        QHBoxLayout* row = L::row(bar, 0);
        row->setContentsMargins(12, 8, 12, 0);
        QAbstractButton* close =
            makeVoicePageButton(VoiceButtonRank::quiet, TeachStrings::text(Key::explainClose), bar);
        close->setObjectName(QStringLiteral("voice.sheet.close"));
        // Goes through reject, the same way as the Escape key, so both end in the finished handler
        // below.
        connect(close, &QAbstractButton::clicked, dialog, &QDialog::reject);
        row->addWidget(close);
        row->addStretch(1);
        outer->addWidget(bar);
    }
    auto* scroll = new QScrollArea(dialog);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* padded = new QWidget;
    auto* pad = new QVBoxLayout(padded);
    pad->setContentsMargins(20, 20, 20, 20);
    pad->addWidget(content);
    pad->addStretch(1);
    scroll->setWidget(padded);
    outer->addWidget(scroll);
    propagateEnvironment(dialog, environment_);
    const std::weak_ptr<bool> alive = alive_;
    connect(dialog, &QDialog::finished, this, [this, alive, onDismiss = std::move(onDismiss)](int) {
        const auto living = alive.lock();
        if (!living || !*living) return;
        // The sheet is forgotten before onDismiss runs. onDismiss leads to updateSheet, which
        // would otherwise still count the closing dialog as the one that is up.
        sheet_ = nullptr;
        sheetKind_ = Sheet::none;
        onDismiss();
    });
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    return dialog;
}

// Compares the sheet that should be up with the one that is, and swaps them if they differ. The
// order of the tests is the order of rank: preflight, score, import, comparison. If the score and
// the import are both wanted, the score is shown and the import follows when it is closed.
void VoicePage::updateSheet() {
    Sheet wanted = Sheet::none;
    if (model_->heldStart.get())
        wanted = Sheet::preflight;
    else if (isShowingScore_)
        wanted = Sheet::score;
    else if (isShowingImport_)
        wanted = Sheet::import;
    else if (friend_)
        wanted = Sheet::compare;
    // Nothing to do when the right kind is up and its dialog still exists, or when none is wanted
    // and none is noted. This also ends the repeated calls that closing and rebuilding bring
    // about.
    if (wanted == sheetKind_ && (sheet_ || wanted == Sheet::none)) return;
    if (sheet_) {
        QDialog* old = sheet_.data();
        sheet_ = nullptr;
        sheetKind_ = Sheet::none;
        // Cut off before closing: the finished handler would take this for the user's dismissal
        // and withdraw a wish, such as a held start, that is still meant to stand.
        old->disconnect(this);
        old->close();
    }
    sheetKind_ = wanted;
    // No sheet opens over a hidden page. The kind is put back to none, so the next call does not
    // believe the sheet is already there.
    if (wanted == Sheet::none || !isVisible()) {
        sheetKind_ = Sheet::none;
        return;
    }
    QDialog* dialog = nullptr;
    const QSize wide(460, 440);
    switch (wanted) {
    case Sheet::preflight: {
        auto* view = new VoicePreflightView(
            false, !(services_.settings.showsPreflight ? services_.settings.showsPreflight() : true),
            [this](bool suppressed) {
                // The view reports "do not show again" while the setting says "show", hence the
                // negation: suppressed true stores false. The model has its own copy, read once in
                // setUp, which must change along with the setting.
                if (services_.settings.setShowsPreflight) services_.settings.setShowsPreflight(!suppressed);
                model_->showsPreflight.set(!suppressed);
            },
            [this] { model_->startHeldSet(); }, environment_.reduceMotion);
        // Closing the preflight gives the held set up. Clearing it notifies the watch on
        // heldStart, so updateSheet need not be called here.
        dialog = makeSheet(view, QSize(420, 440), true, [this] { model_->heldStart.set(std::nullopt); });
        dialog->setWindowTitle(QString::fromStdString(TeachStrings::text(Key::preflightEyebrow)));
        break;
    }
    case Sheet::score: {
        VoiceScoreView::Actions actions;
        actions.onCopyCode = [this] { copyCode(); };
        actions.onAddFriend = [this] {
            // Both flags change before the single update, so the score gives way directly to the
            // import. The score's flag must be lowered by hand, because a sheet that is swapped
            // does not run its onDismiss.
            isShowingScore_ = false;
            isShowingImport_ = true;
            updateSheet();
        };
        actions.onFirstName = [this](const std::string& name) { setCardName(name); };
        auto* share = makeVoicePageButton(VoiceButtonRank::bordered, TeachStrings::text(Key::scoreShare), nullptr);
        share->setObjectName(QStringLiteral("voice.score.share"));
        // No system share picker here: the share panel offers the card's picture.
        const auto openShare = [this] {
            // sheet_ is read at the click, when the score's dialog is up, so the panel lies over
            // that dialog and is owned by it.
            auto* panel = new StreakSharePanel(ShareCardContent::voice(currentScore()), environment_, sheet_);
            panel->setAttribute(Qt::WA_DeleteOnClose);
            panel->setWindowModality(Qt::WindowModal);
            panel->open();
        };
        connect(share, &QAbstractButton::clicked, this, openShare);
        // Return shares too.
        new VoiceReturnKey(share, openShare);
        auto* view = new VoiceScoreView(currentScore(), cardName_, didCopy_, std::move(actions), share);
        scoreView_ = view;
        // The view goes away with its dialog. Without this, copyCode and setCardName would reach
        // for a deleted view.
        connect(view, &QObject::destroyed, this, [this] { scoreView_ = nullptr; });
        dialog = makeSheet(view, wide, true, [this] {
            isShowingScore_ = false;
            updateSheet();
        });
        dialog->setWindowTitle(QString::fromStdString(TeachStrings::text(Key::scoreEyebrow)));
        break;
    }
    case Sheet::import: {
        VoiceCodeImportView::Actions actions;
        // The text typed so far is kept on the page, so an import sheet that was closed opens
        // again with it.
        actions.onText = [this](const std::string& text) { friendCode_ = text; };
        actions.onRead = [this](const VoiceScore& score) {
            // With the friend's score set and the import flag lowered, the comparison is next in
            // rank. The update is queued because this runs inside a callback of the import view,
            // whose dialog the update closes.
            friend_ = score;
            isShowingImport_ = false;
            QMetaObject::invokeMethod(
                this, [this] { updateSheet(); }, Qt::QueuedConnection);
        };
        auto* view = new VoiceCodeImportView(friendCode_, false, std::move(actions));
        dialog = makeSheet(view, wide, true, [this] {
            isShowingImport_ = false;
            updateSheet();
        });
        dialog->setWindowTitle(QString::fromStdString(TeachStrings::text(Key::compareImportEyebrow)));
        break;
    }
    case Sheet::compare: {
        // friend_ holds a value here, since the comparison is chosen only when it does. The view's
        // own action ends the sheet, which is why no close bar is asked for below.
        auto* view = new VoiceCompareView(currentScore(), *friend_, [this] {
            friend_.reset();
            QMetaObject::invokeMethod(
                this, [this] { updateSheet(); }, Qt::QueuedConnection);
        });
        dialog = makeSheet(view, wide, false, [this] {
            friend_.reset();
            updateSheet();
        });
        dialog->setWindowTitle(QString::fromStdString(TeachStrings::text(Key::compareEyebrow)));
        break;
    }
    case Sheet::none:
        break;
    }
    // Remembered before it opens, so that an update set off by the opening finds the sheet already
    // up and does not make a second one.
    sheet_ = dialog;
    if (dialog) {
        dialog->setObjectName(QStringLiteral("voice.sheet"));
        dialog->open();
        if (services_.note) {
            // Indexed by the value of Sheet, so the names must stay in the order of its
            // enumerators.
            static constexpr const char* names[] = {"none", "preflight", "score", "import", "compare"};
            services_.note(std::string("voice sheet ") + names[static_cast<int>(wanted)]);
        }
    }
}

} // namespace quillotte
