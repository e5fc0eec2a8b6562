/*
 * Answers what each history preset shows and what it keeps, as pure functions of the enumeration
 * value.
 */
#include "DictationCore/Settings/RetentionPreset.h"

namespace quillotte {

std::string_view title(RetentionPreset preset) {
    switch (preset) {
    case RetentionPreset::off: return "Keep nothing";
    case RetentionPreset::sevenDays: return "7 days";
    case RetentionPreset::thirtyDays: return "30 days";
    case RetentionPreset::ninetyDays: return "90 days";
    case RetentionPreset::forever: return "Forever";
    case RetentionPreset::statsOnly: return "Statistics only";
    }
    // Reached only by a value outside the enumerators. The switch has no default label, so
    // compilers can warn when a new preset is left out.
    return {};
}

std::string_view detailText(RetentionPreset preset) {
    switch (preset) {
    case RetentionPreset::off: return "History is deleted as soon as the text is inserted. Fix this stops working.";
    case RetentionPreset::sevenDays:
    case RetentionPreset::thirtyDays:
    case RetentionPreset::ninetyDays: return "Older dictations are deleted automatically.";
    case RetentionPreset::forever: return "Nothing is deleted until you delete it.";
    case RetentionPreset::statsOnly: return "Counts and timings are kept. The text of every dictation is dropped.";
    }
    return {};
}

std::optional<std::int64_t> days(RetentionPreset preset) {
    switch (preset) {
    case RetentionPreset::sevenDays: return 7;
    case RetentionPreset::thirtyDays: return 30;
    case RetentionPreset::ninetyDays: return 90;
    // None covers both extremes, keeping nothing and keeping forever, so callers need keepsHistory
    // or keepsText to tell them apart.
    case RetentionPreset::off:
    case RetentionPreset::forever:
    case RetentionPreset::statsOnly: return std::nullopt;
    }
    return std::nullopt;
}

// Written as exclusions: a newly added preset counts as keeping text unless it is named here. For
// statsOnly this is false while keepsHistory is true.
bool keepsText(RetentionPreset preset) {
    return preset != RetentionPreset::off && preset != RetentionPreset::statsOnly;
}

bool keepsHistory(RetentionPreset preset) { return preset != RetentionPreset::off; }

} // namespace quillotte
