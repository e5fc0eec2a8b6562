/*
 * Queues writers on a flag under a mutex, so that a transaction begins only with a pass in hand
 * and gives it back once it has committed or rolled back.
 */
#include "DictationData/Model/StoreWriteGate.h"

#include <sqlite3.h>

namespace quillotte {

void StoreWriteGate::Pass::release() {
    // Clearing gate_ first makes a second call do nothing, so the destructor may follow an
    // explicit release or a move.
    StoreWriteGate* gate = std::exchange(gate_, nullptr);
    if (!gate) return;
    {
        std::lock_guard lock(gate->mutex_);
        gate->taken_ = false;
    }
    gate->freed_.notify_one();
}

std::optional<StoreWriteGate::Pass> StoreWriteGate::enter(std::chrono::milliseconds within) {
    std::unique_lock lock(mutex_);
    if (!freed_.wait_for(lock, within, [this] { return !taken_; })) return std::nullopt;
    taken_ = true;
    return Pass(*this);
}

tl::expected<GatedTransaction, SqliteError> GatedTransaction::begin(const std::shared_ptr<StoreWriteGate>& gate,
                                                                    SqliteDatabase& db) {
    auto pass = gate->enter();
    if (!pass)
        return tl::unexpected(SqliteError{SQLITE_BUSY, "another save of this application kept the store for too long"});
    // If this fails, pass goes out of scope and opens the gate again.
    auto transaction = SqliteTransaction::begin(db);
    if (!transaction) return tl::unexpected(transaction.error());
    return GatedTransaction(std::move(*pass), std::move(*transaction));
}

tl::expected<void, SqliteError> GatedTransaction::commit() {
    auto committed = transaction_.commit();
    pass_.release();
    return committed;
}

void GatedTransaction::rollback() {
    transaction_.rollback();
    pass_.release();
}

} // namespace quillotte
