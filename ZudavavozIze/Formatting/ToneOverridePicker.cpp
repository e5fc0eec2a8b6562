/*
 * Builds the picker's flat list of rows from the center's selection, labels, marks and own kinds,
 * reading them anew at each call.
 */
#include "ZudavavozIze/Formatting/ToneOverridePicker.h"

namespace quillotte {

const std::vector<AppCategory>& ToneOverridePicker::builtInOrder() {
    static const std::vector<AppCategory> order{AppCategory::aiPrompt, AppCategory::codeAndTerminal,
                                                AppCategory::personalChat, AppCategory::prose, AppCategory::email,
                                                AppCategory::workChat};
    return order;
}

std::vector<ToneOverridePicker::Row> ToneOverridePicker::rows() const {
    // Read once, so the rows are compared with the same selection; one that equals none of them
    // leaves no row marked.
    const KindChoice selected = center_.selection();
    std::vector<Row> rows;
    auto add = [&](const KindChoice& choice) {
        rows.push_back(Row{false, choice, center_.label(choice), center_.markKind(choice), choice == selected});
    };
    add(KindChoice::normalRules());
    rows.push_back(Row{true, std::nullopt, {}, std::nullopt, false});
    for (const AppCategory category : builtInOrder()) add(KindChoice::builtIn(category));
    // Without own kinds the list ends after eight rows: the normal rules, a divider and six
    // built-in kinds.
    const auto& own = center_.customKinds();
    if (!own.empty()) {
        rows.push_back(Row{true, std::nullopt, {}, std::nullopt, false});
        for (const CustomKindRecord& kind : own) add(KindChoice::custom(kind.identifier));
    }
    return rows;
}

} // namespace quillotte
