#pragma once

#include "DictationData/Sqlite/SqliteError.h"
#include "DictationData/Sqlite/SqliteTransaction.h"

#include <tl/expected.hpp>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace quillotte {

class SqliteDatabase;

// One writer at a time among the connections of this process to a
// container's stores. SQLite's own lock wait is short, so that a store held
// by another process is told quickly; the writers of this process queue here
// instead, where a slow disk only makes them wait.
//
// A connection that asks again while it is already in (two contexts on one
// thread) waits out the time and is refused, as SQLite would refuse it.
class StoreWriteGate {
public:
    // How long a writer of this process waits for the others.
    static constexpr std::chrono::milliseconds wait{5000};

    class Pass {
    public:
        Pass(Pass&& other) noexcept : gate_(std::exchange(other.gate_, nullptr)) {}
        Pass& operator=(Pass&&) = delete;
        ~Pass() { release(); }
        void release();

    private:
        friend class StoreWriteGate;
        explicit Pass(StoreWriteGate& gate) : gate_(&gate) {}
        StoreWriteGate* gate_;
    };

    // Empty when the gate stayed taken for the whole wait.
    std::optional<Pass> enter(std::chrono::milliseconds within = wait);

private:
    std::mutex mutex_;
    std::condition_variable freed_;
    bool taken_ = false;
};

// A write transaction on a container's store, begun once the gate lets this
// connection in; the gate is left when the transaction ends.
class GatedTransaction {
public:
    // Errors: SQLITE_BUSY when the gate or the file's lock stayed taken.
    [[nodiscard]] static tl::expected<GatedTransaction, SqliteError> begin(const std::shared_ptr<StoreWriteGate>& gate,
                                                                         SqliteDatabase& db);

    GatedTransaction(GatedTransaction&&) noexcept = default;
    GatedTransaction& operator=(GatedTransaction&&) = delete;
    ~GatedTransaction() = default;

    [[nodiscard]] tl::expected<void, SqliteError> commit();
    void rollback();

private:
    GatedTransaction(StoreWriteGate::Pass pass, SqliteTransaction transaction)
        : pass_(std::move(pass)), transaction_(std::move(transaction)) {}
    // Declared first, so the transaction has ended before the gate opens.
    StoreWriteGate::Pass pass_;
    SqliteTransaction transaction_;
};

} // namespace quillotte
