/*
 * Supplies the order, names and hashes of the kinds a mark can show. The rank function is the
 * single source of the order: kindMarkDisplayOrder sorts by it, and builtIns puts the normal rules
 * in front of that result. The hash must stay in step with the equality in the header.
 */
#include "DictationUI/Kinds/KindMarkKind.h"

#include <algorithm>

namespace quillotte {

int kindMarkDisplayRank(AppCategory category) {
    switch (category) {
    case AppCategory::aiPrompt:
        return 0;
    case AppCategory::codeAndTerminal:
        return 1;
    case AppCategory::personalChat:
        return 2;
    case AppCategory::prose:
        return 3;
    case AppCategory::email:
        return 4;
    case AppCategory::workChat:
        return 5;
    }
    // A value outside the listed cases sorts last.
    return 6;
}

std::vector<AppCategory> kindMarkDisplayOrder() {
    std::vector<AppCategory> order;
    for (AppCategory category : allCases<AppCategory>()) order.push_back(category);
    std::stable_sort(order.begin(), order.end(),
                     [](AppCategory a, AppCategory b) { return kindMarkDisplayRank(a) < kindMarkDisplayRank(b); });
    return order;
}

std::vector<KindMarkKind> KindMarkKind::builtIns() {
    std::vector<KindMarkKind> kinds{normalRules()};
    for (AppCategory category : kindMarkDisplayOrder()) kinds.push_back(KindMarkKind::category(category));
    return kinds;
}

std::string KindMarkKind::displayName(std::string_view otherwise) const {
    if (const auto* c = std::get_if<Category>(&value)) return std::string(quillotte::title(c->category));
    return std::string(otherwise);
}

} // namespace quillotte

std::size_t std::hash<quillotte::KindMarkKind>::operator()(const quillotte::KindMarkKind& kind) const noexcept {
    // Starting from the alternative's index separates kinds that hold the same data, such as a
    // letter and a borrowed mark with the same initial.
    std::size_t h = kind.value.index();
    const auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    if (const auto* c = std::get_if<quillotte::KindMarkKind::Category>(&kind.value)) {
        mix(std::hash<std::string_view>{}(quillotte::caseName(c->category)));
    } else if (const auto* l = std::get_if<quillotte::KindMarkKind::Letter>(&kind.value)) {
        // Equality treats canonically equivalent texts as the same, so their hashes must agree
        // too; hashing the raw bytes would break lookups.
        mix(quillotte::canonicalHash(l->initial));
    } else if (const auto* b = std::get_if<quillotte::KindMarkKind::Borrowed>(&kind.value)) {
        mix(std::hash<std::string_view>{}(quillotte::caseName(b->category)));
        mix(quillotte::canonicalHash(b->initial));
    }
    return h;
}
