#pragma once

#include "DictationCore/Concurrency/Executor.h"

namespace quillotte {

// The executor of the main thread, where views and main-confined objects
// live. The app implements it over its event loop (queued calls on the
// application object); tests use ManualScheduler::main(). A job on it never
// runs a nested event loop (a modal exec()): jobs must run one at a time, in
// post order.
class MainExecutor : public SerialExecutor {};

} // namespace quillotte
