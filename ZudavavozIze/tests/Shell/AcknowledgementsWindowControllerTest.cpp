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

class AcknowledgementsWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ensureApplication();
        ActivationPolicy::resetForTesting();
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

    window->close();
    EXPECT_FALSE(controller.isVisible());
    EXPECT_EQ(ActivationPolicy::openWindowCount, 0);
    EXPECT_EQ(ActivationPolicy::current(), ActivationPolicy::Policy::accessory);
    controller.windowWillClose();
    EXPECT_EQ(ActivationPolicy::openWindowCount, 0) << "never below zero";

    controller.show(1.5);
    EXPECT_EQ(controller.window(), window) << "the same window comes back";
    EXPECT_EQ(ActivationPolicy::openWindowCount, 1);
    EXPECT_EQ(controller.view()->environment().readingScale, 1.5) << "at the scale asked for now";
    window->close();
}

// Its Close button, Escape and Ctrl+W each close it, and each close is
// counted back.
TEST_F(AcknowledgementsWindow, ClosesByItsButtonEscapeAndControlW) {
    AcknowledgementsWindowController controller;
    const std::function<void(QWidget*)> ways[] = {
        [](QWidget* window) { window->findChild<QPushButton*>("about.close")->click(); },
        [](QWidget* window) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(window, &escape);
        },
        [](QWidget* window) {
            QKeyEvent w(QEvent::KeyPress, Qt::Key_W, Qt::ControlModifier, QStringLiteral("w"));
            QCoreApplication::sendEvent(window, &w);
        },
    };
    for (std::size_t i = 0; i < std::size(ways); ++i) {
        SCOPED_TRACE(i);
        controller.show(1.0);
        ASSERT_TRUE(controller.isVisible());
        ASSERT_TRUE(controller.window()->findChild<QPushButton*>("about.close"));
        ways[i](controller.window());
        EXPECT_FALSE(controller.isVisible());
        EXPECT_EQ(ActivationPolicy::openWindowCount, 0);
    }
}

TEST_F(AcknowledgementsWindow, ShowsTheVersionThisBuildWasMadeAs) {
    const AcknowledgementsModel model = AcknowledgementsWindowController::buildModel();
    EXPECT_EQ(model.appName, "Quillotte");
    EXPECT_EQ(model.versionLine.rfind("Version ", 0), 0u);
    EXPECT_NE(model.versionLine.rfind("Version 0 (", 0), 0u)
        << "the project's version reached the build: " << model.versionLine;
    EXPECT_NE(model.text, AcknowledgementsModel::missingFileText) << "the resources' acknowledgements were found";
    EXPECT_NE(model.text.find("whisper.cpp"), std::string::npos);
}

// The window shows the acknowledgements file it finds among the resources.
TEST_F(AcknowledgementsWindow, ShowsTheResourcesAcknowledgements) {
    AcknowledgementsWindowController controller;
    controller.show(1.0);
    ASSERT_TRUE(controller.view());
    EXPECT_EQ(controller.view()->acknowledgements()->text().toStdString(),
              AcknowledgementsWindowController::buildModel().text);
    controller.window()->close();
}

} // namespace
} // namespace quillotte
