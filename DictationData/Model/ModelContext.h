#pragma once

#include "DictationData/Model/FetchDescriptor.h"
#include "DictationData/Model/ModelContainer.h"
#include "DictationData/Model/ModelError.h"
#include "DictationData/Model/PersistentModel.h"

#include <tl/expected.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace quillotte {

namespace detail {
struct ContextState;

// A fetch without its model type.
struct Query {
    const PredicateNode* predicate = nullptr;
    std::vector<std::pair<std::size_t, SortOrder>> sortBy;
    std::optional<std::int64_t> limit;
    std::int64_t offset = 0;
};
} // namespace detail

// The working set of one store worker over a container, with a database
// connection of its own. Touch it, and the objects it hands out, only on the
// thread of the worker that made it.
//
// Inserted, changed and deleted objects are pending until save(). Before a
// fetch, pending changes are written into an open transaction, so fetches see
// them; save() commits that transaction. A save that fails is rolled back
// completely: the store keeps what it had, every pending insert is dropped,
// every changed or deleted object is back at its saved values, and nothing of
// the failed save is written by a later one; unless the context keeps failed
// changes (setKeepsFailedChanges). Until a save or rollback, other
// workers wait to write (up to StoreWriteGate::wait in this process,
// ModelContainer::lockWait for another).
//
// A fetch gives the same object for a row as long as someone holds it; two
// contexts give two objects for one row, which compare equal.
class ModelContext {
public:
    [[nodiscard]] static tl::expected<std::unique_ptr<ModelContext>, ModelError>
    make(std::shared_ptr<ModelContainer> container);
    // Pending changes are dropped.
    ~ModelContext();
    ModelContext(const ModelContext&) = delete;
    ModelContext& operator=(const ModelContext&) = delete;

    const std::shared_ptr<ModelContainer>& container() const;

    // Makes a new object a pending row. An object of another context, or one
    // already in this one, is left alone.
    void insert(const std::shared_ptr<PersistentModel>& object);
    // Makes an object a pending deletion, with the effects of its delete
    // rules: the members of a cascading relationship are deleted too, and the
    // object leaves the lists that hold it.
    void remove(const std::shared_ptr<PersistentModel>& object);

    template <class M>
    [[nodiscard]] tl::expected<std::vector<std::shared_ptr<M>>, ModelError>
    fetch(const FetchDescriptor<M>& descriptor = {}) {
        auto rows = fetchRows(M::entity(), query(descriptor));
        if (!rows) return tl::unexpected(rows.error());
        std::vector<std::shared_ptr<M>> typed;
        typed.reserve(rows->size());
        for (auto& row : *rows) typed.push_back(std::static_pointer_cast<M>(std::move(row)));
        return typed;
    }
    template <class M>
    [[nodiscard]] tl::expected<std::int64_t, ModelError> fetchCount(const FetchDescriptor<M>& descriptor = {}) {
        return countRows(M::entity(), query(descriptor));
    }
    // Deletes every row that matches, in the store (after writing pending
    // changes), without reading them in; cascading members go too. Pending
    // until save(), like any deletion. Answers how many rows matched.
    template <class M>
    [[nodiscard]] tl::expected<std::int64_t, ModelError> removeAll(const std::optional<Predicate<M>>& predicate = {}) {
        return removeRows(M::entity(), predicate ? &predicate->node() : nullptr);
    }

    // Errors: saveFailed, after which the context is as it was at the last
    // successful save; invalidConfiguration for a change to a store that does
    // not allow saving.
    [[nodiscard]] tl::expected<void, ModelError> save();
    // Drops every pending change.
    void rollback();
    // With `keeps`, a save that fails for a reason a later save may get past
    // (the lock held too long, a full disk, an I/O error) leaves every change
    // pending, to be written by the next save; a change the store refuses is
    // rolled back all the same.
    void setKeepsFailedChanges(bool keeps);
    // Ends the open transaction without saving and keeps every change
    // pending, so that no lock is held between two operations.
    void releaseTransaction();
    bool hasChanges() const;
    // Counts the rollbacks so far, a refused save's included: a pending
    // insert that left the context without one was deleted on purpose.
    std::uint64_t rollbackCount() const;

private:
    explicit ModelContext(std::shared_ptr<detail::ContextState> state) : state_(std::move(state)) {}

    template <class M>
    static detail::Query query(const FetchDescriptor<M>& descriptor) {
        detail::Query q;
        if (descriptor.predicate) q.predicate = &descriptor.predicate->node();
        for (const auto& sort : descriptor.sortBy) q.sortBy.emplace_back(sort.field, sort.order);
        q.limit = descriptor.fetchLimit;
        q.offset = descriptor.fetchOffset;
        return q;
    }

    tl::expected<std::vector<std::shared_ptr<PersistentModel>>, ModelError> fetchRows(const EntitySchema& entity,
                                                                                      const detail::Query& query);
    tl::expected<std::int64_t, ModelError> countRows(const EntitySchema& entity, const detail::Query& query);
    tl::expected<std::int64_t, ModelError> removeRows(const EntitySchema& entity,
                                                      const detail::PredicateNode* predicate);

    std::shared_ptr<detail::ContextState> state_;
};

} // namespace quillotte
