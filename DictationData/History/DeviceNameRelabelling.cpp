/*
 * Fetches the dictations and then the daily roll-ups whose device name is neither empty nor one of
 * the three kind names, and writes what kindName gives over each name that differs from it. Both
 * passes share one counter and one save at the end, so a failed fetch in either pass returns its
 * error before anything is saved.
 */
#include "DictationData/History/DeviceNameRelabelling.h"

#include "DictationData/Model/ModelContext.h"
#include "DictationData/Models/DailyRollup.h"
#include "DictationData/Models/DeviceKind.h"
#include "DictationData/Models/Dictation.h"

#include "Platform/Log/Logger.h"

#include <string>

namespace quillotte {

namespace {

// Device names that the relabelling leaves as they are.
Predicate<Dictation> hasFreeFormDeviceName() {
    // The comparisons build a query condition and compare nothing here. Because of the negation it
    // matches the names to be looked at: "Studio Mac" matches, while "Mac" and the empty name do
    // not.
    return !(Dictation::sourceDeviceName == "" || Dictation::sourceDeviceName == "Mac" ||
             Dictation::sourceDeviceName == "iPhone" || Dictation::sourceDeviceName == "iPad");
}
Predicate<DailyRollup> rollupHasFreeFormDeviceName() {
    return !(DailyRollup::deviceName == "" || DailyRollup::deviceName == "Mac" || DailyRollup::deviceName == "iPhone" ||
             DailyRollup::deviceName == "iPad");
}

} // namespace

tl::expected<std::int64_t, AnyError> DeviceNameRelabelling::apply(ModelContext& context) {
    std::int64_t changed = 0;
    // Only rows whose name is no kind name can change; the store picks them.
    FetchDescriptor<Dictation> dictations;
    dictations.predicate = hasFreeFormDeviceName();
    auto rows = context.fetch(dictations);
    if (!rows) return tl::unexpected(AnyError(rows.error()));
    for (const auto& row : *rows) {
        const std::string name = row->get(Dictation::sourceDeviceName);
        const std::string kind = kindName(name);
        // A name that is its own kind is neither set nor counted, so the result holds real changes
        // only.
        if (kind == name) continue;
        row->set(Dictation::sourceDeviceName, kind);
        ++changed;
    }
    FetchDescriptor<DailyRollup> rollups;
    rollups.predicate = rollupHasFreeFormDeviceName();
    auto days = context.fetch(rollups);
    if (!days) return tl::unexpected(AnyError(days.error()));
    for (const auto& row : *days) {
        const std::string name = row->get(DailyRollup::deviceName);
        const std::string kind = kindName(name);
        if (kind == name) continue;
        row->set(DailyRollup::deviceName, kind);
        ++changed;
    }
    // Three dictations and two roll-ups changed make 5 and one save; with 0 the save is skipped,
    // though the notice is still logged.
    if (changed > 0)
        if (auto saved = context.save(); !saved) return tl::unexpected(AnyError(saved.error()));
    platform::Logger("History").notice("device kind written over a name on %{public}ld history rows", changed);
    return changed;
}

} // namespace quillotte
