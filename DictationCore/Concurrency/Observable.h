#pragma once

#include "DictationCore/Concurrency/ObservationRegistrar.h"
#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace quillotte {

// When set() tells observers: `byValue` when the new value differs by ==,
// `byIdentity` when it is another object (task handles, shared pointers),
// `always` on every set.
enum class Notify { byValue, byIdentity, always };

template <>
struct EnumTable<Notify> {
    static constexpr std::array entries{EnumEntry{Notify::byValue, "byValue"},
                                        EnumEntry{Notify::byIdentity, "byIdentity"},
                                        EnumEntry{Notify::always, "always"}};
};

namespace detail {
template <class T>
bool sameIdentity(const T& a, const T& b) {
    if constexpr (requires { a.get(); std::addressof(*a); }) {
        return a.get() == b.get();
    } else {
        return a == b; // task handles and fields compare by identity already
    }
}
} // namespace detail

// An observable field. Touch it from one executor (its owner's); observers
// are told on the thread that sets it. Not movable: subscribers refer to it.
template <class T, Notify N = Notify::byValue>
class Observable {
public:
    Observable()
        requires std::is_default_constructible_v<T>
    = default;
    explicit Observable(T initial) : value_(std::move(initial)) {}
    Observable(const Observable&) = delete;
    Observable& operator=(const Observable&) = delete;

    // Records the read with a trackObservation in progress.
    const T& get() const {
        registrar_->access();
        return value_;
    }

    void set(T value) {
        if constexpr (N == Notify::byValue) {
            if (value_ == value) return;
        } else if constexpr (N == Notify::byIdentity) {
            if (detail::sameIdentity(value_, value)) return;
        }
        registrar_->willChange();
        value_ = std::move(value);
        registrar_->didChange();
    }

    // Changes the value in place; observers are told before and after.
    template <class F>
    void mutate(F&& fn) {
        registrar_->willChange();
        std::forward<F>(fn)(value_);
        registrar_->didChange();
    }

    // fn(newValue) after every change, until the Subscription is dropped.
    Subscription subscribe(std::function<void(const T&)> fn) {
        return registrar_->subscribe([this, fn = std::move(fn)] { fn(value_); });
    }

private:
    T value_{};
    std::shared_ptr<ObservationRegistrar> registrar_ = std::make_shared<ObservationRegistrar>();
};

// Runs `read` and records every Observable it reads; `onChange` fires at
// most once, on the thread that next changes one of them, before the change
// lands. It must not read the state: it usually spawns a main-thread task
// that reads again and re-arms.
template <class Read>
auto trackObservation(Read&& read, std::function<void()> onChange) -> decltype(read()) {
    detail::TrackingScope scope(std::make_shared<detail::TrackingState>(std::move(onChange)));
    return std::forward<Read>(read)();
}

} // namespace quillotte
