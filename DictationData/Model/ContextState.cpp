/*
 * Changes to model objects are turned into SQLite statements here, and rows back into objects.
 * Changed objects gather in touched; flush writes them into a transaction that stays open, and
 * save commits it and makes their state the new baseline. Reads flush first, so that unsaved
 * changes are found by the SQL, and pass rows through materialize, which uses registered to keep
 * one live object per row. Failed writes go through failed, which either restores the objects
 * (rollback) or keeps their changes for another try (abandonTransaction). removeMatching deletes
 * rows directly and notes their keys in deletions, so that a dropped transaction can be replayed.
 */
#include "DictationData/Model/ContextState.h"

#include "DictationData/Model/SqlText.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <cassert>

namespace quillotte::detail {

namespace {

// Called by whereText for values that are present; comparisons with an absent value are handled
// there, since "= NULL" is never true in SQL.
const char* comparisonText(PredicateNode::Op op) {
    switch (op) {
    case PredicateNode::Op::equal:
        return "=";
    case PredicateNode::Op::notEqual:
        return "IS NOT"; // an absent value differs from every value
    case PredicateNode::Op::less:
        return "<";
    case PredicateNode::Op::lessOrEqual:
        return "<=";
    case PredicateNode::Op::greater:
        return ">";
    case PredicateNode::Op::greaterOrEqual:
        return ">=";
    }
    return "=";
}

} // namespace

// Appends one binding for each question mark, in the order of the text, and callers bind them by
// position; a new kind of node must keep the two in step. Leaving quoting aside, allOf(a = 1, b in
// {2, 3}) gives "(a = ? AND b IN (?, ?))" with the bindings 1, 2, 3. Field names go into the text
// quoted, values go in as parameters.
std::string whereText(const EntitySchema& entity, const PredicateNode& node, std::vector<FieldValue>& bindings) {
    switch (node.kind) {
    case PredicateNode::Kind::compare: {
        const std::string column = SqlText::quoted(entity.field(node.field).name);
        // An absent value has no order, so less, greater and their like match no row: the constant
        // 0 is false.
        if (std::holds_alternative<std::monostate>(node.value)) {
            if (node.op == PredicateNode::Op::equal) return column + " IS NULL";
            if (node.op == PredicateNode::Op::notEqual) return column + " IS NOT NULL";
            return "0";
        }
        bindings.push_back(node.value);
        return fmt::format("{} {} ?", column, comparisonText(node.op));
    }
    case PredicateNode::Kind::valueIn: {
        // Nothing is in an empty list, so no row matches.
        if (node.values.empty()) return "0";
        std::string text = SqlText::quoted(entity.field(node.field).name) + " IN (";
        for (std::size_t i = 0; i < node.values.size(); ++i) {
            text += i == 0 ? "?" : ", ?";
            bindings.push_back(node.values[i]);
        }
        return text + ")";
    }
    // The parentheses keep a nested group together: AND binds tighter than OR, so without them an
    // anyOf inside an allOf would be split apart.
    case PredicateNode::Kind::allOf:
    case PredicateNode::Kind::anyOf: {
        const char* joiner = node.kind == PredicateNode::Kind::allOf ? " AND " : " OR ";
        std::string text = "(";
        for (std::size_t i = 0; i < node.children.size(); ++i) {
            if (i > 0) text += joiner;
            text += whereText(entity, *node.children[i], bindings);
        }
        return text + ")";
    }
    // Uses the first child alone. Under NOT a null result stays null, so a row whose column is
    // null matches neither "a < 5" nor its negation.
    case PredicateNode::Kind::negation:
        return "NOT (" + whereText(entity, *node.children.front(), bindings) + ")";
    }
    return "0";
}

// The entity must belong to a store of the container, as the pointer is used unchecked; the
// reading methods test storeFor before they get here.
std::string ContextState::table(const EntitySchema& entity) const {
    return SqlText::table(container->storeFor(entity)->schemaName, entity);
}

// The key is column 0 and the stored fields follow in schema order. materialize reads by position,
// so the two must change together.
std::string ContextState::selectColumns(const EntitySchema& entity) const {
    std::string text = "SELECT " + SqlText::quoted(SqlText::keyColumn);
    for (const FieldDescription& field : entity.metadata.fields)
        if (SqlText::hasColumn(field)) text += ", " + SqlText::quoted(field.name);
    return text + " FROM " + table(entity);
}

// Builds the statements of an entity once and keeps them under its address, so a schema must stay
// where it is while this context lives. The columns follow schema order, as bindRow does, and in
// the update the key is the last parameter: with two stored fields they are 0 and 1, and the key
// is 2.
const ContextState::EntitySql& ContextState::sqlFor(const EntitySchema& entity) {
    auto it = entitySql.find(&entity);
    if (it != entitySql.end()) return it->second;
    EntitySql sql;
    sql.select = selectColumns(entity);
    std::string columns, placeholders, assignments;
    for (const FieldDescription& field : entity.metadata.fields) {
        if (!SqlText::hasColumn(field)) continue;
        const std::string column = SqlText::quoted(field.name);
        columns += (columns.empty() ? "" : ", ") + column;
        placeholders += placeholders.empty() ? "?" : ", ?";
        assignments += (assignments.empty() ? "" : ", ") + column + " = ?";
    }
    const std::string key = SqlText::quoted(SqlText::keyColumn);
    // The key column is not named, so SQLite chooses the key and flush reads it back.
    sql.insert = fmt::format("INSERT INTO {} ({}) VALUES ({})", table(entity), columns, placeholders);
    sql.update = fmt::format("UPDATE {} SET {} WHERE {} = ?", table(entity), assignments, key);
    sql.remove = fmt::format("DELETE FROM {} WHERE {} = ?", table(entity), key);
    return entitySql.emplace(&entity, std::move(sql)).first->second;
}

// Statements are cached by their text, and equal text gives the same statement, reset and without
// bindings. Asking again while a loop still steps through it would restart that loop, so finish
// with a statement before requesting the same text.
tl::expected<SqliteStatement*, SqliteError> ContextState::statement(const std::string& sql) {
    auto it = statements.find(sql);
    if (it == statements.end()) {
        auto prepared = db.prepare(sql, true);
        if (!prepared) return tl::unexpected(prepared.error());
        it = statements.emplace(sql, std::move(*prepared)).first;
    }
    it->second.reset();
    it->second.clearBindings();
    return &it->second;
}

// touched_ stands for membership in the list, which keeps an object from entering twice. The list
// holds strong references, so a changed object lives until it is saved or rolled back, even when
// nobody else holds it.
void ContextState::noteTouched(PersistentModel& object) {
    if (object.touched_) return;
    object.touched_ = true;
    touched.push_back(object.shared_from_this());
}

// Needs entity_ and primaryKey_ set, since they form the key. The entries are weak, so dead ones
// pile up and are swept once the map has grown enough: if the last sweep left 1000, the next comes
// at 3025 entries. That spreads the cost of a full pass over many registrations.
void ContextState::registerObject(const std::shared_ptr<PersistentModel>& object) {
    registered[RowKey{object->entity_, object->primaryKey_}] = object;
    if (registered.size() > 2 * registeredAtLastSweep + 1024) {
        std::erase_if(registered, [](const auto& entry) { return entry.second.expired(); });
        registeredAtLastSweep = registered.size();
    }
}

void ContextState::unregister(const PersistentModel& object) {
    auto it = registered.find(RowKey{object.entity_, object.primaryKey_});
    // The entry goes only if it still stands for this very object; another one may have been
    // registered under the same key.
    if (it != registered.end() && it->second.lock().get() == &object) registered.erase(it);
}

// Drops the cached to-many lists of the live registered objects. rollback needs this because the
// lists may reflect changes it has just undone.
void ContextState::forgetLoadedMembers() {
    for (auto& [key, weak] : registered) {
        auto object = weak.lock();
        if (!object) continue;
        for (auto& state : object->toMany_) {
            if (!state.loaded) continue;
            state.loaded = false;
            state.members.reset();
        }
    }
}

// Expects a statement standing on a row selected by selectColumns. An object already alive for the
// key is returned as it is, without reading the row's values into it, so its unsaved changes
// survive and two fetches of a row share one object.
std::shared_ptr<PersistentModel> ContextState::materialize(const EntitySchema& entity, SqliteStatement& row) {
    const std::int64_t key = row.columnInteger(0);
    if (auto it = registered.find(RowKey{&entity, key}); it != registered.end())
        if (auto object = it->second.lock()) return object;
    auto object = entity.makeForFetchedRow(FetchedRow{});
    // Column 0 was the key. The index i moves over all fields, column only over stored ones: with
    // a, an unstored field, and b, the value of b is read from column 2 into values_[2].
    int column = 1;
    for (std::size_t i = 0; i < entity.fieldCount(); ++i) {
        const FieldDescription& field = entity.field(i);
        if (SqlText::hasColumn(field)) object->values_[i] = SqlText::read(row, column++, field);
    }
    object->lifecycle_ = PersistentModel::Lifecycle::persisted;
    object->isPermanent_ = true;
    object->storeIdentifier_ = container->storeFor(entity)->identifier;
    object->primaryKey_ = key;
    object->needsWrite_ = false;
    object->context_ = weak_from_this();
    // Comes after primaryKey_ is set, as the registry entry is built from it.
    registerObject(object);
    return object;
}

// Looks in memory first and then reads the row by its key, without flushing. A registered object
// is answered whatever its lifecycle, a deleted one included. Null stands for a missing row as
// well as for an error.
std::shared_ptr<PersistentModel> ContextState::object(const EntitySchema& entity, std::int64_t primaryKey) {
    if (auto it = registered.find(RowKey{&entity, primaryKey}); it != registered.end())
        if (auto object = it->second.lock()) return object;
    if (!container->storeFor(entity)) return nullptr;
    auto select = statement(sqlFor(entity).select + " WHERE " + SqlText::quoted(SqlText::keyColumn) + " = ?");
    if (!select) return nullptr;
    (*select)->bind(0, primaryKey);
    auto row = (*select)->step();
    if (!row || !*row) return nullptr;
    // The values are taken out before the reset below, which ends the current row and with it the
    // read.
    auto found = materialize(entity, **select);
    (*select)->reset();
    return found;
}

// Finds the to-many side by searching the destination's rows for this key in their inverse column,
// in key order so that the list is stable.
std::vector<std::shared_ptr<PersistentModel>>
ContextState::members(const EntitySchema& destination, std::string_view inverseField, std::int64_t primaryKey) {
    std::vector<std::shared_ptr<PersistentModel>> found;
    // The flush matters here: an unsaved to-one change reaches the inverse column only through it.
    // Errors are not reported; the caller gets the members found up to then.
    if (!container->storeFor(destination) || !flushForReading()) return found;
    auto select = statement(selectColumns(destination) + " WHERE " + SqlText::quoted(inverseField) + " = ? ORDER BY " +
                            SqlText::quoted(SqlText::keyColumn));
    if (!select) return found;
    (*select)->bind(0, primaryKey);
    while (true) {
        auto row = (*select)->step();
        if (!row || !*row) break;
        auto member = materialize(destination, **select);
        // A row can still be in the store while its object is deleted in memory, when the deletion
        // could not be written yet.
        if (!member->isDeleted()) found.push_back(std::move(member));
    }
    (*select)->reset();
    return found;
}

// Accepts detached objects, so a second insert of the same one does nothing. No SQL runs here: the
// key 0 marks an object without a row, and flush gives it one.
void ContextState::insert(const std::shared_ptr<PersistentModel>& object) {
    if (!object || object->lifecycle_ != PersistentModel::Lifecycle::detached) return;
    if (!container->storeFor(object->entity())) {
        assert(false && "the class is not in this context's schema");
        return;
    }
    object->context_ = weak_from_this();
    object->lifecycle_ = PersistentModel::Lifecycle::inserted;
    object->insertedSinceSave_ = true;
    object->needsWrite_ = true;
    object->primaryKey_ = 0;
    noteTouched(*object);
}

// Unties the relationships first and marks the object deleted last. Objects of another context,
// and those already deleted or detached, are left alone. The DELETE itself waits for the next
// flush.
void ContextState::remove(const std::shared_ptr<PersistentModel>& object) {
    using Lifecycle = PersistentModel::Lifecycle;
    if (!object || object->context_.lock().get() != this) return;
    if (object->lifecycle_ != Lifecycle::inserted && object->lifecycle_ != Lifecycle::persisted) return;
    const EntitySchema& entity = object->entity();
    for (std::size_t i = 0; i < entity.fieldCount(); ++i) {
        const FieldDescription& field = entity.field(i);
        if (!field.isRelationship()) continue;
        const RelationshipDescription& relationship = *field.relationship;
        if (relationship.isToMany) {
            // A copy, because removing a member makes it drop itself from this object's own list
            // during the loop.
            const std::vector<std::shared_ptr<PersistentModel>> members = object->materialize(i);
            for (const auto& member : members) {
                // With a cascade the member is deleted too; under any other rule it stays and its
                // reference to this object is cleared.
                if (relationship.deleteRule == DeleteRule::cascade) {
                    remove(member);
                } else if (auto inverse = member->entity().fieldIndex(relationship.inverse)) {
                    member->writeToOne(*inverse, nullptr);
                }
            }
        } else if (auto target = object->readToOne(i)) {
            // This object is on the to-many side of its target, so the target's list must lose it.
            if (auto inverse = target->entity().fieldIndex(relationship.inverse)) target->dropMember(*inverse, *object);
        }
    }
    // An inserted object that an earlier flush wrote has a key and goes on below: its row exists
    // in the open transaction and needs a DELETE.
    if (object->lifecycle_ == Lifecycle::inserted && object->primaryKey_ == 0) {
        // Never written: it simply leaves.
        std::erase(touched, object);
        object->touched_ = false;
        object->insertedSinceSave_ = false;
        object->lifecycle_ = Lifecycle::detached;
        object->context_.reset();
        return;
    }
    // Keeps the values for rollback. A snapshot already there is older and nearer to the last
    // save, so it is not overwritten.
    if (object->lifecycle_ == Lifecycle::persisted && !object->committed_) object->committed_ = object->values_;
    object->lifecycle_ = Lifecycle::deleted;
    object->needsWrite_ = true;
    noteTouched(*object);
}

// Writes everything pending but does not commit. The order is replayed deletions, new rows,
// changed rows, deleted rows. needsWrite_ is cleared as the objects are written, so a second flush
// finds nothing to do, while touched stays filled until save or rollback.
tl::expected<void, ModelError> ContextState::flush(ModelError::Kind kind) {
    using Lifecycle = PersistentModel::Lifecycle;
    // Being in touched is not enough: an earlier flush may have written the object, or
    // noteRowDeleted may have found its row gone already.
    const bool pending =
        replaysDeletions || std::any_of(touched.begin(), touched.end(), [](const auto& o) { return o->needsWrite_; });
    if (!pending) return {};
    // By the time this returns, failed has dropped the transaction and changed the state of the
    // objects, so callers must leave at once.
    auto fail = [&](const SqliteError& error, std::string_view what) {
        return tl::unexpected(failed(kind, error, what));
    };
    // One transaction serves all flushes up to the next save, so what a read has flushed can still
    // be undone.
    if (!transaction) {
        applyPageLimit();
        auto begun = GatedTransaction::begin(container->writeGate(), db);
        if (!begun) return fail(begun.error(), "The store could not be locked for writing");
        transaction.emplace(std::move(*begun));
    }
    if (replaysDeletions) {
        // Rows deleted without being read in, by a transaction that was
        // dropped: deleted again before any new row can take their keys.
        for (const Deletion& deletion : deletions) {
            // A key whose row is already gone deletes nothing and is no error.
            auto erase = statement(sqlFor(*deletion.entity).remove);
            if (!erase) return fail(erase.error(), "A row could not be deleted");
            for (std::int64_t key : deletion.keys) {
                (*erase)->reset();
                (*erase)->bind(0, key);
                if (auto done = (*erase)->run(); !done) return fail(done.error(), "A row could not be deleted");
            }
        }
        // The flag is cleared but the list is kept: if this transaction is dropped as well, the
        // same keys must be deleted once more.
        replaysDeletions = false;
    }
    // To-one keys of targets written in this flush; true when one is not known yet.
    auto resolveTargets = [](PersistentModel& object) {
        bool unresolved = false;
        for (std::size_t i = 0; i < object.toOneTargets_.size(); ++i) {
            auto target = object.toOneTargets_[i].lock();
            if (!target) continue;
            // A target without a key has no row yet. Its column keeps the value it had, and the
            // caller learns that another write is needed.
            if (target->primaryKey_ != 0 && target->lifecycle_ != Lifecycle::detached)
                object.values_[i] = target->primaryKey_;
            else
                unresolved = true;
        }
        return unresolved;
    };
    // Returns the number of parameters bound, which is also the next free position: after two
    // stored fields, bound at 0 and 1, the update puts its key at 2.
    auto bindRow = [](SqliteStatement& s, const PersistentModel& object) {
        int parameter = 0;
        for (std::size_t i = 0; i < object.entity_->fieldCount(); ++i)
            if (SqlText::hasColumn(object.entity_->field(i))) SqlText::bind(s, parameter++, object.values_[i]);
        return parameter;
    };

    // New rows first, so that every key exists before another row points to it.
    std::vector<std::shared_ptr<PersistentModel>> written(touched.begin(), touched.end());
    for (const auto& object : written) {
        if (object->lifecycle_ != Lifecycle::inserted || object->primaryKey_ != 0) continue;
        auto insert = statement(sqlFor(*object->entity_).insert);
        if (!insert) return fail(insert.error(), "A new row could not be written");
        const bool unresolved = resolveTargets(*object);
        bindRow(**insert, *object);
        if (auto done = (*insert)->run(); !done) return fail(done.error(), "A new row could not be written");
        // Must be read before the next insert on this connection, which would replace it.
        object->primaryKey_ = db.lastInsertRowId();
        // Two new rows may be listed in the wrong order. If A points to B and comes first, A is
        // inserted without B's key and stays marked; B is then inserted with, say, key 7, and the
        // update loop writes 7 into A's row.
        object->needsWrite_ = unresolved;
        registerObject(object);
    }
    // Covers changed rows and the new ones left marked above. Deleted objects are skipped, as
    // their rows go in the next loop.
    for (const auto& object : written) {
        if (!object->needsWrite_ || object->primaryKey_ == 0) continue;
        if (object->lifecycle_ == Lifecycle::deleted) continue;
        auto update = statement(sqlFor(*object->entity_).update);
        if (!update) return fail(update.error(), "A changed row could not be written");
        resolveTargets(*object);
        const int next = bindRow(**update, *object);
        (*update)->bind(next, object->primaryKey_);
        if (auto done = (*update)->run(); !done) return fail(done.error(), "A changed row could not be written");
        object->needsWrite_ = false;
    }
    // Deleted last, so rows that pointed to them have had their references rewritten by now.
    for (const auto& object : written) {
        if (object->lifecycle_ != Lifecycle::deleted || !object->needsWrite_) continue;
        // Without a key there is no row to delete, and clearing the mark is enough.
        if (object->primaryKey_ != 0) {
            auto erase = statement(sqlFor(*object->entity_).remove);
            if (!erase) return fail(erase.error(), "A row could not be deleted");
            (*erase)->bind(0, object->primaryKey_);
            if (auto done = (*erase)->run(); !done) return fail(done.error(), "A row could not be deleted");
        }
        object->needsWrite_ = false;
    }
    return {};
}

// Called before a transaction begins and does nothing unless the limit has changed since it was
// last applied. A limit of zero or less means none, which has to be written too, so as to lift an
// earlier one.
void ContextState::applyPageLimit() {
    const std::int64_t limit = container->pageLimitForTesting();
    if (limit == appliedPageLimit) return;
    appliedPageLimit = limit;
    // Never below the pages in use; SQLite's own maximum lifts the limit.
    const std::int64_t pages = limit > 0 ? limit : 4294967294;
    for (const auto& store : container->stores())
        (void)db.queryInteger(fmt::format("PRAGMA {}.max_page_count = {}", SqlText::quoted(store.schemaName), pages));
}

// Works in three steps: refuse stores that cannot be saved, flush and commit, then move the
// objects to their saved state. That last step comes after the commit has succeeded, so on a
// failure failed still finds the marks and snapshots it needs.
tl::expected<void, ModelError> ContextState::save() {
    using Lifecycle = PersistentModel::Lifecycle;
    // With nothing touched, an open transaction still holds the rows that
    // removeAll deleted without reading them in: it is committed below.
    for (const auto& object : touched) {
        const ModelContainer::Store* store = container->storeFor(object->entity());
        if (!store->allowsSave) {
            // Refused at every later save too, so rolled back even when
            // changes are kept. The message first: the rollback releases the
            // touched objects.
            std::string message = fmt::format("The store that holds {} does not allow saving", object->entity().name);
            // The loop cannot go on after this, since rollback empties the list being walked.
            rollback();
            return tl::unexpected(ModelError{ModelError::Kind::invalidConfiguration, {}, 0, std::move(message)});
        }
    }
    if (auto flushed = flush(ModelError::Kind::saveFailed); !flushed) return flushed;
    if (transaction) {
        auto committed = transaction->commit();
        // Reset whether or not the commit worked, so that failed does not roll back a transaction
        // whose commit was already tried.
        transaction.reset();
        if (!committed)
            return tl::unexpected(
                failed(ModelError::Kind::saveFailed, committed.error(), "The changes could not be saved"));
    }
    // The deletions are permanent now, and replaying them later could hit new rows that were given
    // the same keys.
    deletions.clear();
    replaysDeletions = false;
    for (const auto& object : touched) {
        if (object->lifecycle_ == Lifecycle::inserted) {
            object->lifecycle_ = Lifecycle::persisted;
            object->isPermanent_ = true;
            object->storeIdentifier_ = container->storeFor(object->entity())->identifier;
        } else if (object->lifecycle_ == Lifecycle::deleted) {
            // The key is free for a new row, which must not be answered with this old object.
            unregister(*object);
        }
        // Without a snapshot, the current values become the state a later rollback leaves in
        // place.
        object->committed_.reset();
        object->needsWrite_ = false;
        object->insertedSinceSave_ = false;
        object->touched_ = false;
    }
    touched.clear();
    return {};
}

// Used by the reads. When a failure was not kept, the unsaved changes have been rolled back
// already, and the read reports that error instead of going on.
tl::expected<void, ModelError> ContextState::flushForReading() {
    auto flushed = flush(ModelError::Kind::fetchFailed);
    // Unsaved changes are read through the store, not merged in memory: when
    // kept ones cannot be written now (another writer holds the store), the
    // store is read as it is, without them, rather than every read failing
    // until it is free.
    if (!flushed && keptLastFailure) return {};
    return flushed;
}

ModelError ContextState::failed(ModelError::Kind kind, const SqliteError& error, std::string_view what) {
    // A change the store refuses (a constraint, a value it cannot hold, a
    // read-only or damaged file) is rolled back even when changes are kept:
    // kept, it would be refused again at every later save and keep them all out.
    const int code = error.primaryCode();
    // These are conditions that can pass without the change itself being different, such as a lock
    // held elsewhere or a full disk. Damage is ruled out whatever the code says.
    const bool passing =
        !error.isDamage() &&
        (code == SQLITE_BUSY || code == SQLITE_LOCKED || code == SQLITE_NOMEM || code == SQLITE_INTERRUPT ||
         code == SQLITE_IOERR || code == SQLITE_FULL || code == SQLITE_CANTOPEN || code == SQLITE_PROTOCOL);
    // Remembered for flushForReading, which must tell a kept failure from one that was rolled
    // back.
    keptLastFailure = keepsFailedChanges && passing;
    if (keptLastFailure)
        abandonTransaction();
    else
        rollback();
    return ModelError::sqlite(kind, error, what);
}

// Gives up the transaction but not the changes: values and snapshots stay, and the objects are
// marked to be written again. Compare rollback, which takes the changes back.
void ContextState::abandonTransaction() {
    using Lifecycle = PersistentModel::Lifecycle;
    if (transaction) {
        transaction->rollback();
        transaction.reset();
    }
    // Rows deleted by removeMatching are back in the store, and most may have no object to delete
    // them again, so flush has to replay their keys.
    replaysDeletions = !deletions.empty();
    // A copy, because objects are erased from touched during the loop.
    const std::vector<std::shared_ptr<PersistentModel>> work = touched;
    for (const auto& object : work) {
        if (object->insertedSinceSave_) {
            // Its row went with the transaction; it gets a new key when written again.
            if (object->primaryKey_ != 0) unregister(*object);
            object->primaryKey_ = 0;
            if (object->lifecycle_ == Lifecycle::deleted) {
                // Inserted and deleted again: it simply leaves.
                std::erase(touched, object);
                object->touched_ = false;
                object->insertedSinceSave_ = false;
                object->lifecycle_ = Lifecycle::detached;
                object->context_.reset();
                continue;
            }
        }
        // Set for objects that a flush had already written too, since those writes went with the
        // transaction.
        object->needsWrite_ = true;
    }
}

// Takes the objects back to the last save: new ones become detached, deleted ones persisted again,
// changed ones get their snapshot back. Nothing remains to be written afterwards.
void ContextState::rollback() {
    using Lifecycle = PersistentModel::Lifecycle;
    ++rollbacks;
    if (transaction) {
        transaction->rollback();
        transaction.reset();
    }
    deletions.clear();
    replaysDeletions = false;
    // Takes over the strong references, so the objects stay alive while they are restored.
    const std::vector<std::shared_ptr<PersistentModel>> work = std::move(touched);
    touched.clear();
    for (const auto& object : work) {
        object->touched_ = false;
        if (object->insertedSinceSave_) {
            if (object->primaryKey_ != 0) unregister(*object);
            object->primaryKey_ = 0;
            // The object keeps its values and, being detached, can be inserted again.
            object->lifecycle_ = Lifecycle::detached;
            object->context_.reset();
            object->insertedSinceSave_ = false;
            object->needsWrite_ = true;
            continue;
        }
        object->lifecycle_ = Lifecycle::persisted;
        if (object->committed_) {
            std::vector<FieldValue> saved = std::move(*object->committed_);
            object->committed_.reset();
            for (std::size_t i = 0; i < saved.size(); ++i) {
                // Fields that did not change are passed over, so that just the real changes are
                // announced, once before and once after the value is replaced.
                if (saved[i] == object->values_[i]) continue;
                object->announce(i, true);
                object->values_[i] = std::move(saved[i]);
                object->announce(i, false);
            }
        }
        // Otherwise the next flush that writes the object would resolve these targets and put the
        // undone reference over the restored key.
        object->toOneTargets_.clear();
        object->needsWrite_ = false;
    }
    forgetLoadedMembers();
}

// Brings memory into line with a DELETE that has already run. A row without a live object needs
// nothing, and an object already deleted was dealt with before.
void ContextState::noteRowDeleted(const EntitySchema& entity, std::int64_t primaryKey) {
    auto it = registered.find(RowKey{&entity, primaryKey});
    if (it == registered.end()) return;
    auto object = it->second.lock();
    if (!object || object->lifecycle_ == PersistentModel::Lifecycle::deleted) return;
    // Takes the object out of the lists of its to-one targets, as remove does.
    for (std::size_t i = 0; i < entity.fieldCount(); ++i) {
        const FieldDescription& field = entity.field(i);
        if (!field.isRelationship() || field.isToMany()) continue;
        if (auto target = object->readToOne(i))
            if (auto inverse = target->entity().fieldIndex(field.relationship->inverse))
                target->dropMember(*inverse, *object);
    }
    // The DELETE is not committed yet, so the values are kept for a rollback to restore.
    if (!object->committed_) object->committed_ = object->values_;
    object->lifecycle_ = PersistentModel::Lifecycle::deleted;
    object->needsWrite_ = false; // the store has it deleted already
    noteTouched(*object);
}

// Flushes, builds the SQL and answers one object per row. The parameters go in the order of the
// text: those of the predicate, then limit, then offset. The check for a store comes first because
// table uses the pointer without testing it.
tl::expected<std::vector<std::shared_ptr<PersistentModel>>, ModelError> ContextState::fetch(const EntitySchema& entity,
                                                                                            const Query& query) {
    if (!container->storeFor(entity))
        return tl::unexpected(ModelError{ModelError::Kind::invalidConfiguration,
                                         {},
                                         0,
                                         fmt::format("{} is not in this container's schema", entity.name)});
    if (auto flushed = flushForReading(); !flushed) return tl::unexpected(flushed.error());
    std::vector<FieldValue> bindings;
    std::string sql = selectColumns(entity);
    if (query.predicate) sql += " WHERE " + whereText(entity, *query.predicate, bindings);
    sql += " ORDER BY ";
    for (const auto& [field, order] : query.sortBy)
        sql += SqlText::quoted(entity.field(field).name) + (order == SortOrder::forward ? " ASC, " : " DESC, ");
    // The key ends the list, which settles ties the same way each time and completes the trailing
    // comma. Without any sort fields the rows come in key order.
    sql += SqlText::quoted(SqlText::keyColumn);
    // SQLite takes no OFFSET without a LIMIT, so a missing limit is bound as -1, which means none:
    // offset 10 alone becomes LIMIT -1 OFFSET 10.
    if (query.limit || query.offset > 0) sql += " LIMIT ? OFFSET ?";
    auto select = statement(sql);
    if (!select)
        return tl::unexpected(ModelError::sqlite(ModelError::Kind::fetchFailed, select.error(), "Fetch failed"));
    int parameter = 0;
    for (const FieldValue& value : bindings) SqlText::bind(**select, parameter++, value);
    if (query.limit || query.offset > 0) {
        (*select)->bind(parameter++, query.limit.value_or(-1));
        (*select)->bind(parameter++, query.offset);
    }
    std::vector<std::shared_ptr<PersistentModel>> rows;
    while (true) {
        auto row = (*select)->step();
        // Read errors are returned directly and not through failed, so the pending changes and the
        // open transaction are left as they are.
        if (!row) return tl::unexpected(ModelError::sqlite(ModelError::Kind::fetchFailed, row.error(), "Fetch failed"));
        if (!*row) break;
        auto object = materialize(entity, **select);
        // A deletion kept from a failed save, in a store read without it.
        if (!object->isDeleted()) rows.push_back(std::move(object));
    }
    (*select)->reset();
    return rows;
}

// Counts over an inner SELECT, so that limit and offset cut the rows before they are counted: 25
// matches with offset 20 and limit 10 give 5. Put on the count itself, they would act on its
// single result row.
tl::expected<std::int64_t, ModelError> ContextState::count(const EntitySchema& entity, const Query& query) {
    if (!container->storeFor(entity))
        return tl::unexpected(ModelError{ModelError::Kind::invalidConfiguration,
                                         {},
                                         0,
                                         fmt::format("{} is not in this container's schema", entity.name)});
    if (auto flushed = flushForReading(); !flushed) return tl::unexpected(flushed.error());
    std::vector<FieldValue> bindings;
    std::string rows = "SELECT 1 FROM " + table(entity);
    if (query.predicate) rows += " WHERE " + whereText(entity, *query.predicate, bindings);
    if (query.limit || query.offset > 0) rows += " LIMIT ? OFFSET ?";
    auto select = statement("SELECT count(*) FROM (" + rows + ")");
    if (!select)
        return tl::unexpected(ModelError::sqlite(ModelError::Kind::fetchFailed, select.error(), "Count failed"));
    int parameter = 0;
    for (const FieldValue& value : bindings) SqlText::bind(**select, parameter++, value);
    if (query.limit || query.offset > 0) {
        (*select)->bind(parameter++, query.limit.value_or(-1));
        (*select)->bind(parameter++, query.offset);
    }
    auto row = (*select)->step();
    if (!row) return tl::unexpected(ModelError::sqlite(ModelError::Kind::fetchFailed, row.error(), "Count failed"));
    const std::int64_t n = *row ? (*select)->columnInteger(0) : 0;
    (*select)->reset();
    return n;
}

// Deletes matching rows without making objects of them, and updates those that are in memory. The
// rows go inside the transaction, so the deletion becomes lasting with save. The answer counts the
// matches, not the children deleted by cascades.
tl::expected<std::int64_t, ModelError> ContextState::removeMatching(const EntitySchema& entity,
                                                                    const PredicateNode* predicate) {
    if (!container->storeFor(entity))
        return tl::unexpected(ModelError{ModelError::Kind::invalidConfiguration,
                                         {},
                                         0,
                                         fmt::format("{} is not in this container's schema", entity.name)});
    // Pending changes must be in the store before the predicate is tested. Unlike the reads this
    // does not go on after a kept failure, since deleting needs the write lock as well.
    if (auto flushed = flush(ModelError::Kind::saveFailed); !flushed) return tl::unexpected(flushed.error());
    auto fail = [&](const SqliteError& error) {
        return tl::unexpected(failed(ModelError::Kind::saveFailed, error, "Rows could not be deleted"));
    };
    // Tells a transaction started just for this call, which may be given up again, from one
    // holding earlier work.
    const bool begunHere = !transaction;
    if (!transaction) {
        auto begun = GatedTransaction::begin(container->writeGate(), db);
        if (!begun) return fail(begun.error());
        transaction.emplace(std::move(*begun));
    }
    // The keys first: cascades and the objects in memory need them.
    std::vector<FieldValue> bindings;
    std::string sql = "SELECT " + SqlText::quoted(SqlText::keyColumn) + " FROM " + table(entity);
    if (predicate) sql += " WHERE " + whereText(entity, *predicate, bindings);
    auto select = statement(sql);
    if (!select) return fail(select.error());
    int parameter = 0;
    for (const FieldValue& value : bindings) SqlText::bind(**select, parameter++, value);
    // All keys are collected before the first DELETE, so that no row vanishes under the running
    // SELECT.
    std::vector<std::int64_t> keys;
    while (true) {
        auto row = (*select)->step();
        if (!row) return fail(row.error());
        if (!*row) break;
        keys.push_back((*select)->columnInteger(0));
    }
    (*select)->reset();
    if (keys.empty() && touched.empty() && begunHere) {
        // Nothing to delete and nothing else pending: no lock stays held.
        // A transaction begun earlier may hold deletions still to be saved.
        transaction->rollback();
        transaction.reset();
        return 0;
    }

    // Deletes rows by key, cascading first.
    std::function<tl::expected<void, SqliteError>(const EntitySchema&, const std::vector<std::int64_t>&)> erase =
        [&](const EntitySchema& of, const std::vector<std::int64_t>& rows) -> tl::expected<void, SqliteError> {
        // Children go before the rows they belong to. If row 1 has the children 10 and 11 under a
        // cascade, the deletions run 10, 11, 1.
        for (const FieldDescription& field : of.metadata.fields) {
            if (!field.isToMany() || field.relationship->deleteRule != DeleteRule::cascade) continue;
            const EntitySchema* destination = entityNamed(field.relationship->destination);
            if (!destination) continue;
            auto children = statement("SELECT " + SqlText::quoted(SqlText::keyColumn) + " FROM " + table(*destination) +
                                      " WHERE " + SqlText::quoted(field.relationship->inverse) + " = ?");
            if (!children) return tl::unexpected(children.error());
            std::vector<std::int64_t> childKeys;
            // The one statement is reset and bound anew for each parent, and the children of all
            // the parents are gathered into a single list.
            for (std::int64_t key : rows) {
                (*children)->reset();
                (*children)->bind(0, key);
                while (true) {
                    auto row = (*children)->step();
                    if (!row) return tl::unexpected(row.error());
                    if (!*row) break;
                    childKeys.push_back((*children)->columnInteger(0));
                }
            }
            (*children)->reset();
            if (auto done = erase(*destination, childKeys); !done) return done;
        }
        auto remove = statement("DELETE FROM " + table(of) + " WHERE " + SqlText::quoted(SqlText::keyColumn) + " = ?");
        // Errors go up as they are and reach fail once, at the outermost call, so the transaction
        // is not dropped in the middle of the recursion.
        if (!remove) return tl::unexpected(remove.error());
        Deletion deleted{&of, {}};
        for (std::int64_t key : rows) {
            (*remove)->reset();
            (*remove)->bind(0, key);
            if (auto done = (*remove)->run(); !done) {
                // What went so far stays deleted with the objects that stand for it.
                if (!deleted.keys.empty()) deletions.push_back(std::move(deleted));
                return done;
            }
            // A row this context wrote since its last save is not deleted
            // again: dropped with a transaction, its key may go to a new row.
            auto it = registered.find(RowKey{&of, key});
            const auto object = it == registered.end() ? nullptr : it->second.lock();
            // For a row first written since the last save, dropping the transaction is enough, and
            // abandonTransaction then detaches its object. This test comes before noteRowDeleted
            // changes the object.
            if (!object || !object->insertedSinceSave_) deleted.keys.push_back(key);
            noteRowDeleted(of, key);
        }
        // Added after the recursion has returned, so children stand before their parents in
        // deletions and a replay keeps that order.
        if (!deleted.keys.empty()) deletions.push_back(std::move(deleted));
        return {};
    };
    if (auto done = erase(entity, keys); !done) return fail(done.error());
    return static_cast<std::int64_t>(keys.size());
}

} // namespace quillotte::detail
