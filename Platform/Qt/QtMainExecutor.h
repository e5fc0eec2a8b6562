#pragma once

#include "DictationCore/Concurrency/MainExecutor.h"

namespace quillotte::platform {

// The main executor over Qt's event loop: a job is a queued call on the
// application object, run by the GUI thread's loop in post order. Make it
// after the QGuiApplication (or QApplication) and drop it before.
class QtMainExecutor final : public MainExecutor {
public:
    void post(Job job) override;
    bool isCurrent() const override;
};

} // namespace quillotte::platform
