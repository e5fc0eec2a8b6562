#include "DictationUI/Pill/PillContentView.h"
#include "DictationUI/Pill/PillHostView.h"
#include "DictationUI/Pill/PillNoticeView.h"
#include "DictationUI/Pill/PillPresentation.h"
#include "DictationUI/Pill/PillSurfacePainter.h"
#include "DictationUI/Pill/PillTextStrip.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QPainterPath>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace quillotte {
namespace {

using testing::ensureApplication;
using testing::renderOverDesktop;

struct MessageRow {
    const char* name;
    SessionState state;
    PillProgressHint hint = PillProgressHint::onTime;
};

// Every state whose capsule carries a message a user must read: the errors,
// the blocked insertions and the slow stages.
std::vector<MessageRow> messageRows() {
    using R = BlockedInsertionReason;
    using E = SessionError;
    const SessionState blockedBy[] = {
        SessionState::blockedInsertion("x", R::secureInputActive("KeePassXC")),
        SessionState::blockedInsertion("x", R::secureInputActive()),
        SessionState::blockedInsertion("x", R::appOnDenyList("org.keepassxc.keepassxc")),
        SessionState::blockedInsertion("x", R::secureTextField()),
        SessionState::blockedInsertion("x", R::copyOnlyMode()),
        SessionState::blockedInsertion("x", R::postEventNotGranted()),
        SessionState::blockedInsertion("x", R::noStrategyAvailable()),
        SessionState::blockedInsertion("x", R::copyFailed()),
    };
    const char* blockedNames[] = {"secureInputNamed", "secureInput", "denyList", "passwordField",
                                  "copyOnly",         "cannotType",  "noField",  "copyFailed"};
    std::vector<MessageRow> rows;
    for (std::size_t i = 0; i < std::size(blockedBy); ++i) rows.push_back({blockedNames[i], blockedBy[i]});
    // clang-format off
    rows.push_back({"nothingHeard",       SessionState::error(E::speechEngineFailed("noSpeech"))});
    rows.push_back({"engineFailed",       SessionState::error(E::speechEngineFailed("decode"))});
    rows.push_back({"insertionFailed",    SessionState::error(E::insertionFailed(InsertionError::failed("x")))});
    rows.push_back({"needsMicrophone",    SessionState::error(E::microphonePermissionDenied())});
    rows.push_back({"microphoneMissing",  SessionState::error(E::microphoneUnavailable())});
    rows.push_back({"needsInputMonitor",  SessionState::error(E::inputMonitoringPermissionDenied())});
    rows.push_back({"modelNotReady",      SessionState::error(E::speechEngineUnavailable())});
    rows.push_back({"cancelled",          SessionState::error(E::cancelled())});
    rows.push_back({"stillWorking",       SessionState::transcribing(),        PillProgressHint::slow});
    rows.push_back({"insertRaw",          SessionState::refining("so the plan"), PillProgressHint::verySlow});
    rows.push_back({"insertRawWriting",   SessionState::transcribing(),        PillProgressHint::verySlow});
    // clang-format on
    return rows;
}

// QUILLOTTE_SCREENSHOT_DIR keeps each capsule as an image.
TEST(PillMessageFit, EveryMessageTakesOneLineCutAtItsTailInsideTheCapsule) {
    ensureApplication();
    for (const MessageRow& row : messageRows()) {
        SCOPED_TRACE(row.name);
        auto view = std::make_unique<PillContentView>();
        PillContentInputs in;
        view->setInputs(in);
        in.state = row.state;
        in.hint = row.hint;
        in.isVisible = true;
        view->setInputs(in);
        view->finishAnimations();
        view->resize(view->sizeHint());
        view->finishAnimations();

        const auto presentation = PillPresentation::make(row.state, row.hint);
        ASSERT_TRUE(presentation);
        const QString label = QString::fromStdString(presentation->label);
        const QString drawn = view->drawnLabel();
        EXPECT_EQ(view->labelLineCount(), 1);
        EXPECT_DOUBLE_EQ(view->labelPointSize(), 13);
        const QRectF capsule = view->capsuleRect();
        if (drawn != label) {
            // Cut at the tail: the message's start, then the ellipsis, in a capsule at its widest.
            ASSERT_TRUE(drawn.endsWith(QChar(0x2026))) << drawn.toStdString();
            EXPECT_TRUE(label.startsWith(drawn.chopped(1).trimmed())) << drawn.toStdString();
            EXPECT_DOUBLE_EQ(capsule.width(), 320);
        }
        EXPECT_EQ(view->accessibleName().toStdString(), presentation->accessibilityLabel)
            << "the capsule's label carries the message whole";
        EXPECT_LE(capsule.width(), 320);
        EXPECT_DOUBLE_EQ(capsule.height(), 44);
        if (presentation->actionTitle) {
            const QRect button = view->actionButton()->geometry();
            EXPECT_LE(button.right(), capsule.right());
        }
        const QImage image = renderOverDesktop(*view);
        if (const char* dir = std::getenv("QUILLOTTE_SCREENSHOT_DIR")) {
            QDir().mkpath(QString::fromUtf8(dir));
            image.save(QString::fromUtf8(dir) + "/pill-message-" + row.name + ".png");
        }
    }
}

// From listening to inserting the capsule narrows over several frames: the
// view asks for room for the capsule as drawn at each of them, so the window
// that holds it never cuts it to a square box.
TEST(PillMessageFit, AWidthThatSettlesStaysInsideTheViewAtEveryFrame) {
    ensureApplication();
    auto view = std::make_unique<PillContentView>();
    PillContentInputs in;
    view->setInputs(in);
    in.state = SessionState::listening();
    in.isVisible = true;
    view->setInputs(in);
    view->finishAnimations();
    const double wide = view->capsuleWidth();
    in.state = SessionState::inserting("go", false);
    view->setInputs(in);
    ASSERT_LT(view->capsuleWidth(), wide);
    for (const double t : {0.0, 0.05, 0.1, 0.2, 0.3}) {
        SCOPED_TRACE(t);
        view->seekAnimationsForTesting(t);
        EXPECT_GE(view->sizeHint().width() + 0.5, view->capsuleRect().width());
    }
    view->finishAnimations();
    EXPECT_EQ(view->sizeHint().width(), int(std::ceil(view->capsuleWidth())));
}

// From listening to a blocked insertion the capsule widens while its row stays
// and the label changes in place, the old one going as the new one comes: at
// every frame nothing is drawn outside the capsule's rounded shape (no square
// corner, no label past its edge).
TEST(PillMessageFit, EveryFrameOfAContentChangeStaysInsideTheCapsule) {
    ensureApplication();
    auto view = std::make_unique<PillContentView>();
    PillContentInputs in;
    view->setInputs(in);
    in.state = SessionState::listening();
    in.isVisible = true;
    view->setInputs(in);
    view->finishAnimations();
    view->resize(320, 66);
    view->show();
    view->finishAnimations();
    const double narrow = view->capsuleWidth();

    in.state = SessionState::blockedInsertion("x", BlockedInsertionReason::secureTextField());
    view->setInputs(in);
    EXPECT_GT(view->capsuleWidth(), narrow);
    EXPECT_EQ(view->labelChangingFrom(), QStringLiteral("Listening")) << "the label changes from the listening one";
    EXPECT_DOUBLE_EQ(view->rowOpacity(), 1) << "the row does not fade for a new presentation";
    bool sawBoth = false;
    for (const double t : {0.0, 0.04, 0.08, 0.12, 0.16, 0.2, 0.28, 0.4, 0.6}) {
        SCOPED_TRACE(t);
        view->seekAnimationsForTesting(t);
        const QImage image = renderOverDesktop(*view);
        const QRectF capsule = view->capsuleRect();
        const QPainterPath shape = PillSurfacePainter::outline(capsule.adjusted(-1, -1, 1, 1));
        int outside = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                const bool desktop = qRed(p) == 128 && qGreen(p) == 128 && qBlue(p) == 128;
                if (!desktop && !shape.contains(QPointF(x + 0.5, y + 0.5))) ++outside;
            }
        EXPECT_EQ(outside, 0) << "capsule " << capsule.width() << " wide";
        if (view->labelChange() > 0.05 && view->labelChange() < 0.95) sawBoth = true;
        if (const char* dir = std::getenv("QUILLOTTE_SCREENSHOT_DIR"); dir && t == 0.08)
            image.save(QString::fromUtf8(dir) + "/pill-mid-transition.png");
    }
    EXPECT_TRUE(sawBoth) << "the old label goes over several frames";
    view->finishAnimations();
    EXPECT_TRUE(view->labelChangingFrom().isEmpty());
}

// The notice card and the live text strip come in with the appear spring and
// go with the snap spring, staying laid out until they have faded.
TEST(PillMessageFit, TheNoticeAndTheStripFadeInAndOut) {
    ensureApplication();
    auto model = std::make_shared<PillModel>();
    PillHostView host(model);
    host.resize(400, 200);
    host.show();
    PillNotice notice;
    notice.text = "Ready. Hold right Alt to dictate.";
    model->notice.set(notice);
    EXPECT_TRUE(host.notice()->isVisibleTo(&host));
    EXPECT_LT(host.noticeOpacity(), 0.5) << "the card fades in";
    host.finishAnimations();
    EXPECT_DOUBLE_EQ(host.noticeOpacity(), 1);
    model->notice.set(std::nullopt);
    EXPECT_TRUE(host.notice()->isVisibleTo(&host)) << "the card stays while it fades out";
    host.finishAnimations();
    EXPECT_FALSE(host.notice()->isVisibleTo(&host));

    model->isVisible.set(true);
    model->state.set(SessionState::listening());
    model->previewText.set("so the plan is");
    EXPECT_TRUE(host.strip()->isVisibleTo(&host));
    EXPECT_LT(host.stripOpacity(), 0.5);
    host.finishAnimations();
    EXPECT_DOUBLE_EQ(host.stripOpacity(), 1);
    model->previewText.set("");
    EXPECT_TRUE(host.strip()->isVisibleTo(&host)) << "the strip keeps its words while it fades";
    host.finishAnimations();
    EXPECT_FALSE(host.strip()->isVisibleTo(&host));
}

// Without a compositor the panel's window is cut to what is drawn: while the
// resting mark grows into the capsule the cut follows the growing shape.
TEST(PillMessageFit, TheWindowShapeFollowsTheMarkGrowingIntoTheCapsule) {
    ensureApplication();
    auto model = std::make_shared<PillModel>();
    model->showsRestingIndicator.set(true);
    PillHostView host(model);
    host.resize(400, 200);
    host.show();
    model->state.set(SessionState::listening());
    model->isVisible.set(true);
    host.content()->seekAnimationsForTesting(0.03);
    const QRectF drawn = host.content()->drawnCapsuleRect();
    EXPECT_LT(drawn.width(), host.content()->capsuleRect().width());
    EXPECT_LE(host.drawnRegion().boundingRect().width(), int(std::ceil(drawn.width())) + 3);
    host.finishAnimations();
    EXPECT_EQ(host.content()->drawnCapsuleRect(), host.content()->capsuleRect());
}

// The notice card over the capsule: the ready notice the running app shows
// after start-up, wrapped whole within 320 points.
TEST(PillMessageFit, TheNoticeCardShowsTheWholeText) {
    ensureApplication();
    const char* texts[] = {"Ready. Hold right Alt to dictate.",
                           "The speech model did not load. Choose it again in Settings \u203a Speech.",
                           "Added \u201cQuillotte\u201d to your dictionary."};
    int index = 0;
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        PillNotice notice;
        notice.text = text;
        notice.wasSaved = index == 2;
        if (notice.wasSaved) {
            notice.undoTitle = "Undo";
            notice.undo = [] {};
        }
        PillNoticeView view;
        view.setNotice(notice);
        view.resize(view.sizeHint());
        EXPECT_LE(view.width(), 320);
        EXPECT_EQ(view.textLabel()->text().toStdString(), text);
        const QImage image = renderOverDesktop(view);
        if (const char* dir = std::getenv("QUILLOTTE_SCREENSHOT_DIR"))
            image.save(QString::fromUtf8(dir) + "/pill-notice-" + QString::number(++index) + ".png");
    }
}

// A text longer than two lines keeps its first words at the top of the card
// and is cut at the end of the second line; no line is half drawn.
TEST(PillMessageFit, ALongNoticeIsCutAfterItsSecondLine) {
    ensureApplication();
    PillNotice notice;
    notice.text = "the meeting with the design team moves to thursday afternoon so please bring the printed "
                  "drafts and the budget sheet and tell everyone who was not in the room today";
    PillNoticeView view;
    view.setNotice(notice);
    view.resize(view.sizeHint());
    view.show();
    EXPECT_LE(view.width(), 320);
    const QLabel* label = view.textLabel();
    const QString shown = label->text();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("the meeting with"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    // All of what the label holds fits in it: nothing is clipped at its top
    // or bottom edge.
    EXPECT_LE(label->heightForWidth(label->width()), label->height()) << shown.toStdString();
    const QFontMetricsF metrics(label->font());
    EXPECT_LE(label->heightForWidth(label->width()), std::ceil(2 * metrics.lineSpacing()) + 1);
}

} // namespace
} // namespace quillotte
