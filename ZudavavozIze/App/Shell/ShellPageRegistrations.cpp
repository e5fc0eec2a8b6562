#include "ZudavavozIze/App/AppEnvironment.h"
#include "ZudavavozIze/App/Shell/InsightsPageServices.h"
#include "ZudavavozIze/App/Shell/ShellPageRegistry.h"
#include "ZudavavozIze/App/Shell/VoicePageServices.h"
#include "ZudavavozIze/Rules/RulesPages.h"

namespace quillotte {

// One entry per page: registry.add(MainWindowItem::x, [services] { return new XPage(...); });
void registerShellPages(ShellPageRegistry& registry, AppEnvironment& environment, AppFormattingCenter* formatting) {
    const RulesPages::Services rules{environment.personalizationStore(), [formatting] { return formatting; },
                                     &environment.settings(), environment.services().main};
    registry.add(MainWindowItem::kinds, [rules] { return RulesPages::makeKindsPage(rules); });
    registry.add(MainWindowItem::rules, [rules] { return RulesPages::makeRulesPage(rules); });
    registry.add(MainWindowItem::insights,
                 [services = insightsPageServices(environment)] { return InsightsPage::make(services); });
    registry.add(MainWindowItem::voice, [services = voicePageServices(environment)] { return new VoicePage(services); });
}

} // namespace quillotte
