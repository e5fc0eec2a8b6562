#include "DictationUI/Pill/PillContentView.h"
#include "DictationUI/Pill/PillPresentation.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include <QDir>
#include <QImage>
#include <QPushButton>

#include <gtest/gtest.h>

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
    rows.push_back({"stopWaiting",        SessionState::transcribing(),        PillProgressHint::verySlow});
    // clang-format on
    return rows;
}

// QUILLOTTE_SCREENSHOT_DIR keeps each capsule as an image.
TEST(PillMessageFit, EveryMessageIsShownWholeInsideTheCapsule) {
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
        EXPECT_FALSE(drawn.contains(QChar(0x2026)) && !label.contains(QChar(0x2026))) << drawn.toStdString();
        EXPECT_EQ(QString(drawn).replace(QLatin1Char('\n'), QLatin1Char(' ')), label);
        EXPECT_LE(view->labelLineCount(), 3);
        EXPECT_GE(view->labelPointSize(), 10.5);
        const QRectF capsule = view->capsuleRect();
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

} // namespace
} // namespace quillotte
