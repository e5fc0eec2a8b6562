#include "Platform/Pasteboard/QtPasteboard.h"
#include "Platform/tests/Pasteboard/PasteboardContract.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>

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

} // namespace
} // namespace quillotte::platform
