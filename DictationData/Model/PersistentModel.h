#pragma once

#include "DictationData/Model/EntitySchema.h"
#include "DictationData/Model/Field.h"
#include "DictationData/Model/FieldValue.h"
#include "DictationData/Model/PersistentIdentifier.h"

#include "DictationCore/Concurrency/Subscription.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace quillotte {

class ObservationRegistrar;
namespace detail {
struct ContextState;
}

// The framework's leave to make an object for a row it read: the object's
// fields are then set from the row, not from their defaults.
class FetchedRow {
    friend struct detail::ContextState;
    FetchedRow() = default;
};

// One row of the store as an object. A persisted field has no storage of
// its own: its value lives in the object's backing data, and every read and
// write goes through the field's accessors, which tell observers about reads
// (trackObservation) and changes (observe) of that one field.
//
// Model objects never leave the store worker that made or fetched them: use
// an object only on its context's thread, and hand out value records.
//
// Identity is the store's: two objects are equal when they stand for the same
// row (the same persistentModelID()), whatever their field values; the
// `identifier` field takes no part in it. An object that was never saved is
// equal only to itself.
class PersistentModel : public std::enable_shared_from_this<PersistentModel> {
public:
    virtual ~PersistentModel();
    PersistentModel(const PersistentModel&) = delete;
    PersistentModel& operator=(const PersistentModel&) = delete;

    const EntitySchema& entity() const { return *entity_; }
    PersistentIdentifier persistentModelID() const;
    PersistentIdentifier id() const { return persistentModelID(); }

    // Deleted in its context, saved or not yet.
    bool isDeleted() const;
    // Inserted, changed or deleted since its context's last save.
    bool hasChanges() const;

    // didChange runs after every change of the field (on the changing
    // thread) until the subscription is dropped.
    Subscription observe(std::size_t fieldIndex, std::function<void()> didChange);

    friend bool operator==(const PersistentModel& a, const PersistentModel& b) {
        return a.persistentModelID() == b.persistentModelID();
    }

protected:
    // Every field at its declared default, in schema order.
    explicit PersistentModel(const EntitySchema& entity);
    PersistentModel(const EntitySchema& entity, FetchedRow);

    // The generated accessors: a read registers an access to the field, a
    // write announces a change of the field alone.
    const FieldValue& readValue(std::size_t index) const;
    void writeValue(std::size_t index, FieldValue value);

    std::shared_ptr<PersistentModel> readToOne(std::size_t index) const;
    void writeToOne(std::size_t index, const std::shared_ptr<PersistentModel>& target);
    std::optional<std::vector<std::shared_ptr<PersistentModel>>> readToMany(std::size_t index) const;
    void writeToMany(std::size_t index, std::vector<std::shared_ptr<PersistentModel>> members);
    void appendToMany(std::size_t index, const std::shared_ptr<PersistentModel>& member);

private:
    friend struct detail::ContextState;
    friend class ModelContext;

    enum class Lifecycle { detached, inserted, persisted, deleted };

    struct ToManyState {
        std::optional<std::vector<std::shared_ptr<PersistentModel>>> members;
        bool loaded = false; // members read from the store (persisted objects)
    };

    ObservationRegistrar* registrar(std::size_t index) const; // null until someone watches
    ObservationRegistrar& makeRegistrar(std::size_t index) const;
    void willWrite(std::size_t index);
    void announce(std::size_t index, bool before) const;
    ToManyState& toManyState(std::size_t index) const;
    // The members of a to-many relationship, read from the store when needed.
    std::vector<std::shared_ptr<PersistentModel>>& materialize(std::size_t index) const;
    // The to-many side's list without the member, announced.
    void dropMember(std::size_t index, const PersistentModel& member);
    void addMember(std::size_t index, const std::shared_ptr<PersistentModel>& member);

    const EntitySchema* entity_;
    std::vector<FieldValue> values_;
    // The values as last saved or fetched, kept from the first unsaved change.
    std::optional<std::vector<FieldValue>> committed_;
    mutable std::vector<std::shared_ptr<ObservationRegistrar>> registrars_;
    // Per relationship field: the cached to-one target, the to-many members.
    mutable std::vector<std::weak_ptr<PersistentModel>> toOneTargets_;
    mutable std::vector<ToManyState> toMany_;

    std::weak_ptr<detail::ContextState> context_;
    Lifecycle lifecycle_ = Lifecycle::detached;
    std::int64_t primaryKey_ = 0;       // the row's key once written; 0 before
    bool isPermanent_ = false;          // saved or fetched
    bool needsWrite_ = true;            // changed since written into the open transaction
    bool insertedSinceSave_ = false;
    bool touched_ = false;              // in the context's list of unsaved work
    Uuid storeIdentifier_;
    std::uint64_t temporaryNumber_;
};

// The base of every model class, giving typed access through its key paths.
template <class Derived>
class Model : public PersistentModel {
public:
    template <class T>
    T get(Field<Derived, T> field) const {
        return FieldTraits<T>::from(readValue(field.index));
    }
    template <class T, class V>
        requires std::is_constructible_v<T, V>
    void set(Field<Derived, T> field, V&& value) {
        writeValue(field.index, FieldTraits<T>::to(T(std::forward<V>(value))));
    }
    // Reads the field, lets fn change it in place and writes it back.
    template <class T, class F>
    void modify(Field<Derived, T> field, F&& fn) {
        T value = get(field);
        std::forward<F>(fn)(value);
        set(field, std::move(value));
    }
    template <class T>
    Subscription observe(Field<Derived, T> field, std::function<void()> didChange) {
        return PersistentModel::observe(field.index, std::move(didChange));
    }

    template <class D>
    std::shared_ptr<D> get(ToOne<Derived, D> field) const {
        return std::static_pointer_cast<D>(readToOne(field.index));
    }
    // Also adds this object to the target's side of the relationship (and
    // takes it off the previous target's).
    template <class D>
    void set(ToOne<Derived, D> field, const std::shared_ptr<D>& target) {
        writeToOne(field.index, target);
    }
    // Absent for a new object whose relationship was never set.
    template <class D>
    std::optional<std::vector<std::shared_ptr<D>>> get(ToMany<Derived, D> field) const {
        auto members = readToMany(field.index);
        if (!members) return std::nullopt;
        std::vector<std::shared_ptr<D>> typed;
        typed.reserve(members->size());
        for (auto& m : *members) typed.push_back(std::static_pointer_cast<D>(m));
        return typed;
    }
    template <class D>
    void set(ToMany<Derived, D> field, const std::vector<std::shared_ptr<D>>& members) {
        writeToMany(field.index, {members.begin(), members.end()});
    }
    template <class D>
    void append(ToMany<Derived, D> field, const std::shared_ptr<D>& member) {
        appendToMany(field.index, member);
    }
    template <class D>
    Subscription observe(ToMany<Derived, D> field, std::function<void()> didChange) {
        return PersistentModel::observe(field.index, std::move(didChange));
    }

protected:
    Model() : PersistentModel(Derived::entity()) {}
    explicit Model(FetchedRow row) : PersistentModel(Derived::entity(), row) {}
};

} // namespace quillotte

template <>
struct std::hash<quillotte::PersistentModel> {
    std::size_t operator()(const quillotte::PersistentModel& model) const noexcept {
        return std::hash<quillotte::PersistentIdentifier>{}(model.persistentModelID());
    }
};
