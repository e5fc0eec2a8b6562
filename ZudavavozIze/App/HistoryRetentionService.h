#pragma once

#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Concurrency/MainExecutor.h"
#include "DictationCore/Concurrency/WallClock.h"
#include "DictationData/History/HistoryRetention.h"

#include <memory>
#include <optional>

namespace quillotte {

class AppSettings;
class HistoryStore;

// Keeps the history within the retention the user chose: applied once at
// start-up (which also says in the log how many dictations the history
// holds) and again whenever the setting changes. Main executor only; the
// purges run on the pool.
class HistoryRetentionService final : public std::enable_shared_from_this<HistoryRetentionService> {
public:
    struct Dependencies {
        MainExecutor& main;
        Executor& pool;
        const WallClock& wallClock;
        // Outlives this object.
        AppSettings& settings;
        std::shared_ptr<HistoryStore> store;
    };

    static std::shared_ptr<HistoryRetentionService> make(Dependencies dependencies);

    // Applies the retention for start-up and follows the setting from then on.
    void start();

private:
    explicit HistoryRetentionService(Dependencies dependencies);
    void apply(HistoryRetention::Occasion occasion);
    void observeSetting();

    Dependencies d_;
    std::optional<RetentionPreset> applied_;
};

} // namespace quillotte
