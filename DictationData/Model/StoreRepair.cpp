#include "DictationData/Model/StoreRepair.h"

#include "DictationData/Model/ModelContainer.h"
#include "DictationData/Model/StoreSalvage.h"

namespace quillotte {

StoreRepair::Outcome StoreRepair::repairDamaged(const ModelContainer& container) {
    Outcome outcome;
    const auto& configurations = container.configurations();
    const auto repairAll = [&](StoreSalvage::Check check) {
        for (std::size_t i = 0; i < configurations.size(); ++i) {
            const ModelContainer::Store& store = container.stores()[i];
            if (store.inMemory) continue;
            auto repaired = StoreSalvage::repairIfDamaged(store.location, configurations[i], container.storeVersion(),
                                                          store.identifier, check);
            if (!repaired)
                outcome.failures.push_back(repaired.error());
            else if (*repaired)
                outcome.recoveries.push_back(std::move(**repaired));
        }
    };
    repairAll(StoreSalvage::Check::whenDamaged);
    if (outcome.recoveries.empty() && outcome.failures.empty()) repairAll(StoreSalvage::Check::always);
    return outcome;
}

} // namespace quillotte
