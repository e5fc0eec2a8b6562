// The About window's controller, offscreen: one window however often it is
// shown, counted once among the open windows while it is open. With
// QUILLOTTE_SCREENSHOT_DIR set, the window at reading scale 1 is kept as
// docs/about-window.png.
#include "ZudavavozIze/App/Shell/AcknowledgementsWindowController.h"
#include "DictationUI/About/AcknowledgementsView.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/tests/support/QtTestApplication.h"
#include "ZudavavozIze/Presentation/ActivationPolicy.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace quillotte {
namespace {

using testing::ensureApplication;

// The open-window count and the presentation flag are static in ActivationPolicy, shared by every
// test in the process. The reset before and after each test keeps a window left open by one test
// from being counted in the next.
class AcknowledgementsWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ensureApplication();
        ActivationPolicy::resetForTesting();
        // In the tray presentation the policy follows the count alone, accessory at 0 and regular
        // from 1, so the tests can see a miscount in the policy as well as in the number.
        ActivationPolicy::presentsInMenuBar = true;
    }
    void TearDown() override { ActivationPolicy::resetForTesting(); }
};

TEST_F(AcknowledgementsWindow, ShowsOneWindowCountedOnceAndTakesTheCountBackWhenClosed) {
    AcknowledgementsWindowController controller;
    EXPECT_FALSE(controller.window()) << "made on the first show";
    controller.show(1.0);
    QWidget* window = controller.window();
    ASSERT_TRUE(window);
    controller.show(1.0);
    EXPECT_EQ(controller.window(), window) << "never a second window";
    EXPECT_TRUE(controller.isVisible());
    EXPECT_EQ(window->windowTitle(), "About Quillotte");
    EXPECT_EQ(window->size(), QSize(560, 480));
    EXPECT_EQ(ActivationPolicy::openWindowCount, 1) << "shown twice, counted once";
    EXPECT_EQ(ActivationPolicy::current(), ActivationPolicy::Policy::regular);
    if (const char* dir = std::getenv("QUILLOTTE_SCREENSHOT_DIR"))
        window->grab().save(QString::fromUtf8(dir) + "/about-window.png");

    // The close goes to the widget and not to the controller, so the count can fall to 0 only if
    // the controller hears of the close by itself.
    window->close();
    EXPECT_FALSE(controller.isVisible());
    EXPECT_EQ(ActivationPolicy::openWindowCount, 0);
    EXPECT_EQ(ActivationPolicy::current(), ActivationPolicy::Policy::accessory);
    // A second notice for a window already closed must change nothing. At -1 the next show would
    // bring the count only to 0, and the policy would stay accessory with a window open.
    controller.windowWillClose();
    EXPECT_EQ(ActivationPolicy::openWindowCount, 0) << "never below zero";

    // Closing hides the window without destroying it, so the pointer taken at the first show still
    // holds here, and the reopened window is counted anew from 0 to 1.
    controller.show(1.5);
    EXPECT_EQ(controller.window(), window) << "the same window comes back";
    EXPECT_EQ(ActivationPolicy::openWindowCount, 1);
    window->close();
}

// The window keeps the reading scale it was built with, however the text
// size is set by the next show, shown or hidden meanwhile.
TEST_F(AcknowledgementsWindow, KeepsTheReadingScaleItWasBuiltWith) {
    // All three scales are exact in binary floating point and are handed on without arithmetic, so
    // comparing them with EXPECT_EQ is sound.
    for (const double first : {1.0, 1.25, 1.5}) {
        SCOPED_TRACE(first);
        AcknowledgementsWindowController controller;
        controller.show(first);
        ASSERT_TRUE(controller.view());
        EXPECT_EQ(controller.view()->environment().readingScale, first);
        // The size of the text as built is kept to compare at the end, so the test covers what is
        // drawn and not only the scale the environment reports.
        const double textSize = controller.view()->acknowledgements()->style().size;
        // The second scale must differ from the first or the test would prove nothing: 1.0 and
        // 1.25 are followed by 1.5, and 1.5 by 1.0.
        controller.show(first == 1.5 ? 1.0 : 1.5);
        EXPECT_EQ(controller.view()->environment().readingScale, first) << "shown again while open";
        controller.window()->close();
        controller.show(first == 1.5 ? 1.0 : 1.5);
        EXPECT_EQ(controller.view()->environment().readingScale, first) << "shown again after closing";
        EXPECT_EQ(controller.view()->acknowledgements()->style().size, textSize);
        controller.window()->close();
    }
}

// It has no buttons of its own; Escape and Ctrl+W each close it, as the
// window manager's close does, and each close is counted back.
TEST_F(AcknowledgementsWindow, ClosesByEscapeAndControlW) {
    AcknowledgementsWindowController controller;
    // The key events are sent straight to the window and handled before sendEvent returns, so no
    // focus or running event loop is needed offscreen. sendEvent does not take ownership of the
    // event, which is why each one can live on the stack.
    const std::function<void(QWidget*)> ways[] = {
        [](QWidget* window) { window->close(); },
        [](QWidget* window) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(window, &escape);
        },
        [](QWidget* window) {
            QKeyEvent w(QEvent::KeyPress, Qt::Key_W, Qt::ControlModifier, QStringLiteral("w"));
            QCoreApplication::sendEvent(window, &w);
        },
    };
    // One controller serves all the rounds, so each round after the first also reopens a window
    // that the way before it closed. The count has to be back at 0 every time.
    for (std::size_t i = 0; i < std::size(ways); ++i) {
        SCOPED_TRACE(i);
        controller.show(1.0);
        ASSERT_TRUE(controller.isVisible());
        // findChildren searches the whole tree below the window, so a button nested in the view
        // would be found too.
        EXPECT_TRUE(controller.window()->findChildren<QPushButton*>().isEmpty());
        ways[i](controller.window());
        EXPECT_FALSE(controller.isVisible());
        EXPECT_EQ(ActivationPolicy::openWindowCount, 0);
    }
}

TEST_F(AcknowledgementsWindow, ShowsTheVersionThisBuildWasMadeAs) {
    const AcknowledgementsModel model = AcknowledgementsWindowController::buildModel();
    EXPECT_EQ(model.appName, "Quillotte");
    // rfind with position 0 can match only at the very start, so it works as a prefix test.
    // "Version 2 (7)" gives 0 here and npos on the next check, while "Version 0 (7)" gives 0 on
    // both and fails the second.
    EXPECT_EQ(model.versionLine.rfind("Version ", 0), 0u);
    EXPECT_NE(model.versionLine.rfind("Version 0 (", 0), 0u)
        << "the project's version reached the build: " << model.versionLine;
    // A model without the acknowledgements file would still pass the version checks, so the text
    // is checked for itself, and then for one entry it must hold.
    EXPECT_NE(model.text, AcknowledgementsModel::missingFileText) << "the resources' acknowledgements were found";
    EXPECT_NE(model.text.find("whisper.cpp"), std::string::npos);
}

// The window shows the acknowledgements file it finds among the resources.
TEST_F(AcknowledgementsWindow, ShowsTheResourcesAcknowledgements) {
    AcknowledgementsWindowController controller;
    controller.show(1.0);
    ASSERT_TRUE(controller.view());
    // buildModel is static and is called afresh here, so the view's text is compared with an
    // independent reading, both as UTF-8.
    EXPECT_EQ(controller.view()->acknowledgements()->text().toStdString(),
              AcknowledgementsWindowController::buildModel().text);
    controller.window()->close();
}

} // namespace
} // namespace quillotte
