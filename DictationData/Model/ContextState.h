#pragma once

#include "DictationData/Model/ModelContainer.h"
#include "DictationData/Model/ModelContext.h"
#include "DictationData/Model/PersistentModel.h"
#include "DictationData/Sqlite/SqliteDatabase.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace quillotte::detail {

// What a ModelContext and its objects share: the connection, the open
// transaction, the unsaved work and the objects of the rows read in.
struct ContextState : std::enable_shared_from_this<ContextState> {
    struct RowKey {
        const EntitySchema* entity;
        std::int64_t primaryKey;
        friend bool operator==(const RowKey&, const RowKey&) = default;
    };
    struct RowKeyHash {
        std::size_t operator()(const RowKey& k) const noexcept {
            return std::hash<const void*>{}(k.entity) * 31 + std::hash<std::int64_t>{}(k.primaryKey);
        }
    };

    std::shared_ptr<ModelContainer> container;
    SqliteDatabase db;
    std::optional<GatedTransaction> transaction;
    // Inserted, changed and deleted objects since the last save, in order.
    std::vector<std::shared_ptr<PersistentModel>> touched;
    std::unordered_map<RowKey, std::weak_ptr<PersistentModel>, RowKeyHash> registered;
    std::size_t registeredAtLastSweep = 0;
    std::map<std::string, SqliteStatement, std::less<>> statements;
    // The fixed statements of each class, made once.
    struct EntitySql {
        std::string select, insert, update, remove;
    };
    std::unordered_map<const EntitySchema*, EntitySql> entitySql;
    std::int64_t appliedPageLimit = 0;
    // Whether a save that fails for a reason a later one may get past keeps
    // the changes pending instead of rolling them back.
    bool keepsFailedChanges = false;
    // Rows removeMatching deleted in the store since the last save, by
    // class, to be deleted again when the transaction that held that is
    // dropped while the changes are kept (`replaysDeletions`).
    struct Deletion {
        const EntitySchema* entity;
        std::vector<std::int64_t> keys;
    };
    std::vector<Deletion> deletions;
    bool replaysDeletions = false;
    // How many times pending changes were dropped.
    std::uint64_t rollbacks = 0;
    // Whether the last failed write kept the changes.
    bool keptLastFailure = false;

    ContextState(std::shared_ptr<ModelContainer> c, SqliteDatabase d) : container(std::move(c)), db(std::move(d)) {}

    // Called by objects.
    void noteTouched(PersistentModel& object);
    std::shared_ptr<PersistentModel> object(const EntitySchema& entity, std::int64_t primaryKey);
    std::vector<std::shared_ptr<PersistentModel>> members(const EntitySchema& destination,
                                                          std::string_view inverseField, std::int64_t primaryKey);
    const EntitySchema* entityNamed(std::string_view name) const { return container->schema().entityNamed(name); }

    void insert(const std::shared_ptr<PersistentModel>& object);
    void remove(const std::shared_ptr<PersistentModel>& object);

    // Writes every pending change into the open transaction (begun here when
    // none is open). On failure see `failed`.
    tl::expected<void, ModelError> flush(ModelError::Kind kind);
    tl::expected<void, ModelError> save();
    void applyPageLimit();
    void rollback();
    // Drops the open transaction and forgets what it wrote, keeping the
    // pending changes: the next flush writes them all again.
    void abandonTransaction();
    // After a failed write: the transaction is abandoned when the changes
    // are kept and the failure is one a later save may get past, else the
    // changes are rolled back. Answers the error to hand on.
    ModelError failed(ModelError::Kind kind, const SqliteError& error, std::string_view what);
    // The flush before a read; changes kept from a failed write that still
    // cannot be written do not fail the read.
    tl::expected<void, ModelError> flushForReading();

    tl::expected<SqliteStatement*, SqliteError> statement(const std::string& sql);
    std::string table(const EntitySchema& entity) const;
    std::string selectColumns(const EntitySchema& entity) const;
    const EntitySql& sqlFor(const EntitySchema& entity);
    tl::expected<std::vector<std::shared_ptr<PersistentModel>>, ModelError> fetch(const EntitySchema& entity,
                                                                                  const Query& query);
    tl::expected<std::int64_t, ModelError> count(const EntitySchema& entity, const Query& query);
    tl::expected<std::int64_t, ModelError> removeMatching(const EntitySchema& entity, const PredicateNode* predicate);
    std::shared_ptr<PersistentModel> materialize(const EntitySchema& entity, SqliteStatement& row);
    void registerObject(const std::shared_ptr<PersistentModel>& object);
    void unregister(const PersistentModel& object);
    // The effects of a row deleted in the store on the object that stands for it.
    void noteRowDeleted(const EntitySchema& entity, std::int64_t primaryKey);
    // Forgets every loaded to-many list, to be read again.
    void forgetLoadedMembers();
};

// WHERE text of a predicate, with its values in `bindings`.
std::string whereText(const EntitySchema& entity, const PredicateNode& node, std::vector<FieldValue>& bindings);

} // namespace quillotte::detail
