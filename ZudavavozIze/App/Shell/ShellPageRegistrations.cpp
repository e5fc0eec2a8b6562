#include "ZudavavozIze/App/AppEnvironment.h"
#include "ZudavavozIze/App/Shell/InsightsPageServices.h"
#include "ZudavavozIze/App/Shell/ShellPageRegistry.h"

namespace quillotte {

// One entry per page: registry.add(MainWindowItem::x, [services] { return new XPage(...); });
void registerShellPages(ShellPageRegistry& registry, AppEnvironment& environment) {
    registry.add(MainWindowItem::insights,
                 [services = insightsPageServices(environment)] { return InsightsPage::make(services); });
}

} // namespace quillotte
