/*
 * Runs the shared pasteboard contract against the Qt clipboard, then checks how reads by other X
 * clients are counted. The test process itself holds the clipboard text, so a reader gets its
 * answer only while this thread runs the Qt event loop. Each test therefore writes an item, lets
 * the notices settle, and keeps processing events while xclip or a test window asks. The fetch and
 * paste counters are compared around those requests.
 */
#include "Platform/Pasteboard/QtPasteboard.h"
#include "Platform/tests/Pasteboard/PasteboardContract.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>

namespace quillotte::platform {
namespace {

struct QtBackend {
    static std::unique_ptr<Pasteboard> make() {
        // The application is made once and reused by later calls. QGuiApplication keeps references
        // to argc and argv, so both are static and outlive this call.
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "quillotte-pasteboard-tests";
            static char* argv[] = {name, nullptr};
            new QGuiApplication(argc, argv);
        }
        return std::make_unique<QtPasteboard>();
    }
    // Lets the X server's notices of our own changes arrive.
    static void settle() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
        while (std::chrono::steady_clock::now() < until) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Qt, PasteboardContract, QtBackend);

TEST(QtPasteboardTest, AnotherProcessReadingOurTextIsAFetch) {
    auto pasteboard = QtBackend::make();
    PasteboardItem item;
    item.set(std::string(Pasteboard::plainTextType), "fetched");
    ASSERT_TRUE(pasteboard->writeItems({item}));
    QtBackend::settle();
    // Taken after settling, so that fetches caused by the write itself are not credited to xclip.
    const auto before = pasteboard->fetchCount();
    QProcess xclip;
    xclip.start("xclip", {"-o", "-selection", "clipboard"});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Blocking in waitForFinished() instead would stop the event loop that has to hand xclip the
    // text. If xclip cannot start, the state is NotRunning at once and the empty output fails the
    // comparison below.
    while (xclip.state() != QProcess::NotRunning && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(xclip.readAllStandardOutput().toStdString(), "fetched");
    EXPECT_GT(pasteboard->fetchCount(), before);
}

// Tests the condition before the deadline, so one that already holds returns true without
// processing any events; otherwise it gives up after about 20 seconds.
bool pumpUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Only the application in front asking for the content is a paste: a read
// by another process in the background (a clipboard manager) is a fetch and
// no paste, and asking which formats there are is neither.
TEST(QtPasteboardTest, OnlyTheApplicationInFrontAskingForTheTextIsAPaste) {
    auto pasteboard = QtBackend::make();
    auto desktop = testing::X11TestDesktop::connect();
    ASSERT_TRUE(desktop);
    const auto serve = [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 10); };
    const unsigned long front = desktop->createWindow("editor", "Editor", 4242);
    desktop->makeFrontmost(front);
    PasteboardItem item;
    item.set(std::string(Pasteboard::plainTextType), "hunter two");
    ASSERT_TRUE(pasteboard->writeItems({item}));
    QtBackend::settle();

    QProcess xclip;
    xclip.start("xclip", {"-o", "-selection", "clipboard"});
    ASSERT_TRUE(pumpUntil([&xclip] { return xclip.state() == QProcess::NotRunning; }));
    EXPECT_EQ(xclip.readAllStandardOutput().toStdString(), "hunter two");
    EXPECT_GT(pasteboard->fetchCount(), 0);
    // xclip did receive the text, but the window in front is the editor's, so only the fetch count
    // rises.
    EXPECT_EQ(pasteboard->pasteCount(), 0);

    ASSERT_TRUE(desktop->askForClipboard(front, "TARGETS", serve));
    EXPECT_EQ(pasteboard->pasteCount(), 0);
    EXPECT_EQ(desktop->askForClipboard(front, "UTF8_STRING", serve), "hunter two");
    EXPECT_EQ(pasteboard->pasteCount(), 1);

    // The same client asking while another application is in front: no paste.
    Display* elsewhere = XOpenDisplay(nullptr);
    // A second connection makes this window belong to another X client than the one that asks.
    ASSERT_TRUE(elsewhere);
    const Window otherApplication = XCreateSimpleWindow(elsewhere, DefaultRootWindow(elsewhere), 0, 0, 10, 10, 0, 0, 0);
    XMapWindow(elsewhere, otherApplication);
    XSync(elsewhere, False);
    desktop->makeFrontmost(otherApplication);
    ASSERT_TRUE(desktop->askForClipboard(front, "UTF8_STRING", serve));
    // The request is still answered; the count stays at the 1 reached while the editor was in
    // front.
    EXPECT_EQ(pasteboard->pasteCount(), 1);
    XDestroyWindow(elsewhere, otherApplication);
    XCloseDisplay(elsewhere);
    desktop->destroyWindow(front);
}

} // namespace
} // namespace quillotte::platform
