#include "ZudavavozIze/Rules/RulesPages.h"

#include "ZudavavozIze/Formatting/NextDictationKindMenu.h"

#include "DictationCore/Rules/CleanupRuleBook.h"
#include "DictationUI/Kinds/KindsPageView.h"
#include "DictationUI/Rules/RulesPageView.h"
#include "ZudavavozIze/Formatting/AppFormattingCenter.h"
#include "ZudavavozIze/Formatting/StoreCustomKinds.h"
#include "ZudavavozIze/Formatting/ToneOverridePicker.h"
#include "ZudavavozIze/Rules/MacRulesService.h"
#include "ZudavavozIze/Rules/StoreKinds.h"
#include "ZudavavozIze/Settings/AppSettings.h"

namespace quillotte {

namespace {

Task<void> reloadMenu(std::function<AppFormattingCenter*()> formatting, std::shared_ptr<PersonalizationStore> store) {
    AppFormattingCenter* center = formatting ? formatting() : nullptr;
    if (!center) co_return;
    std::shared_ptr<CustomKindsReading> kinds;
    if (store) kinds = std::make_shared<StoreCustomKinds>(store);
    co_await center->reloadCustomKinds(std::move(kinds));
}

} // namespace

QWidget* RulesPages::makeKindsPage(const Services& services) {
    std::shared_ptr<CustomKindsStore> kinds;
    if (services.store) kinds = std::make_shared<StoreKinds>(services.store);
    auto model = KindsPageModel::make(std::move(kinds), [formatting = services.formatting, store = services.store] {
        return reloadMenu(formatting, store);
    });
    return new KindsPageView(std::move(model), *services.main);
}

QWidget* RulesPages::makeRulesPage(const Services& services) {
    RulesPageHeader header;
    auto formatting = services.formatting;
    header.tone = [formatting]() -> std::optional<AppCategory> {
        AppFormattingCenter* center = formatting ? formatting() : nullptr;
        return center ? center->nextDictationTone() : std::nullopt;
    };
    header.title = [formatting] {
        AppFormattingCenter* center = formatting ? formatting() : nullptr;
        return center ? center->label(center->selection()) : std::string("Normal rules");
    };
    AppSettings* settings = services.settings;
    // The rules page says its rules are not read whenever the rule-based
    // engine cleans up: chosen, or standing in for a model that is not there
    // (here the language model is a file the user adds; without it, saying
    // the rules are read would be untrue).
    header.engineReadsRules = [settings, missing = services.cleanupModelIsMissing] {
        if (settings && !CleanupRuleBook::engineReadsRules(settings->cleanupEngineIdentifier.get())) return false;
        return !(missing && missing());
    };
    header.watch = [settings, formatting](std::function<void()> changed) {
        // The next dictation's kind is also chosen from the tray and from
        // Home; the header follows it wherever it changes.
        auto held = std::make_shared<std::vector<Subscription>>();
        if (settings)
            held->push_back(settings->cleanupEngineIdentifier.subscribe([changed](const std::string&) { changed(); }));
        if (AppFormattingCenter* center = formatting ? formatting() : nullptr) {
            held->push_back(center->nextDictationToneObservable().subscribe([changed](const auto&) { changed(); }));
            held->push_back(
                center->nextDictationCustomKindObservable().subscribe([changed](const auto&) { changed(); }));
            held->push_back(center->customKindsObservable().subscribe([changed](const auto&) { changed(); }));
        }
        return Subscription([held] { held->clear(); });
    };
    if (formatting && formatting()) {
        header.kindMenu = nextDictationKindMenu(formatting);
    }
    std::shared_ptr<PersonalizationStore> store = services.store;
    return new RulesPageView([store] { return RulesModel::make(std::make_shared<MacRulesService>(store)); },
                             std::move(header), *services.main);
}

} // namespace quillotte
