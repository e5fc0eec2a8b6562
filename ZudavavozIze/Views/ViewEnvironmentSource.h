#pragma once

#include "DictationCore/Concurrency/Observable.h"
#include "DictationUI/Design/ViewEnvironment.h"

#include <functional>

namespace quillotte {

// The application's one view environment: the text size and guide setting
// the user chose, and the desktop's Reduce Motion, contrast, transparency,
// bold text and colour scheme. Every surface (the main window, the panel,
// the pill, the underline, the set-up window and its guide card) reads it
// here and follows its changes while shown, so none is left drawing by a
// default. Made by the composition root, which keeps it up to date.
// Main executor only; subscribers are told there.
class ViewEnvironmentSource {
public:
    explicit ViewEnvironmentSource(ViewEnvironment initial = {}) : value_(std::move(initial)) {}

    const ViewEnvironment& current() const { return value_.get(); }
    // `changed` with the new environment after every change, until the
    // subscription is dropped.
    Subscription subscribe(std::function<void(const ViewEnvironment&)> changed) {
        return value_.subscribe(std::move(changed));
    }
    // Tells the subscribers only when the environment differs.
    void set(ViewEnvironment environment) { value_.set(std::move(environment)); }

private:
    Observable<ViewEnvironment> value_;
};

} // namespace quillotte
