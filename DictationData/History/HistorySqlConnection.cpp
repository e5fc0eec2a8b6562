/*
 * Keeps one HistorySql connection that is opened at first need, and passes failures met on it to
 * the container. get() opens and caches it, and release() drops it, so the next get() opens a new
 * one.
 */
#include "DictationData/History/HistorySqlConnection.h"

#include "DictationData/History/HistorySql.h"
#include "DictationData/Model/ModelContainer.h"
#include "DictationData/Model/ModelError.h"

#include "Platform/Log/Logger.h"

namespace quillotte {

HistorySqlConnection::HistorySqlConnection(std::shared_ptr<ModelContainer> container)
    : container_(std::move(container)) {}

// Defined here because the header only declares HistorySql, and the unique_ptr needs the complete
// type to delete it.
HistorySqlConnection::~HistorySqlConnection() = default;

tl::expected<HistorySql*, AnyError> HistorySqlConnection::get() {
    // The repair check applies only to opening: a connection that is already open is returned as
    // it is.
    if (!sql_ && container_->isRepairing())
        return tl::unexpected(
            AnyError(ModelError{ModelError::Kind::storeUnavailable, {}, 0, "The store is being repaired"}));
    if (!sql_) {
        auto opened = HistorySql::open(*container_);
        if (!opened) {
            noteFailure(opened.error());
            return tl::unexpected(AnyError(opened.error()));
        }
        sql_ = std::move(*opened);
    }
    return sql_.get();
}

void HistorySqlConnection::release() { sql_.reset(); }

void HistorySqlConnection::refreshIndex() {
    auto connection = get();
    if (!connection) return;
    if (auto done = (*connection)->refreshIndex(); !done) {
        platform::Logger("History").error("could not update the word index, code %{public}ld", errorCode(done.error()));
        noteFailure(done.error());
    }
}

void HistorySqlConnection::noteFailure(const ModelError& error) const { container_->reportDamage(error); }

// Only a ModelError is passed on; other errors say nothing about the store's condition.
void HistorySqlConnection::noteFailure(const AnyError& error) const {
    if (const std::optional<ModelError> model = error.as<ModelError>()) noteFailure(*model);
}

} // namespace quillotte
