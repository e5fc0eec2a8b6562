#pragma once

#include "DictationCore/Concurrency/Executor.h"

namespace quillotte {

// The concurrent executor of tasks bound to no executor: group children and
// the tasks the Parts start "not bound to any executor". The composition root
// installs its SharedPool; a ManualScheduler installs its pool() while it
// lives. Without either, a process-wide SharedPool is made on first use.
Executor& defaultPool();

// Installs `pool` as the default pool for the scope's lifetime.
class DefaultPoolScope {
public:
    explicit DefaultPoolScope(Executor& pool);
    ~DefaultPoolScope();
    DefaultPoolScope(const DefaultPoolScope&) = delete;
    DefaultPoolScope& operator=(const DefaultPoolScope&) = delete;

private:
    Executor* previous_;
};

} // namespace quillotte
