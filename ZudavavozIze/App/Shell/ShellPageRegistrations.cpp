/*
 * Gives each main window page its maker and then installs the settings window. The services a page
 * reads are gathered here, at registration, and captured by the maker, while the page widget
 * itself is built only when the registry is asked for it. Some captures are references or pointers
 * into the environment, so the environment must outlive the registry's makers.
 */
#include "ZudavavozIze/App/AppEnvironment.h"
#include "ZudavavozIze/App/EngineRegistry.h"
#include "ZudavavozIze/App/Shell/HistoryPageServices.h"
#include "ZudavavozIze/App/Shell/HomePageServices.h"
#include "ZudavavozIze/App/Shell/InsightsPageServices.h"
#include "ZudavavozIze/App/Shell/PresentationController.h"
#include "ZudavavozIze/App/Shell/SettingsWindowWiring.h"
#include "ZudavavozIze/App/Shell/ShellPageRegistry.h"
#include "ZudavavozIze/App/Shell/VoicePageServices.h"
#include "ZudavavozIze/Commands/CommandsPage.h"
#include "ZudavavozIze/History/HistoryStoreBackend.h"
#include "ZudavavozIze/Home/HomeModel.h"
#include "ZudavavozIze/Rules/RulesPages.h"
#include "ZudavavozIze/Settings/AppSettings.h"

namespace quillotte {

// One entry per page: registry.add(MainWindowItem::x, [services] { return new XPage(...); });
void registerShellPages(ShellPageRegistry& registry, AppEnvironment& environment, AppFormattingCenter* formatting,
                        std::shared_ptr<HomeModel> home) {
    // The fallback model takes the daily goal as it stands at registration.
    if (!home)
        home = std::make_shared<HomeModel>(HistoryStoreBackend::over(environment.store().historyStore()),
                                           environment.settings().dailyGoal.get());
    // The maker holds the shared home model through its services, so a page built again later
    // shows the same model.
    registry.add(MainWindowItem::home, [services = homePageServices(environment, home, formatting)] {
        return HomePage::make(services);
    });
    // One set of services for both the kinds and the rules page. The missing model is a function
    // and not a value, so the pages can ask again after a model has been put in place or removed.
    const RulesPages::Services rules{environment.store().personalizationStore(), [formatting] { return formatting; },
                                     &environment.settings(), environment.services().main,
                                     [&environment] {
                                         return EngineRegistry::missingCleanupModel(environment.settings(),
                                                                                    environment.cleanupServices())
                                             .has_value();
                                     }};
    registry.add(MainWindowItem::kinds, [rules] { return RulesPages::makeKindsPage(rules); });
    registry.add(MainWindowItem::rules, [rules] { return RulesPages::makeRulesPage(rules); });
    registry.add(MainWindowItem::history,
                 [history = historyPageServices(environment)] { return HistoryPage::make(history); });
    registry.add(MainWindowItem::insights,
                 [services = insightsPageServices(environment)] { return InsightsPage::make(services); });
    // A new course model each time the page is built; the page keeps it.
    registry.add(MainWindowItem::voice, [services = voicePageServices(environment)] {
        return new VoicePage(services, VoicePage::makeTeachModel(services));
    });
    // The presentation controller is looked up when the link is used, so it need not exist yet at
    // registration; without one the request is ignored.
    registry.add(MainWindowItem::commands, [&settings = environment.settings()] {
        return CommandsPage::make(settings, [] {
            if (auto presentation = PresentationController::shared())
                presentation->open(PresentationController::Destination::settings);
        });
    });
    // Settings are not a page of the registry, so their window is wired separately from the same
    // environment.
    installSettingsWindowFor(environment);
}

} // namespace quillotte
