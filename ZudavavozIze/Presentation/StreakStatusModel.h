#pragma once

#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Concurrency/WallClock.h"
#include "DictationCore/Insights/Facts/InsightsFacts.h"
#include "DictationCore/Insights/Facts/InsightsMoment.h"
#include "DictationCore/Insights/Summaries/SessionSummary.h"
#include "Platform/Log/Logger.h"

#include <tl/expected.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

class AppSettings;

// Keeps the insights facts the tray menu's streak line needs and turns them
// into that line. Loads the facts once when made and again after every
// change of the history (the owner calls historyDidChange()); a change that
// is one new dictation also brings that dictation's moment. Main
// executor only; made with make() so its loads can hold it weakly.
class StreakStatusModel : public std::enable_shared_from_this<StreakStatusModel> {
public:
    // The stats of the newest `limit` dictations, oldest first (so the last
    // row is the newest dictation), or why they could not be read.
    using StatsQuery = std::function<Task<tl::expected<std::vector<SessionSummary>, std::string>>(std::int64_t limit)>;

    static constexpr std::int64_t rowLimit = 5000;

    // No query: the application runs without a history store, and the
    // facts stay none.
    static std::shared_ptr<StreakStatusModel> make(const AppSettings& settings, Executor& main, const WallClock& clock,
                                                   StatsQuery query);

    void historyDidChange();
    Task<void> refresh(bool afterChange);
    std::optional<std::string> menuLine() const;

    Observable<std::optional<InsightsFacts>> facts;
    Observable<std::optional<InsightsMoment>> moment;

private:
    StreakStatusModel(const AppSettings& settings, Executor& main, const WallClock& clock, StatsQuery query)
        : settings_(settings), main_(main), clock_(clock), query_(std::move(query)) {}
    void startRefresh(bool afterChange);

    const AppSettings& settings_;
    Executor& main_;
    const WallClock& clock_;
    StatsQuery query_;
    // The rows of the last good read, to tell a new dictation from other changes.
    std::optional<std::vector<SessionSummary>> lastRows_;
    platform::Logger log_{"Insights"};
};

} // namespace quillotte
