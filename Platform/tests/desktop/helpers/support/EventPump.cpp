/*
 * Alternates between handling queued Qt events and testing the condition; the deadline is looked
 * at only after a test, so even a zero timeout tests the condition once.
 */
#include "Platform/tests/desktop/helpers/support/EventPump.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace quillotte::testing {

bool pumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
}

} // namespace quillotte::testing
