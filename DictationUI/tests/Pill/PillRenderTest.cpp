#include "DictationUI/Pill/PillContentView.h"
#include "DictationUI/Pill/PillHostView.h"
#include "DictationUI/Pill/PillModel.h"
#include "DictationUI/Pill/PillNoticeView.h"
#include "DictationUI/Pill/PillSurfacePainter.h"
#include "DictationUI/Pill/PillSymbolView.h"
#include "DictationUI/Pill/PillTextStrip.h"
#include "DictationUI/Pill/PillType.h"
#include "DictationUI/Pill/WaveformView.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include <QAccessible>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace quillotte {
namespace {

using testing::ensureApplication;
using testing::renderOverDesktop;

bool isDesktop(QRgb pixel) { return qRed(pixel) == 128 && qGreen(pixel) == 128 && qBlue(pixel) == 128; }
bool isLight(QRgb pixel) { return qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) > 200; }
int lightPixels(const QImage& image, const QRect& area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (isLight(image.pixel(x, y))) ++count;
    return count;
}

class PillRender : public ::testing::Test {
protected:
    void SetUp() override { ensureApplication(); }

    // A content view showing `state` with its motion finished.
    std::unique_ptr<PillContentView> contentFor(const SessionState& state, PillProgressHint hint = PillProgressHint::onTime) {
        auto view = std::make_unique<PillContentView>();
        PillContentInputs in;
        view->setInputs(in);
        in.state = state;
        in.hint = hint;
        in.isVisible = true;
        view->setInputs(in);
        view->finishAnimations();
        view->resize(view->sizeHint());
        view->finishAnimations();
        return view;
    }
};

struct StateRow {
    const char* name;
    SessionState state;
    bool waveform;
};

TEST_F(PillRender, EachMainStateDrawsACapsuleOfTheRightSize) {
    const StateRow rows[] = {
        {"listening", SessionState::listening(), true},
        {"transcribing", SessionState::transcribing(), true},
        {"refining", SessionState::refining("so the plan"), false},
        {"done", SessionState::done(12, false), false},
        {"blocked", SessionState::blockedInsertion("x", BlockedInsertionReason::secureTextField()), false},
        {"error", SessionState::error(SessionError::microphoneUnavailable()), false},
    };
    for (const StateRow& row : rows) {
        SCOPED_TRACE(row.name);
        auto view = contentFor(row.state);
        const QImage image = renderOverDesktop(*view);
        EXPECT_EQ(image.height(), 66);
        const QRectF capsule = view->capsuleRect();
        EXPECT_DOUBLE_EQ(capsule.height(), 44);
        EXPECT_DOUBLE_EQ(capsule.bottom(), 66 - 22);
        EXPECT_GE(capsule.width(), 120);
        EXPECT_LE(capsule.width(), 320);
        EXPECT_DOUBLE_EQ(image.width(), std::ceil(capsule.width()));
        // Dark glass inside the capsule, the desktop below its inset.
        const QRgb inside = image.pixel(static_cast<int>(capsule.left()) + 24, static_cast<int>(capsule.top()) + 4);
        EXPECT_LT(qRed(inside), 100);
        EXPECT_TRUE(isDesktop(image.pixel(image.width() / 2, 60)));
        EXPECT_TRUE(isDesktop(image.pixel(1, 1)));
        // Light ink: symbol and label.
        EXPECT_GT(lightPixels(image, capsule.toRect().adjusted(10, 8, -10, -8)), 40);
        EXPECT_EQ(view->waveformView()->isVisibleTo(view.get()), row.waveform);
    }
}

// The capsule's fonts: the system font, semibold, 11 points for the tag and
// 13 for the label and the button, as the capsule draws them.
TEST_F(PillRender, TheCapsuleTypeIsTheSemiboldSystemFont) {
    struct Row {
        QFont font;
        double size;
    };
    for (const Row& row : {Row{PillType::tagFont(), 11}, Row{PillType::labelFont(), 13},
                           Row{PillType::actionFont(), 13}, Row{PillType::font(12), 12}}) {
        SCOPED_TRACE(row.size);
        EXPECT_DOUBLE_EQ(Fonts::size(row.font), row.size);
        EXPECT_EQ(row.font.weight(), QFont::DemiBold);
        EXPECT_EQ(row.font.family(), Fonts::systemFont(row.size).family());
    }
    auto view = contentFor(SessionState::blockedInsertion("x", BlockedInsertionReason::copyOnlyMode()));
    EXPECT_EQ(view->actionButton()->font(), PillType::actionFont());
    EXPECT_DOUBLE_EQ(view->labelPointSize(), PillType::labelSize);
}

// The pill's shapes are capsules with continuous corners: nearer its corner
// than a circular arc's end reaches, so a point 6.1 points in from the corner
// along both edges of a 44-point capsule is inside it (a circular arc of
// radius 22 passes 6.44 points in).
TEST_F(PillRender, TheSurfaceAndTheClickAreaHaveContinuousCorners) {
    const QRectF capsule(0, 0, 120, 44);
    QPainterPath circular;
    circular.addRoundedRect(capsule, 22, 22);
    const QPainterPath outline = PillSurfacePainter::outline(capsule);
    const QPointF nearCorner(6.1, 6.1);
    EXPECT_FALSE(circular.contains(nearCorner));
    EXPECT_TRUE(outline.contains(nearCorner));
    EXPECT_FALSE(outline.contains(QPointF(5.0, 5.0)));
    EXPECT_EQ(outline.boundingRect(), capsule);

    // A click just inside that corner of a listening capsule cancels.
    auto view = contentFor(SessionState::listening());
    int cancels = 0;
    PillContentView::Callbacks callbacks;
    callbacks.onCancel = [&] { ++cancels; };
    view->setCallbacks(std::move(callbacks));
    const QRectF r = view->capsuleRect();
    const QPoint at(int(std::ceil(r.left() + 5.9)), int(std::ceil(r.top() + 5.9)));
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, at);
    EXPECT_EQ(cancels, 1);
}

TEST_F(PillRender, ALongErrorStopsAtItsWidestAndCutsTheLabelAtItsTail) {
    auto view = contentFor(SessionState::blockedInsertion(
        "x", BlockedInsertionReason::secureInputActive("A password manager with a long name")));
    EXPECT_DOUBLE_EQ(view->capsuleWidth(), 320);
    EXPECT_EQ(view->labelLineCount(), 1);
    EXPECT_TRUE(view->drawnLabel().startsWith(QStringLiteral("A password manager")));
    EXPECT_TRUE(view->drawnLabel().endsWith(QStringLiteral("\u2026")));
    EXPECT_TRUE(view->actionButton()->isVisibleTo(view.get()));
    auto small = contentFor(SessionState::inserting("a", false));
    EXPECT_DOUBLE_EQ(small->capsuleWidth(), 120); // at least the minimum
    EXPECT_EQ(small->drawnLabel(), QStringLiteral("Inserting"));
}

TEST_F(PillRender, TheFinishedCountRollsUpToTheWordsInserted) {
    auto view = std::make_unique<PillContentView>();
    PillContentInputs in;
    view->setInputs(in);
    in.state = SessionState::done(5, false);
    in.isVisible = true;
    view->setInputs(in);
    EXPECT_EQ(view->drawnLabel(), QStringLiteral("+0 words"));
    EXPECT_DOUBLE_EQ(view->arrivalDrop(), 3);
    view->finishAnimations();
    EXPECT_EQ(view->drawnLabel(), QStringLiteral("+5 words"));
    EXPECT_DOUBLE_EQ(view->arrivalDrop(), 0);
    EXPECT_DOUBLE_EQ(view->symbolView()->drawnProgress(), 1);
    // The same done state again does not greet again.
    view->setInputs(in);
    EXPECT_EQ(view->drawnLabel(), QStringLiteral("+5 words"));
}

TEST_F(PillRender, ClicksCancelOnlyWhereThePresentationSaysSo) {
    int cancels = 0, actions = 0;
    for (bool verySlow : {false, true}) {
        auto view = contentFor(SessionState::refining("a"), verySlow ? PillProgressHint::verySlow : PillProgressHint::onTime);
        view->setCallbacks({[&actions] { ++actions; }, [&cancels] { ++cancels; }, {}, {}, {}});
        view->show();
        const QPoint onCapsule = view->capsuleRect().center().toPoint() + QPoint(-30, 0);
        const int before = cancels;
        // Only the primary button clicks; a press taken off the capsule is no click.
        QTest::mouseClick(view.get(), Qt::RightButton, {}, onCapsule);
        QTest::mouseClick(view.get(), Qt::MiddleButton, {}, onCapsule);
        QTest::mousePress(view.get(), Qt::LeftButton, {}, onCapsule);
        QTest::mouseRelease(view.get(), Qt::LeftButton, {}, QPoint(1, 1));
        EXPECT_EQ(cancels, before);
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, onCapsule);
        if (verySlow) QTest::mouseClick(view->actionButton(), Qt::LeftButton);
    }
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(actions, 1);
}

// The row comes in with the capsule, 0.14 s late and over 0.21 s easing
// out, and goes with it over 0.1 s easing in; under Reduce Motion it fades
// over 0.2 s both ways. A new presentation on a capsule that stays leaves it.
TEST_F(PillRender, TheRowFadesInAndOutWithTheCapsule) {
    struct Row {
        const char* name;
        bool reduceMotion;
        bool showing;
        double at;
        double opacity;
    };
    const double inAt007 = Animation::easeOut(0.21).progress(0.07);
    const double outAt005 = 1 - Animation::easeIn(0.1).progress(0.05);
    // clang-format off
    const Row rows[] = {
        {"inWaitsItsDelay",     false, true,  0.10, 0},
        {"inPartWay",           false, true,  0.21, inAt007},
        {"inDone",              false, true,  0.35, 1},
        {"outPartWay",          false, false, 0.05, outAt005},
        {"outDone",             false, false, 0.10, 0},
        {"reducedInHalfWay",    true,  true,  0.10, 0.5},
        {"reducedOutHalfWay",   true,  false, 0.10, 0.5},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto view = std::make_unique<PillContentView>();
        ViewEnvironment environment;
        environment.reduceMotion = row.reduceMotion;
        view->setEnvironment(environment);
        PillContentInputs in;
        in.state = SessionState::transcribing();
        in.isVisible = !row.showing;
        view->setInputs(in);
        view->finishAnimations();
        in.isVisible = row.showing;
        view->setInputs(in);
        view->seekAnimationsForTesting(row.at);
        EXPECT_NEAR(view->rowOpacity(), row.opacity, 0.02);
        view->finishAnimations();
        EXPECT_DOUBLE_EQ(view->rowOpacity(), row.showing ? 1 : 0);
    }
    auto view = contentFor(SessionState::transcribing());
    PillContentInputs in;
    in.state = SessionState::refining("so the plan");
    in.isVisible = true;
    view->setInputs(in);
    EXPECT_DOUBLE_EQ(view->rowOpacity(), 1);
}

// The finished count's number rolls from 0 to the words inserted: only the
// digit's place changes, "+" and the unit stand still (Reduce Motion keeps
// the capsule from dropping, so the rest of it stands still too).
TEST_F(PillRender, TheFinishedNumberRollsInItsOwnPlace) {
    auto view = std::make_unique<PillContentView>();
    ViewEnvironment environment;
    environment.reduceMotion = true;
    view->setEnvironment(environment);
    PillContentInputs in;
    in.state = SessionState::done(3, false);
    in.isVisible = true;
    view->setInputs(in);
    view->finishAnimations();
    view->resize(view->sizeHint());
    in.state = SessionState::done(5, false);
    view->setInputs(in);
    EXPECT_EQ(view->drawnLabel(), QStringLiteral("+0 words"));
    view->seekAnimationsForTesting(0.02); // past the greeting's 16 ms wait
    ASSERT_EQ(view->labelChangingFrom(), QStringLiteral("+0 words"));
    EXPECT_EQ(view->drawnLabel(), QStringLiteral("+5 words"));
    view->seekAnimationsForTesting(0.1);
    ASSERT_GT(view->labelChange(), 0.2);
    ASSERT_LT(view->labelChange(), 0.9);
    const QImage rolling = renderOverDesktop(*view);
    view->finishAnimations();
    const QImage settled = renderOverDesktop(*view);
    ASSERT_EQ(rolling.size(), settled.size());
    int left = rolling.width(), right = -1;
    // The symbol draws itself on again meanwhile: the label's part is compared.
    for (int y = 0; y < rolling.height(); ++y)
        for (int x = view->symbolView()->geometry().right() + 2; x < rolling.width(); ++x)
            if (std::abs(qGray(rolling.pixel(x, y)) - qGray(settled.pixel(x, y))) > 60)
                left = std::min(left, x), right = std::max(right, x);
    ASSERT_GE(right, left) << "the number changes";
    EXPECT_LT(right - left, 14) << "only one digit's place changes";

    // From one count straight to another the number starts again from 0 at once.
    in.state = SessionState::done(1, false);
    view->setInputs(in);
    EXPECT_EQ(view->drawnLabel(), QStringLiteral("+0 word"));
    EXPECT_TRUE(view->labelChangingFrom().isEmpty());
    view->finishAnimations();
    EXPECT_EQ(view->drawnLabel(), QStringLiteral("+1 word"));
}

TEST_F(PillRender, WaveformBarsFollowPushedLevels) {
    WaveformView view;
    WaveformFrame frame;
    frame.isActive = true;
    frame.buffer.push(1.0);
    frame.buffer.push(0.0);
    frame.buffer.push(0.5);
    view.setFrame(frame, Qt::white);
    view.resize(view.sizeHint());
    const QImage image = renderOverDesktop(view);
    ASSERT_EQ(image.height(), 20);
    auto barHeight = [&image](int index) {
        const int x = static_cast<int>(index * 5.5 + 1.5);
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            if (qRed(image.pixel(x, y)) > 192) ++count;
        return count;
    };
    EXPECT_NEAR(barHeight(11), 20, 1);   // level 1
    EXPECT_NEAR(barHeight(12), 5.68, 1); // silent: the resting shape
    EXPECT_NEAR(barHeight(13), 11.5, 1); // level 0.5
    EXPECT_TRUE(view.clockIsRunning() || !view.isVisible());
}

// While the held microphone sends nothing the capsule stops pretending to
// listen: no bars, the whole sentence on one line, read out as it is; once
// audio comes it listens again.
TEST_F(PillRender, ASilentMicrophoneIsToldWithoutBarsUntilAudioComes) {
    auto view = contentFor(SessionState::listening());
    ASSERT_TRUE(view->waveformView()->isVisibleTo(view.get()));
    PillContentInputs in;
    in.state = SessionState::listening();
    in.isVisible = true;
    in.microphoneIsSilent = true;
    view->setInputs(in);
    view->finishAnimations();
    view->resize(view->sizeHint());
    EXPECT_FALSE(view->waveformView()->isVisibleTo(view.get()));
    EXPECT_FALSE(view->waveformView()->clockIsRunning());
    EXPECT_EQ(view->drawnLabel(), QStringLiteral("The microphone is not available."));
    EXPECT_EQ(view->labelLineCount(), 1);
    EXPECT_LE(view->capsuleWidth(), 320);
    EXPECT_EQ(view->accessibleName(), QStringLiteral("The microphone is not available."));
    const QImage image = renderOverDesktop(*view);
    EXPECT_GT(lightPixels(image, view->capsuleRect().toRect().adjusted(10, 8, -10, -8)), 40);

    in.microphoneIsSilent = false;
    view->setInputs(in);
    view->finishAnimations();
    EXPECT_TRUE(view->waveformView()->isVisibleTo(view.get()));
    EXPECT_EQ(view->drawnLabel(), QStringLiteral("Listening"));
}

// Counts the paint events of a widget, and the area they painted.
class PaintCount final : public QObject {
public:
    explicit PaintCount(QWidget& widget) { widget.installEventFilter(this); }
    int paints = 0;
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            painted += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
};

// Live levels keep the clock running while the view is shown, and each new
// level is drawn; the sweep runs it too, stilled bars and Reduce Motion
// without live levels stop it.
TEST_F(PillRender, TheWaveformClockRunsWhileLevelsAreLiveOrTheSweepMoves) {
    WaveformView view;
    WaveformFrame frame;
    frame.isActive = true;
    view.setFrame(frame, Qt::white);
    view.resize(view.sizeHint());
    view.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(view.clockIsRunning()) << "listening";
    PaintCount count(view);
    frame.buffer.push(0.8);
    view.setFrame(frame, Qt::white);
    QCoreApplication::processEvents();
    EXPECT_GE(count.paints, 1) << "a new level is drawn";
    frame.stillsUnderReduceMotion = true;
    frame.reduceMotion = true;
    view.setFrame(frame, Qt::white);
    EXPECT_FALSE(view.clockIsRunning()) << "stilled bars";

    frame = WaveformFrame{};
    frame.work = WaveformWork::writing;
    view.setFrame(frame, Qt::white);
    EXPECT_TRUE(view.clockIsRunning()) << "the sweep moves";
    view.hide();
    EXPECT_FALSE(view.clockIsRunning()) << "not while hidden";
    view.show();
    EXPECT_TRUE(view.clockIsRunning());
    frame.reduceMotion = true;
    view.setFrame(frame, Qt::white);
    EXPECT_FALSE(view.clockIsRunning()) << "no sweep under Reduce Motion";
    frame.work = WaveformWork::none;
    frame.reduceMotion = false;
    view.setFrame(frame, Qt::white);
    EXPECT_FALSE(view.clockIsRunning()) << "not live and no work";
}

// A new level while listening draws the waveform again and leaves the
// capsule around it as it is: nothing of the capsule outside the bars is
// painted.
TEST_F(PillRender, ANewLevelRedrawsTheWaveformAlone) {
    auto model = std::make_shared<PillModel>();
    PillHostView host(model);
    model->state.set(SessionState::listening());
    model->isVisible.set(true);
    host.resize(400, 200);
    host.show();
    host.content()->finishAnimations();
    QCoreApplication::processEvents();
    WaveformView* bars = host.content()->waveformView();
    ASSERT_TRUE(bars->isVisible());
    PaintCount capsule(*host.content());
    PaintCount waveform(*bars);
    WaveformSampleBuffer levels = model->waveform.get();
    levels.push(0.7);
    model->waveform.set(levels);
    QCoreApplication::processEvents();
    EXPECT_GE(waveform.paints, 1);
    EXPECT_EQ(bars->frame().buffer, levels);
    EXPECT_TRUE(bars->geometry().contains(capsule.painted.boundingRect()))
        << "the capsule was painted at " << capsule.painted.boundingRect().x() << ","
        << capsule.painted.boundingRect().y() << " " << capsule.painted.boundingRect().width() << "x"
        << capsule.painted.boundingRect().height();
}

TEST_F(PillRender, ALongPreviewTruncatesAtTheHeadOverTwoLines) {
    PillTextStrip strip;
    const std::string heard =
        "so what I was thinking is that we could move the meeting to thursday afternoon and then send the "
        "notes to everyone who could not make it so they still know what was decided about the budget";
    strip.setInputs(heard, true, PillAppearance::liquidGlass, 188.0);
    ASSERT_EQ(strip.drawnLines().size(), 2u);
    EXPECT_TRUE(strip.drawnLines().front().starts_with("\u2026"));
    EXPECT_TRUE(strip.drawnLines().back().ends_with("budget"));
    EXPECT_EQ(strip.displayText().find("\u2026\u2026"), std::string::npos);
    EXPECT_DOUBLE_EQ(strip.textOpacity(), 0.75);
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&strip);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->text(QAccessible::Name), "Heard so far");
    EXPECT_EQ(element->childCount(), 0);
    // The value holds the untrimmed text's last two lines of 44 characters.
    EXPECT_EQ(element->text(QAccessible::Value),
              "\u2026to everyone who could not make it so they\nstill know what was decided about the budget");
    const QImage image = renderOverDesktop(strip);
    EXPECT_EQ(image.width(), 188);
    // Text on two separate rows of the strip.
    const int half = image.height() / 2;
    EXPECT_GT(lightPixels(image, QRect(14, 8, 160, half - 8)), 0);
    EXPECT_GT(lightPixels(image, QRect(14, half, 160, half - 8)), 0);
    // Wider than 320 lays out as 320.
    strip.setInputs(heard, false, PillAppearance::liquidGlass, 500.0);
    EXPECT_EQ(strip.sizeHint().width(), 320);
    EXPECT_DOUBLE_EQ(strip.textOpacity(), 1);
    strip.setInputs("  \n ", false, PillAppearance::liquidGlass, 188.0);
    EXPECT_TRUE(strip.isEmptyStrip());
    EXPECT_FALSE(strip.isVisibleTo(nullptr));
}

TEST_F(PillRender, SymbolEffectsFollowThePlanAndReduceMotion) {
    PillSymbolView symbol;
    symbol.setSymbol("doc.on.clipboard", PillSymbolEffect::bounceOnce, false, false);
    EXPECT_EQ(symbol.oneShotCount(), 1);
    symbol.setSymbol("doc.on.clipboard", PillSymbolEffect::bounceOnce, false, false);
    EXPECT_EQ(symbol.oneShotCount(), 1); // plays once per entry
    symbol.setSymbol("exclamationmark.triangle", PillSymbolEffect::wiggleOnce, false, false);
    EXPECT_EQ(symbol.oneShotCount(), 2);
    symbol.setSymbol("sparkles", PillSymbolEffect::pulse, false, true);
    EXPECT_TRUE(symbol.isPulsing()); // a pulse runs under Reduce Motion
    symbol.setSymbol("exclamationmark.triangle", PillSymbolEffect::wiggleOnce, false, true);
    EXPECT_EQ(symbol.oneShotCount(), 2); // never under Reduce Motion
    EXPECT_FALSE(symbol.isPulsing());
    symbol.setSymbol("checkmark", PillSymbolEffect::drawOn, false, false);
    EXPECT_EQ(symbol.drawnProgress(), 0); // an empty place until the mark draws
    symbol.setSymbol("checkmark", PillSymbolEffect::drawOn, true, false);
    symbol.finishAnimations();
    EXPECT_EQ(symbol.drawnProgress(), 1);
}

// What an assistive technology meets under `root`, the root included.
void collectAccessible(QAccessibleInterface* root, std::vector<QObject*>& objects) {
    if (!root) return;
    objects.push_back(root->object());
    for (int i = 0; i < root->childCount(); ++i) collectAccessible(root->child(i), objects);
}

// The symbol and the waveform are drawn parts of the capsule, which its
// label speaks for; the action button stays an element of its own.
TEST_F(PillRender, TheSymbolAndTheWaveformAreNoElementsOfTheAccessibleTree) {
    const SessionState states[] = {SessionState::listening(),
                                   SessionState::error(SessionError::microphoneUnavailable()),
                                   SessionState::done(3, false)};
    for (const SessionState& state : states) {
        SCOPED_TRACE(std::string(caseName(state)));
        auto view = contentFor(state);
        view->show();
        QAccessibleInterface* capsule = QAccessible::queryAccessibleInterface(view.get());
        ASSERT_NE(capsule, nullptr);
        EXPECT_EQ(capsule->text(QAccessible::Name), view->accessibleName());
        std::vector<QObject*> objects;
        collectAccessible(capsule, objects);
        EXPECT_EQ(std::count(objects.begin(), objects.end(), view->symbolView()), 0);
        EXPECT_EQ(std::count(objects.begin(), objects.end(), view->waveformView()), 0);
        EXPECT_EQ(std::count(objects.begin(), objects.end(), view->actionButton()), 1);
        const QPoint symbolCentre = view->symbolView()->mapToGlobal(view->symbolView()->rect().center());
        QAccessibleInterface* hit = capsule->childAt(symbolCentre.x(), symbolCentre.y());
        EXPECT_TRUE(!hit || hit->object() != view->symbolView());
    }
}

// The card is read through what it holds: its text once and whole (even
// where the card cuts it after two lines) and its undo button; the symbol
// is drawn and no element.
TEST_F(PillRender, TheNoticeCardReadsItsTextOnceAndWhole) {
    PillNotice notice;
    notice.text = "the meeting with the design team moves to thursday afternoon so please bring the printed "
                  "drafts and the budget sheet and tell everyone who was not in the room today";
    notice.undoTitle = "Undo";
    notice.undo = [] {};
    PillNoticeView view;
    view.setNotice(notice);
    view.resize(view.sizeHint());
    view.show();
    ASSERT_NE(view.textLabel()->text().toStdString(), notice.text); // cut on screen
    QAccessibleInterface* card = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->role(), QAccessible::Grouping) << "one element that contains its text and button";
    std::vector<QObject*> objects;
    collectAccessible(card, objects);
    std::vector<QObject*> readingText;
    std::vector<std::string> names;
    for (QObject* object : objects) {
        const QString name = QAccessible::queryAccessibleInterface(object)->text(QAccessible::Name);
        if (name.toStdString() == notice.text) readingText.push_back(object);
        if (!name.isEmpty()) names.push_back(name.toStdString());
    }
    EXPECT_EQ(readingText, std::vector<QObject*>{view.textLabel()});
    EXPECT_EQ(std::count(names.begin(), names.end(), "Undo"), 1);
    EXPECT_EQ(names.size(), 2u);
    EXPECT_EQ(std::count(objects.begin(), objects.end(), view.undoButton()), 1);
}

TEST_F(PillRender, HostStacksNoticeStripAndCapsule) {
    auto model = std::make_shared<PillModel>();
    PillHostView host(model);
    QSizeF reported;
    std::vector<bool> accepts;
    host.setCallbacks({[&reported](QSizeF s) { reported = s; }, [&accepts](bool a) { accepts.push_back(a); }, {}});
    // Resting: only the mark, 120 × 66 plus the padding.
    EXPECT_EQ(reported, QSizeF(136, 82));
    model->state.set(SessionState::listening());
    model->isVisible.set(true);
    model->previewText.set("we could move the meeting to thursday");
    PillNotice notice;
    notice.text = "Added Quillotte to your dictionary.";
    notice.wasSaved = true;
    notice.undoTitle = "Undo";
    notice.undo = [] {};
    model->notice.set(notice);
    model->listIsOpen.set(true);
    host.finishAnimations();
    host.resize(host.sizeHint());
    EXPECT_EQ(host.notice()->symbolName(), "character.book.closed");
    EXPECT_TRUE(host.notice()->undoButton()->isVisibleTo(host.notice()));
    EXPECT_LT(host.notice()->geometry().bottom(), host.strip()->geometry().top());
    EXPECT_EQ(host.strip()->geometry().bottom() + 1, host.content()->geometry().top());
    EXPECT_LE(host.notice()->width(), 320);
    EXPECT_TRUE(host.listMarker()->isVisibleTo(&host));
    EXPECT_GT(reported.height(), 82);
    EXPECT_FALSE(accepts.empty());
    EXPECT_TRUE(accepts.back());
    const QImage image = renderOverDesktop(host);
    EXPECT_TRUE(isDesktop(image.pixel(0, 0)));
    model->isVisible.set(false);
    EXPECT_FALSE(host.listMarker()->isVisibleTo(&host));
    model->notice.set(std::nullopt);
    EXPECT_FALSE(accepts.back());
}

TEST_F(PillRender, NoticeSymbolsAndButtons) {
    PillNotice n;
    n.text = "That did not work.";
    EXPECT_EQ(PillNoticeView::symbolFor(n), "exclamationmark.triangle");
    n.symbol = "text.cursor";
    EXPECT_EQ(PillNoticeView::symbolFor(n), "text.cursor");
    PillNoticeView view;
    n.undoTitle = "Undo"; // a title without an action: no button
    view.setNotice(n);
    EXPECT_FALSE(view.undoButton()->isVisibleTo(&view));
    n.text = std::string(400, 'w') + " <b>not markup</b>";
    view.setNotice(n);
    EXPECT_LE(view.sizeHint().width(), 320);
    EXPECT_EQ(view.textLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(PillListMarker::glyph(), QStringLiteral("\u2022"));
}

} // namespace
} // namespace quillotte
