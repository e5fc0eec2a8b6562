#pragma once

#include "DictationCore/Concurrency/MainExecutor.h"

#include <memory>
#include <utility>

namespace quillotte {

// Makes a main-thread object whose last owner may drop it anywhere: the
// deleter runs on the main executor (inline when already there).
template <class T, class... Args>
std::shared_ptr<T> makeMainConfined(MainExecutor& main, Args&&... args) {
    MainExecutor* executor = &main;
    return std::shared_ptr<T>(new T(std::forward<Args>(args)...), [executor](T* object) {
        if (executor->isCurrent()) {
            delete object;
        } else {
            executor->post([object] { delete object; });
        }
    });
}

} // namespace quillotte
