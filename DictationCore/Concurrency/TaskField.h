#pragma once

#include "DictationCore/Concurrency/TaskHandle.h"

#include <optional>
#include <utility>

namespace quillotte {

// A field holding at most one task handle. Each use says whether replacing
// cancels: set() never cancels the task it replaces, replaceCancelling()
// does. Destroying the field cancels nothing.
template <class T>
class TaskField {
public:
    TaskField() = default;

    void set(TaskHandle<T> handle) { handle_.emplace(std::move(handle)); }
    void replaceCancelling(TaskHandle<T> handle) {
        cancel();
        handle_.emplace(std::move(handle));
    }
    // Cancels the held task and keeps its handle.
    void cancel() const {
        if (handle_) handle_->cancel();
    }
    void cancelAndClear() {
        cancel();
        handle_.reset();
    }
    void clear() { handle_.reset(); }

    const std::optional<TaskHandle<T>>& handle() const { return handle_; }
    bool hasTask() const { return handle_.has_value(); }
    // True when it holds exactly this task (the identity check a finishing
    // task makes before clearing its own field).
    bool holds(const TaskHandle<T>& h) const { return handle_ && *handle_ == h; }

    friend bool operator==(const TaskField& a, const TaskField& b) { return a.handle_ == b.handle_; }

private:
    std::optional<TaskHandle<T>> handle_;
};

} // namespace quillotte
