#pragma once

#include "ZudavavozIze/Formatting/AppFormattingCenter.h"
#include "ZudavavozIze/Formatting/KindChoice.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

// The choices of the next dictation's kind, as the picker lists them: what
// a menu or pop-up draws, row by row, without any toolkit. Every read goes
// to the center, so reading inside an observation follows its changes.
// Main thread only; the center outlives it.
class ToneOverridePicker {
public:
    static constexpr std::string_view title = "Kind for the next dictation";

    struct Row {
        // A divider carries nothing else.
        bool isDivider = false;
        std::optional<KindChoice> choice;
        std::string label;
        std::optional<KindMarkKind> mark;
        bool isSelected = false;

        friend bool operator==(const Row&, const Row&) = default;
    };

    explicit ToneOverridePicker(AppFormattingCenter& center) : center_(center) {}

    // "Normal rules"; a divider; the six built-in kinds in the picker's own
    // order; and, when there are own kinds, a divider and each own kind in
    // the store's order.
    std::vector<Row> rows() const;
    // The only change a picker makes: the center's selection.
    void choose(const KindChoice& choice) { center_.setSelection(choice); }

    // The built-in kinds in the picker's order.
    static const std::vector<AppCategory>& builtInOrder();

private:
    AppFormattingCenter& center_;
};

// A menu of the picker's rows, titled with the current choice.
class ToneOverrideMenu {
public:
    explicit ToneOverrideMenu(AppFormattingCenter& center) : center_(center), picker_(center) {}
    std::string title() const { return center_.menuTitle(); }
    const ToneOverridePicker& picker() const { return picker_; }
    ToneOverridePicker& picker() { return picker_; }

private:
    AppFormattingCenter& center_;
    ToneOverridePicker picker_;
};

// The compact pop-up of the home panel and the rules page: the current
// choice by its own name and mark, over the same picker.
class NextDictationKindControl {
public:
    static constexpr std::string_view accessibilityLabel = "Next dictation";
    static constexpr std::string_view accessibilityHint = "Choose what the next dictation is for.";
    static constexpr std::string_view helpText = "Which rules tidy up your next dictation.";

    explicit NextDictationKindControl(AppFormattingCenter& center) : center_(center), picker_(center) {}
    std::string label() const { return center_.label(center_.selection()); }
    KindMarkKind mark() const { return center_.markKind(center_.selection()); }
    ToneOverridePicker& picker() { return picker_; }

private:
    AppFormattingCenter& center_;
    ToneOverridePicker picker_;
};

} // namespace quillotte
