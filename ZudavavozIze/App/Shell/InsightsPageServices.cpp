/*
 * Collects from the application environment what the Insights page needs and returns it as one
 * value. The callbacks capture plain pointers to the clock, the settings and the sync decision, so
 * these have to outlive the pages that use the result. The voice generator is made here once, and
 * copies of the value share it. Its summary model is chosen at that moment: without a model file
 * in place it gets a null one.
 */
#include "ZudavavozIze/App/Shell/InsightsPageServices.h"

#include "DictationCore/Hotkey/EditChordText.h"
#include "DictationUI/Kit/AppDisplayName.h"
#include "Platform/LanguageModel/LanguageModelLocation.h"
#include "ZudavavozIze/App/AppEnvironment.h"
#include "ZudavavozIze/History/HistoryStoreBackend.h"
#include "ZudavavozIze/Insights/InsightsHistoryReading.h"
#include "ZudavavozIze/Settings/AppSettings.h"
#include "ZudavavozIze/Voice/LanguageModelVoiceSummary.h"
#include "ZudavavozIze/Voice/YourVoiceGenerator.h"

#include <filesystem>

namespace quillotte {

namespace {

// The on-device model the clean-up runs, when its file is in place.
std::shared_ptr<VoiceSummaryModel> voiceSummaryModel(AppEnvironment& environment) {
    const AppServices& services = environment.services();
    if (!services.languageModel || services.dataFolder.empty()) return nullptr;
    const std::string name = environment.settings().store().value(platform::LanguageModelLocation::fileSetting);
    const auto file = platform::LanguageModelLocation::file(services.dataFolder, name);
    std::error_code error;
    // The error_code form does not throw: a file that can't be checked counts as missing, and the
    // answer is null.
    if (!file || !std::filesystem::is_regular_file(*file, error)) return nullptr;
    return std::make_shared<LanguageModelVoiceSummary>(services.languageModel(*file));
}

} // namespace

InsightsPage::Services insightsPageServices(AppEnvironment& environment) {
    const AppServices& services = environment.services();
    InsightsPage::Services s;
    s.model.main = services.main;
    s.model.work = services.pool;
    s.model.reading = insightsReading(HistoryStoreBackend::over(environment.store().historyStore()));
    s.model.settings = environment.settings().store();
    s.model.generator =
        std::make_shared<YourVoiceGenerator>(services.makeActorExecutor(), voiceSummaryModel(environment));
    const WallClock* clock = services.wallClock;
    s.model.now = [clock] {
        return Date::fromUnixSeconds(std::chrono::duration<double>(clock->now().time_since_epoch()).count());
    };
    s.model.appName = [](const std::string& identifier) { return AppDisplayName::of(identifier); };
    const auto* sync = &environment.sync().syncDecision;
    s.model.whatLeaves = [sync]() -> std::optional<std::string> {
        // Read at each call, so the answer follows the present decision. No decision and a
        // disabled one both answer none.
        if (sync->get() && sync->get()->isEnabled)
            return std::string("Sync is on: what Quillotte keeps is also copied to your cloud account.");
        return std::nullopt;
    };
    s.defaults = services.defaults;
    s.followHistory = environment.store().historyFollower();
    AppSettings* goalSettings = &environment.settings();
    s.followGoal = [goalSettings](std::function<void(const DailyGoal&)> told) {
        return goalSettings->dailyGoal.subscribe(std::move(told));
    };
    const AppSettings* settings = &environment.settings();
    // The text is built at each call, so a chord changed in the settings shows the next time it is
    // asked for.
    s.editChord = [settings] { return EditChordText::chordSpokenText(settings->editByVoiceChord.get()); };
    return s;
}

} // namespace quillotte
