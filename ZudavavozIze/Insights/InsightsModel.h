#pragma once

#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Insights/Apps/AppUsageRow.h"
#include "DictationCore/Insights/Records/Milestone.h"
#include "DictationCore/Insights/Snapshot/InsightsSnapshot.h"
#include "DictationCore/Insights/Voice/VoiceProfile.h"
#include "DictationCore/Settings/SettingsStore.h"
#include "Platform/Log/Logger.h"
#include "ZudavavozIze/Insights/InsightsInputs.h"
#include "ZudavavozIze/Voice/VoiceSummary.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

class YourVoiceGenerator;

// The model of the Insights page: reads the history through `reading`
// (the store works on its own thread), builds the snapshot and the app
// rows on the shared pool, and publishes them on the main executor, so the
// main loop never waits on the store or the statistics. A read that fails
// keeps the last figures and sets `loadError`; `retry` reads again. Keeps
// the milestones to celebrate (remembered in the settings) and writes the
// voice summary through the generator. Touch only on the main executor;
// made with make() so its tasks can hold it weakly.
class InsightsModel : public std::enable_shared_from_this<InsightsModel> {
public:
    static constexpr std::int64_t voiceCardWords = 2000;
    static constexpr std::int64_t eveningHour = 18;

    struct Services {
        Executor* main = nullptr;
        // Where the snapshot is computed.
        Executor* work = nullptr;
        InsightsReading reading;
        SettingsStore settings = SettingsStore::inMemory();
        // May be null: no voice summary is written.
        std::shared_ptr<YourVoiceGenerator> generator;
        std::function<Date()> now;
        std::function<TimeZone()> timeZone = &TimeZone::current;
        // The name an application is shown by; asked on the main thread.
        std::function<std::string(const std::string&)> appName;
        // None while nothing the user dictates leaves this computer; else the
        // sentence that says what does.
        std::function<std::optional<std::string>()> whatLeaves;
    };

    static std::shared_ptr<InsightsModel> make(Services services);

    Observable<InsightsSnapshot> snapshot;
    Observable<std::vector<AppUsageRow>> appRows;
    Observable<bool> isLoading{false};
    Observable<bool> hasLoaded{false};
    // Why the last read failed; none after a read that worked.
    Observable<std::optional<std::string>> loadError;
    Observable<std::optional<VoiceSummary>> voiceSummary;
    Observable<bool> isGeneratingVoiceSummary{false};
    Observable<std::optional<Milestone>> pendingMilestone;
    Observable<std::int64_t> typingBaselineWordsPerMinute{40};
    Observable<DailyGoal> goal{DailyGoal::dictations(1)};

    // Reads the history and rebuilds everything; a second call while one
    // runs is ignored.
    void load();
    Task<void> loadNow();
    // After a failed read.
    void retry() { load(); }
    // The history changed: reads it again, after the read in progress if
    // one runs (which may have missed the change).
    void reload();
    // Measures against another daily goal, from the inputs last read.
    void setGoal(const DailyGoal& dailyGoal);

    // Recomputes the snapshot from the inputs last read, without reading.
    Task<void> rebuildSnapshot();
    void setTypingBaseline(std::int64_t wordsPerMinute);

    bool isAtRisk() const;
    void markMilestonesCelebrated();
    VoiceProfile voiceProfile() const;
    VoiceSummaryInput voiceSummaryInput() const;
    Task<void> writeVoiceSummary();
    void startWritingVoiceSummary();
    bool summaryIsFromModel() const { return voiceSummary.get() && voiceSummary.get()->isFromModel; }
    std::string timeSavedExplanation(std::string_view locale = {}) const;
    // "Your dictations stay on this computer." while nothing leaves it.
    std::string privacyLine() const;

    const std::vector<Milestone>& reachedMilestones() const { return reached_; }
    const InsightsInputs& inputs() const { return *inputs_; }
    DayKey today() const;
    bool forcedAtRiskForTesting = false;

private:
    explicit InsightsModel(Services services);
    void refreshMilestones();
    void readAgainIfAsked();

    Services services_;
    std::shared_ptr<const InsightsInputs> inputs_ = std::make_shared<InsightsInputs>();
    std::vector<Milestone> reached_;
    bool loadRunning_ = false;
    bool readsAgain_ = false;
    platform::Logger log_{"Insights"};
};

} // namespace quillotte
