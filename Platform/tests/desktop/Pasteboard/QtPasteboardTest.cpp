#include "Platform/Pasteboard/QtPasteboard.h"
#include "Platform/tests/Pasteboard/PasteboardContract.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>

#include <chrono>

namespace quillotte::platform {
namespace {

struct QtBackend {
    static std::unique_ptr<Pasteboard> make() {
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
    const auto before = pasteboard->fetchCount();
    QProcess xclip;
    xclip.start("xclip", {"-o", "-selection", "clipboard"});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (xclip.state() != QProcess::NotRunning && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(xclip.readAllStandardOutput().toStdString(), "fetched");
    EXPECT_GT(pasteboard->fetchCount(), before);
}

} // namespace
} // namespace quillotte::platform
