/*
 * Moves jobs onto the GUI thread through Qt's event queue and tells callers whether they are
 * already running there.
 */
#include "Platform/Qt/QtMainExecutor.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <memory>

namespace quillotte::platform {

void QtMainExecutor::post(Job job) {
    // Qt copies the functor; the job is move-only.
    auto shared = std::make_shared<Job>(std::move(job));
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [shared] { (*shared)(); }, Qt::QueuedConnection);
}

bool QtMainExecutor::isCurrent() const {
    // Without an application object the answer is false on every thread.
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace quillotte::platform
