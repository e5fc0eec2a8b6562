#include "ZudavavozIze/Rules/RulesPages.h"

#include "DictationUI/Kinds/KindsPageView.h"
#include "ZudavavozIze/Formatting/AppFormattingCenter.h"
#include "ZudavavozIze/Formatting/StoreCustomKinds.h"
#include "ZudavavozIze/Rules/StoreKinds.h"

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

} // namespace quillotte
