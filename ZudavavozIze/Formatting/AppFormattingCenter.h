#pragma once

#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Personalization/CustomKindRecord.h"
#include "ZudavavozIze/Formatting/CustomKindsReading.h"
#include "ZudavavozIze/Formatting/KindChoice.h"
#include "ZudavavozIze/Formatting/ToneOverrideSlot.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

// The user's choice of a writing kind for the next dictation, as the menus
// and pages show it. Main thread only. Every assignment of the tone or the
// own kind, even of the value already held, arms the shared slot again; the
// clean-up wrapper spends the slot, which leaves the choice shown here as is.
class AppFormattingCenter {
public:
    explicit AppFormattingCenter(std::shared_ptr<ToneOverrideSlot> slot);

    const std::shared_ptr<ToneOverrideSlot>& slot() const { return slot_; }

    const std::optional<AppCategory>& nextDictationTone() const { return nextDictationTone_.get(); }
    void setNextDictationTone(std::optional<AppCategory> tone);
    const std::optional<Uuid>& nextDictationCustomKind() const { return nextDictationCustomKind_.get(); }
    void setNextDictationCustomKind(std::optional<Uuid> identifier);
    // The own kinds that are switched on, in the store's order.
    const std::vector<CustomKindRecord>& customKinds() const { return customKinds_.get(); }
    void setCustomKinds(std::vector<CustomKindRecord> kinds) { customKinds_.set(std::move(kinds)); }

    Observable<std::optional<AppCategory>>& nextDictationToneObservable() { return nextDictationTone_; }
    Observable<std::optional<Uuid>>& nextDictationCustomKindObservable() { return nextDictationCustomKind_; }
    Observable<std::vector<CustomKindRecord>>& customKindsObservable() { return customKinds_; }

    // An own kind wins over the tone.
    KindChoice selection() const;
    void setSelection(const KindChoice& choice);

    std::string label(const KindChoice& choice) const;
    KindMarkKind markKind(const KindChoice& choice) const;
    std::string menuTitle() const;

    // The rules of the chosen own kind; empty when none is chosen or found.
    std::vector<std::string> selectedCustomKindRules() const;

    // Reads the own kinds again (a failed read counts as none) and drops a
    // chosen own kind that is gone, keeping the base kind it chose; dropping
    // it arms the slot again with that base kind alone, as every assignment
    // does. Without a store there are none, and the own kind is cleared.
    Task<void> reloadCustomKinds(std::shared_ptr<CustomKindsReading> store);

private:
    const CustomKindRecord* customKind(const Uuid& identifier) const;
    void refreshSlot();

    std::shared_ptr<ToneOverrideSlot> slot_;
    Observable<std::optional<AppCategory>> nextDictationTone_;
    Observable<std::optional<Uuid>> nextDictationCustomKind_;
    Observable<std::vector<CustomKindRecord>> customKinds_;
};

} // namespace quillotte
