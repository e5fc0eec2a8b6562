#include "ZudavavozIze/Activation/ApplicationActivation.h"

#include "DictationUI/tests/support/QtTestApplication.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace quillotte {
namespace {

using testing::ensureApplication;

// The window just brought forward is the front one even before the desktop
// has made it active, so activating the application right after opening a
// window keeps that window in front instead of the one that was active.
TEST(ApplicationActivation, TheWindowBroughtForwardLastIsTheFrontOneBeforeItIsActive) {
    ensureApplication();
    QWidget working;
    working.show();
    ApplicationActivation::bringForward(&working);
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &working);

    QWidget setup;
    setup.show();
    ApplicationActivation::bringForward(&setup);
    EXPECT_EQ(ApplicationActivation::frontWindow(), &setup);
    ApplicationActivation::activate();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &setup);
}

// A child asks for its window; a front window that was closed or deleted is
// no longer the one brought back.
TEST(ApplicationActivation, AClosedOrDeletedFrontWindowIsNotBroughtBack) {
    ensureApplication();
    QWidget window;
    auto* field = new QWidget(&window);
    window.show();
    ApplicationActivation::bringForward(field);
    EXPECT_EQ(ApplicationActivation::frontWindow(), &window);

    window.hide();
    QCoreApplication::processEvents();
    EXPECT_NE(ApplicationActivation::frontWindow(), &window);

    auto other = std::make_unique<QWidget>();
    other->show();
    ApplicationActivation::bringForward(other.get());
    QWidget* gone = other.get();
    other.reset();
    QCoreApplication::processEvents();
    EXPECT_NE(ApplicationActivation::frontWindow(), gone);
    ApplicationActivation::activate();
}

} // namespace
} // namespace quillotte
