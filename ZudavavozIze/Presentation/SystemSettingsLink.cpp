#include "ZudavavozIze/Presentation/SystemSettingsLink.h"

namespace quillotte {

namespace {

std::shared_ptr<SystemSettingsOpening>& opener() {
    static std::shared_ptr<SystemSettingsOpening> instance;
    return instance;
}

} // namespace

void setSystemSettingsOpener(std::shared_ptr<SystemSettingsOpening> o) { opener() = std::move(o); }

bool openSystemSettings(SystemSettingsLink link) {
    const auto& o = opener();
    return o && o->open(link);
}

} // namespace quillotte
