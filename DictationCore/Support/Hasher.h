#pragma once

#include <cstddef>
#include <functional>

namespace quillotte {

// Combines hashes in the order they are fed. Hash values are never stored.
class Hasher {
public:
    template <class T>
    Hasher& combine(const T& value) {
        return combineHash(std::hash<T>{}(value));
    }

    Hasher& combineHash(std::size_t h) {
        state_ ^= h + 0x9e3779b97f4a7c15ULL + (state_ << 6) + (state_ >> 2);
        return *this;
    }

    std::size_t finalize() const { return state_; }

private:
    std::size_t state_ = 0xcbf29ce484222325ULL;
};

} // namespace quillotte
