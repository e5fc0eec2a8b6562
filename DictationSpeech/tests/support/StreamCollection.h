#pragma once

#include "DictationCore/Concurrency/AsyncStream.h"
#include "DictationCore/Concurrency/Task.h"

#include <optional>
#include <utility>
#include <vector>

namespace quillotte::testing {

// Every element of the stream, once it has finished.
template <class T>
Task<std::vector<T>> collectAll(AsyncStream<T> stream) {
    std::vector<T> out;
    while (true) {
        std::optional<T> element = co_await stream.next();
        if (!element) break;
        out.push_back(std::move(*element));
    }
    co_return out;
}

} // namespace quillotte::testing
