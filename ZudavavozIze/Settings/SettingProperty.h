#pragma once

#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Settings/SettingKey.h"
#include "DictationCore/Settings/SettingsStore.h"

#include <functional>
#include <utility>

namespace quillotte {

// One observed property of the settings model over one stored setting. A
// read records the access for observation; an assignment tells observers
// only when the value changed, and writes it to the store in every case, so
// assigning the default makes the key exist. Touch only on the main executor.
template <class T>
class SettingProperty {
public:
    using Writer = std::function<void(const SettingsStore&, const T&)>;

    SettingProperty(const SettingsStore& store, T initial, Writer write)
        : store_(store), value_(std::move(initial)), write_(std::move(write)) {}

    // Reads the key once, now; writes it back as its stored form.
    template <SettingValueConvertibleType U = T>
    SettingProperty(const SettingsStore& store, const SettingKey<U>& key)
        : SettingProperty(store, store.value(key), [key](const SettingsStore& s, const T& v) { s.setValue(v, key); }) {}

    SettingProperty(const SettingProperty&) = delete;
    SettingProperty& operator=(const SettingProperty&) = delete;

    const T& get() const { return value_.get(); }
    operator const T&() const { return get(); } // NOLINT(google-explicit-constructor)

    void set(T value) {
        value_.set(value);
        write_(store_, value);
    }
    SettingProperty& operator=(T value) {
        set(std::move(value));
        return *this;
    }

    // fn(newValue) after every change, until the Subscription is dropped.
    Subscription subscribe(std::function<void(const T&)> fn) { return value_.subscribe(std::move(fn)); }

private:
    const SettingsStore& store_;
    Observable<T> value_;
    Writer write_;
};

} // namespace quillotte
