/*
 * Mends a container's stores, going from the mildest step to the harshest. A first pass treats
 * what the integrity checks find in each file; if they find nothing in any, the derived tables may
 * be dropped, and if that changes nothing either, each file is carried into a new one. Stores and
 * configurations are paired by position, so both lists must keep the same order.
 */
#include "DictationData/Model/StoreRepair.h"

#include "DictationData/Model/ModelContainer.h"
#include "DictationData/Model/StoreIntegrity.h"
#include "DictationData/Model/StoreSalvage.h"

#include <fmt/format.h>

namespace quillotte {

StoreRepair::Outcome StoreRepair::repairDamaged(const ModelContainer& container,
                                                const std::vector<std::string>& derivedTables) {
    Outcome outcome;
    const auto& configurations = container.configurations();
    // An empty optional, which whenDamaged gives for a file that checks out whole, adds nothing to
    // the outcome.
    const auto salvage = [&](std::size_t i, StoreSalvage::Check check) {
        const ModelContainer::Store& store = container.stores()[i];
        auto repaired = StoreSalvage::repairIfDamaged(store.location, configurations[i], container.storeVersion(),
                                                      store.identifier, check);
        if (!repaired)
            outcome.failures.push_back(repaired.error());
        else if (*repaired)
            outcome.recoveries.push_back(std::move(**repaired));
    };
    bool found = false;
    for (std::size_t i = 0; i < configurations.size(); ++i) {
        const ModelContainer::Store& store = container.stores()[i];
        if (store.inMemory) continue;
        auto mended = StoreIntegrity::mendIndexes(store.location);
        if (!mended) {
            // A failed mend need not mean damage, so the file is checked before it is moved aside.
            salvage(i, StoreSalvage::Check::whenDamaged);
            found = true;
            continue;
        }
        if (mended->foundNothing) continue;
        found = true;
        if (!mended->whole) {
            // Damaged pages of the word index alone: it is made again from
            // the rows, and the file stays where it is.
            auto dropped = derivedTables.empty()
                               ? tl::expected<std::vector<std::string>, SqliteError>(std::vector<std::string>{})
                               : StoreIntegrity::dropDamagedDerivedTables(store.location, derivedTables);
            // With nothing dropped, the damage is not known to lie in a derived table, so the file
            // itself is carried over.
            if (!dropped || dropped->empty()) {
                salvage(i, StoreSalvage::Check::always);
                continue;
            }
            for (const std::string& table : *dropped)
                outcome.mendedInPlace.push_back(
                    fmt::format("the damaged table {} of {} taken out, to be made again from the rows", table,
                                configurations[i].name));
            continue;
        }
        for (const std::string& index : mended->indexes)
            outcome.mendedInPlace.push_back(
                fmt::format("the index {} of {} made again from its rows", index, configurations[i].name));
    }
    // A finding in one store ends the repair for all: the steps below are for damage no check can
    // place.
    if (found) return outcome;
    // The list is tested first, so the container is not told of a drop when there is nothing to
    // drop.
    if (!derivedTables.empty() && container.noteDerivedTablesDropped()) {
        for (std::size_t i = 0; i < configurations.size(); ++i) {
            const ModelContainer::Store& store = container.stores()[i];
            if (store.inMemory) continue;
            auto dropped = StoreIntegrity::dropDerivedTables(store.location, derivedTables);
            // A mend leaves the file whole, or the file goes to the salvage.
            if (auto whole = dropped ? StoreIntegrity::wholeAfterRebuild(store.location)
                                     : tl::expected<bool, SqliteError>(false);
                !whole || !*whole) {
                // Reached when the drop failed (false then stands in for the check), when the
                // check failed, or when the file is still not whole.
                salvage(i, StoreSalvage::Check::always);
                continue;
            }
            for (const std::string& table : *dropped)
                outcome.mendedInPlace.push_back(fmt::format(
                    "the table {} of {} dropped, to be made again from the rows", table, configurations[i].name));
        }
        // Three empty lists mean no table was dropped and no file carried, so the repair must go
        // on.
        if (!outcome.mendedInPlace.empty() || !outcome.recoveries.empty() || !outcome.failures.empty()) return outcome;
    }
    // A check would pass these files and leave the damage to be met again, so they are carried
    // without one.
    for (std::size_t i = 0; i < configurations.size(); ++i)
        if (!container.stores()[i].inMemory) salvage(i, StoreSalvage::Check::always);
    return outcome;
}

} // namespace quillotte
