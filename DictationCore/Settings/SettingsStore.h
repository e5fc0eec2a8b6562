#pragma once

#include "DictationCore/Insights/Goals/DailyGoal.h"
#include "DictationCore/Settings/InMemorySettingsStorage.h"
#include "DictationCore/Settings/SettingKey.h"
#include "DictationCore/Settings/SettingsStorage.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>

namespace quillotte {

// Typed access to a settings backend. A read never fails: a value that is
// missing, or stored in a form the key's type does not accept, reads as the
// key's default. The store keeps no cache; copies share one backend, and
// every read asks it. A copy may be used on any thread the backend allows.
class SettingsStore {
public:
    explicit SettingsStore(std::shared_ptr<SettingsStorage> storage) : storage_(std::move(storage)) {}

    static SettingsStore inMemory(InMemorySettingsStorage::Values values = {}) {
        return SettingsStore(std::make_shared<InMemorySettingsStorage>(std::move(values)));
    }

    const std::shared_ptr<SettingsStorage>& storage() const { return storage_; }

    template <class T>
    T value(const SettingKey<T>& key) const {
        if (auto stored = storage_->value(key.name))
            if (auto converted = fromSettingValue<T>(*stored)) return std::move(*converted);
        return key.defaultValue;
    }

    // A value equal to the default is stored like any other; only removeValue removes.
    template <class T>
    void setValue(const T& value, const SettingKey<T>& key) const {
        storage_->setValue(settingValue<T>(value), key.name);
    }

    void removeValue(std::string_view name) const { storage_->setValue(std::nullopt, name); }
    template <class T>
    void removeValue(const SettingKey<T>& key) const {
        removeValue(key.name);
    }

    // True when the backend holds a value of any kind under the key's name.
    template <class T>
    bool hasStoredValue(const SettingKey<T>& key) const {
        return storage_->value(key.name).has_value();
    }

    // A read-write handle on one key: `store[key] = v`, `T v = store[key]`,
    // `store[key].modify([](T& v) { ... })` reads, changes and writes back.
    template <class T>
    class Entry;

    template <class T>
    Entry<T> operator[](const SettingKey<T>& key) const;

    // True when "engine.cloud" holds a string of at least one byte.
    bool hasCloudEngine() const;

    // A name read as an integer: an int gives its payload, a double its payload
    // truncated toward zero (none when not finite or out of range), anything
    // else the given default.
    std::int64_t integerSetting(std::string_view name, std::int64_t defaultValue) const;

    // The daily goal, kept in "insights.goalKind" and "insights.goalTarget":
    // words only when the kind is exactly the string "words", and a target
    // below 1 read and written as 1.
    DailyGoal dailyGoal() const;
    void setDailyGoal(const DailyGoal& goal) const;

private:
    std::shared_ptr<SettingsStorage> storage_;
};

template <class T>
class SettingsStore::Entry {
public:
    operator T() const { return store_.value(key_); } // NOLINT(google-explicit-constructor)
    T get() const { return store_.value(key_); }
    const Entry& operator=(const T& value) const {
        store_.setValue(value, key_);
        return *this;
    }
    template <class F>
    void modify(F&& change) const {
        T value = store_.value(key_);
        std::forward<F>(change)(value);
        store_.setValue(value, key_);
    }

private:
    friend class SettingsStore;
    Entry(SettingsStore store, SettingKey<T> key) : store_(std::move(store)), key_(std::move(key)) {}
    SettingsStore store_;
    SettingKey<T> key_;
};

template <class T>
SettingsStore::Entry<T> SettingsStore::operator[](const SettingKey<T>& key) const {
    return Entry<T>(*this, key);
}

} // namespace quillotte
