#pragma once

#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Support/AnyError.h"
#include "Platform/Log/Logger.h"

#include <tl/expected.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

// The history rows of dictations whose text was delivered but whose row
// could not be saved (a full disk, a data folder that cannot be written, a
// store another program holds). The store keeps such rows in memory; this
// tells the user at once and once, in plain words, tries them again every
// retryInterval until a save takes them, and words what a quit would lose.
// Main executor only; the retries hold it weakly and end quietly once it is
// gone.
class UnsavedHistoryRows final : public std::enable_shared_from_this<UnsavedHistoryRows> {
public:
    struct Notice {
        // For the pill.
        std::string brief;
        // For the tray's message.
        std::string message;
    };
    // Writes the rows kept in memory; answers how many are left unsaved,
    // or why none could be written.
    using Retry = std::function<Task<tl::expected<std::int64_t, AnyError>>()>;

    static constexpr Duration retryInterval = seconds(30);

    static std::shared_ptr<UnsavedHistoryRows> make(Executor& main, ContinuousClock& clock, Retry retry);
    UnsavedHistoryRows(const UnsavedHistoryRows&) = delete;
    UnsavedHistoryRows& operator=(const UnsavedHistoryRows&) = delete;

    // Called once when rows first go unsaved, and again only after they
    // were all saved since.
    void addObserver(std::function<void(const Notice&)> observer);
    // A row could not be saved.
    void saveFailed(const AnyError& error);
    // A row was saved; with rows still kept, they are tried at once.
    void saved();
    bool hasUnsaved() const { return unsaved_; }
    // While the store is being mended, a row that could not be saved is
    // not told: the mend writes it. Once the mend ends, rows still kept are
    // tried at once, and told only if they still cannot be saved.
    void setMending(bool mending);
    // Why the rows are not saved, in plain words ("the disk is full").
    const std::string& reason() const { return reason_; }

    // What the tray's status says while rows are unsaved.
    Observable<std::optional<std::string>> problem;

    static std::string reasonOf(const AnyError& error);
    // What a quit says with `unsaved` rows left, `lost` of them also
    // missing from the journal beside the store (the rest are saved at
    // the next start).
    static std::string quitMessage(std::int64_t unsaved, std::int64_t lost, const std::string& reason);

private:
    UnsavedHistoryRows(Executor& main, ContinuousClock& clock, Retry retry)
        : main_(main), clock_(clock), retry_(std::move(retry)) {}
    void retry(Duration wait);
    void retried(std::uint64_t attempt, const tl::expected<std::int64_t, AnyError>& left);
    static Task<void> retryLater(std::weak_ptr<UnsavedHistoryRows> weak, ContinuousClock* clock, Executor* main,
                                 Retry retry, Duration wait, std::uint64_t attempt);

    Executor& main_;
    ContinuousClock& clock_;
    Retry retry_;
    platform::Logger log_{"History"};
    std::vector<std::function<void(const Notice&)>> observers_;
    bool unsaved_ = false;
    bool told_ = false;
    bool mending_ = false;
    bool retrying_ = false;
    // The newest retry started; only its answer counts.
    std::uint64_t attempt_ = 0;
    std::string reason_;
};

} // namespace quillotte
