/*
 * Keeps the chosen tone and the chosen own kind in two observables and copies their combined
 * effect, a category plus a list of rules, into the shared slot whenever either is assigned.
 * setSelection() translates one menu choice into those two fields, and selection() translates them
 * back, looking at the own kind first. Labels, marks and rules are looked up in the current list
 * of own kinds, which reloadCustomKinds() replaces.
 */
#include "ZudavavozIze/Formatting/AppFormattingCenter.h"

#include <algorithm>

namespace quillotte {

namespace {
constexpr std::string_view normalRulesLabel = "Normal rules";
}

// Starts from the category already in the slot. Going through the setter writes the slot back with
// that category and, as no own kind is chosen yet, no rules.
AppFormattingCenter::AppFormattingCenter(std::shared_ptr<ToneOverrideSlot> slot) : slot_(std::move(slot)) {
    setNextDictationTone(slot_->value().category);
}

void AppFormattingCenter::setNextDictationTone(std::optional<AppCategory> tone) {
    nextDictationTone_.set(tone);
    refreshSlot();
}

void AppFormattingCenter::setNextDictationCustomKind(std::optional<Uuid> identifier) {
    nextDictationCustomKind_.set(identifier);
    refreshSlot();
}

// The pointer leads into the vector held by customKinds_, so it must not be kept across
// setCustomKinds() or a wait. Null means the identifier is not in the list.
const CustomKindRecord* AppFormattingCenter::customKind(const Uuid& identifier) const {
    const auto& kinds = customKinds_.get();
    auto found = std::find_if(kinds.begin(), kinds.end(),
                              [&](const CustomKindRecord& kind) { return kind.identifier == identifier; });
    return found == kinds.end() ? nullptr : &*found;
}

std::vector<std::string> AppFormattingCenter::selectedCustomKindRules() const {
    const auto& chosen = nextDictationCustomKind_.get();
    if (!chosen) return {};
    const CustomKindRecord* kind = customKind(*chosen);
    return kind ? kind->rules : std::vector<std::string>{};
}

// Reads both fields afresh, so the setters must store their value before calling it. The slot gets
// a copy of the rules as they stand now.
void AppFormattingCenter::refreshSlot() {
    auto rules = selectedCustomKindRules();
    slot_->setValue({nextDictationTone_.get(), std::move(rules)});
}

KindChoice AppFormattingCenter::selection() const {
    if (const auto& custom = nextDictationCustomKind_.get()) return KindChoice::custom(*custom);
    if (const auto& tone = nextDictationTone_.get()) return KindChoice::builtIn(*tone);
    return KindChoice::normalRules();
}

// Each branch assigns both fields, so the slot is written twice and the second write holds the
// final pair. An own kind also sets the tone to its base category, or to none if the kind is
// unknown or its raw value matches no category.
void AppFormattingCenter::setSelection(const KindChoice& choice) {
    if (const auto* builtIn = std::get_if<KindChoice::BuiltIn>(&choice.value)) {
        setNextDictationCustomKind(std::nullopt);
        setNextDictationTone(builtIn->category);
    } else if (const auto* custom = std::get_if<KindChoice::Custom>(&choice.value)) {
        setNextDictationCustomKind(custom->identifier);
        const CustomKindRecord* kind = customKind(custom->identifier);
        setNextDictationTone(kind ? fromRawValue<AppCategory>(kind->markCategoryRawValue) : std::nullopt);
    } else {
        setNextDictationCustomKind(std::nullopt);
        setNextDictationTone(std::nullopt);
    }
}

std::string AppFormattingCenter::label(const KindChoice& choice) const {
    if (const auto* builtIn = std::get_if<KindChoice::BuiltIn>(&choice.value))
        return std::string(quillotte::title(builtIn->category));
    if (const auto* custom = std::get_if<KindChoice::Custom>(&choice.value)) {
        if (const CustomKindRecord* kind = customKind(custom->identifier)) return kind->name;
    }
    // Also reached by an own kind that is no longer in the list.
    return std::string(normalRulesLabel);
}

KindMarkKind AppFormattingCenter::markKind(const KindChoice& choice) const {
    if (const auto* builtIn = std::get_if<KindChoice::BuiltIn>(&choice.value))
        return {KindMarkKind::Category{builtIn->category}};
    if (const auto* custom = std::get_if<KindChoice::Custom>(&choice.value)) {
        if (const CustomKindRecord* kind = customKind(custom->identifier)) {
            // With a base category the mark borrows that category's look and adds the letter;
            // without one the letter stands alone.
            if (auto base = fromRawValue<AppCategory>(kind->markCategoryRawValue))
                return {KindMarkKind::Borrowed{*base, kind->normalizedInitialLetter()}};
            return {KindMarkKind::Letter{kind->normalizedInitialLetter()}};
        }
    }
    return {KindMarkKind::NormalRules{}};
}

std::string AppFormattingCenter::menuTitle() const {
    const auto& tone = nextDictationTone_.get();
    if (!tone) return "Kind for the next dictation";
    return "Next dictation: " + std::string(quillotte::title(*tone));
}

Task<void> AppFormattingCenter::reloadCustomKinds(std::shared_ptr<CustomKindsReading> store) {
    if (!store) {
        setCustomKinds({});
        setNextDictationCustomKind(std::nullopt);
        co_return;
    }
    auto read = co_await store->customKinds();
    std::vector<CustomKindRecord> enabled;
    if (read) {
        std::copy_if(read->begin(), read->end(), std::back_inserter(enabled),
                     [](const CustomKindRecord& kind) { return kind.isEnabled; });
    }
    // The new list must be in place before the check below, since customKind() searches it. The
    // choice is read after the wait, so one made meanwhile is checked too.
    setCustomKinds(std::move(enabled));
    if (const auto& chosen = nextDictationCustomKind_.get(); chosen && !customKind(*chosen))
        setNextDictationCustomKind(std::nullopt);
}

} // namespace quillotte
