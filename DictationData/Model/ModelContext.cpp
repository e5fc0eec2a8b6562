/*
 * Sets up one SQLite connection that reaches all stores of a container, then hands it to a
 * ContextState that does the actual work. The public methods are thin calls into that state. Those
 * that return a database outcome pass it through noted(), so damage met by a fetch, count, removal
 * or save reaches the container. The container's damaged flag in turn makes save() refuse pending
 * changes in every context over it.
 */
#include "DictationData/Model/ModelContext.h"

#include "DictationData/Model/ContextState.h"
#include "DictationData/Model/SqlText.h"

#include <fmt/format.h>

namespace quillotte {

tl::expected<std::unique_ptr<ModelContext>, ModelError> ModelContext::make(std::shared_ptr<ModelContainer> container) {
    // front() is valid because ModelContainer::create() refuses an empty list of configurations.
    // The reference stays good until the container pointer is moved into the state at the end.
    const auto& stores = container->stores();
    auto db = SqliteDatabase::open(stores.front().location, SqliteDatabase::Mode::readWrite);
    if (!db)
        return tl::unexpected(
            ModelError::sqlite(ModelError::Kind::storeUnavailable, db.error(), "The store could not be opened"));
    db->setBusyTimeout(ModelContainer::lockWait);
    for (std::size_t i = 1; i < stores.size(); ++i) {
        // A schema name cannot be a bound parameter, so it is quoted into the text, while the
        // location is bound and needs no escaping.
        auto attach = db->prepare("ATTACH DATABASE ? AS " + SqlText::quoted(stores[i].schemaName));
        if (!attach)
            return tl::unexpected(
                ModelError::sqlite(ModelError::Kind::storeUnavailable, attach.error(), "A store could not be opened"));
        attach->bind(0, stores[i].location);
        if (auto done = attach->run(); !done)
            return tl::unexpected(
                ModelError::sqlite(ModelError::Kind::storeUnavailable, done.error(), "A store could not be opened"));
    }
    for (const auto& store : stores) {
        if (store.inMemory) continue;
        // A committed save is on disk before save() returns.
        const std::string schema = SqlText::quoted(store.schemaName);
        // Both settings belong to this connection and to one attached database, so each context
        // sets them again for each store file. The limit of 1 << 20 is 1,048,576 bytes.
        if (auto done = db->execute(fmt::format("PRAGMA {}.synchronous = FULL; PRAGMA {}.journal_size_limit = {}",
                                                schema, schema, ModelContainer::logSizeLimit));
            !done)
            return tl::unexpected(
                ModelError::sqlite(ModelError::Kind::storeUnavailable, done.error(), "A store could not be opened"));
    }
    auto state = std::make_shared<detail::ContextState>(std::move(container), std::move(*db));
    return std::unique_ptr<ModelContext>(new ModelContext(std::move(state)));
}

// The state is held by a shared pointer, so the rollback is made explicitly and does not depend on
// this being its last owner.
ModelContext::~ModelContext() { state_->rollback(); }

const std::shared_ptr<ModelContainer>& ModelContext::container() const { return state_->container; }

void ModelContext::insert(const std::shared_ptr<PersistentModel>& object) { state_->insert(object); }

void ModelContext::remove(const std::shared_ptr<PersistentModel>& object) { state_->remove(object); }

namespace {

// Damage is told to the container, whichever operation met it.
template <class T>
tl::expected<T, ModelError> noted(ModelContainer& container, tl::expected<T, ModelError> outcome) {
    // Any error may be passed on: reportDamage() itself ignores those that are not damage.
    if (!outcome) container.reportDamage(outcome.error());
    return outcome;
}

} // namespace

tl::expected<void, ModelError> ModelContext::save() {
    // A context without changes goes on to the normal save. With changes, the rollback drops them
    // even if the context keeps failed changes, and the error has no domain, so it is not taken
    // for new damage.
    if (state_->container->isDamaged() && hasChanges()) {
        // Nothing more goes into a damaged file; what it still holds is
        // carried into a new store first.
        state_->rollback();
        return tl::unexpected(ModelError{ModelError::Kind::saveFailed,
                                         {},
                                         0,
                                         "The store is damaged; nothing is written into it until it is repaired"});
    }
    return noted(*state_->container, state_->save());
}

void ModelContext::rollback() { state_->rollback(); }

void ModelContext::setKeepsFailedChanges(bool keeps) { state_->keepsFailedChanges = keeps; }

void ModelContext::releaseTransaction() {
    // Only the transaction is abandoned here; without an open one the call does nothing.
    if (state_->transaction) state_->abandonTransaction();
}

bool ModelContext::hasChanges() const { return !state_->touched.empty(); }

std::uint64_t ModelContext::rollbackCount() const { return state_->rollbacks; }

tl::expected<std::vector<std::shared_ptr<PersistentModel>>, ModelError>
ModelContext::fetchRows(const EntitySchema& entity, const detail::Query& query) {
    // The caller still gets the original error after the container has been told.
    return noted(*state_->container, state_->fetch(entity, query));
}

tl::expected<std::int64_t, ModelError> ModelContext::countRows(const EntitySchema& entity, const detail::Query& query) {
    return noted(*state_->container, state_->count(entity, query));
}

tl::expected<std::int64_t, ModelError> ModelContext::removeRows(const EntitySchema& entity,
                                                                const detail::PredicateNode* predicate) {
    return noted(*state_->container, state_->removeMatching(entity, predicate));
}

} // namespace quillotte
