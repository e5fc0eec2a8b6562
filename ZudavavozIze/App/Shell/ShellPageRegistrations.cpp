#include "ZudavavozIze/App/AppEnvironment.h"
#include "ZudavavozIze/App/Shell/ShellPageRegistry.h"

namespace quillotte {

// One entry per page: registry.add(MainWindowItem::x, [services] { return new XPage(...); });
void registerShellPages(ShellPageRegistry& registry, AppEnvironment& environment) {
    (void)registry;
    (void)environment;
}

} // namespace quillotte
