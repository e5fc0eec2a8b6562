#pragma once

#include "DictationCore/Support/AnyError.h"

#include <tl/expected.hpp>

#include <memory>

namespace quillotte {

class HistorySql;
class ModelContainer;
struct ModelError;

// The history's own SQL connection beside its model context (the word index,
// the sums read in one pass), opened at first use and let go of with the
// actor's other connections. Only on the history's executor.
class HistorySqlConnection final {
public:
    explicit HistorySqlConnection(std::shared_ptr<ModelContainer> container);
    ~HistorySqlConnection();
    HistorySqlConnection(const HistorySqlConnection&) = delete;
    HistorySqlConnection& operator=(const HistorySqlConnection&) = delete;

    // Opens the connection unless it is open; refused while the store is being repaired.
    tl::expected<HistorySql*, AnyError> get();
    void release();
    // Brings the word index up to the rows; a failure is logged and left for later.
    void refreshIndex();
    // Damage met through this connection is told to the container, which
    // has it mended.
    void noteFailure(const ModelError& error) const;
    void noteFailure(const AnyError& error) const;

private:
    std::shared_ptr<ModelContainer> container_;
    std::unique_ptr<HistorySql> sql_;
};

} // namespace quillotte
