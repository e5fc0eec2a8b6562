/*
 * Holds fixed tables of the surfaces where the guide stands and of those where it does not, with a
 * lookup by screen name and a hash for placements. Names are matched by canonical equivalence
 * throughout, so two Unicode spellings of the same text count as one. The lookup, the set's
 * ordering and the hash all have to keep to that rule.
 */
#include "DictationUI/Guide/GuidePlacements.h"

#include "DictationCore/Support/Hasher.h"

namespace quillotte::GuidePlacements {

const std::vector<GuidePlacement>& all() {
    using E = GuideExpression;
    // Built on the first call and kept for the life of the process, so references to it stay
    // valid. The values in a row follow the order of the struct's fields: the optional after the
    // size is the narrow size, and the final flag says whether the slot closes up.
    static const std::vector<GuidePlacement> rows{
        {"Dictate hero (phone)", "zone 4, the leading end of the meter row", 44, std::nullopt, E::rest,
         "the meter starts at the card's text edge", false},
        {"Home hero (Mac)",
         "the day half's trailing zone, standing on the card's baseline; the meter's leading edge where the hero is one column",
         96, 44, E::rest, "the zone empties; the meter starts at the card's text edge", true},
        {"Onboarding", "the step's graphic zone", 96, std::nullopt, E::rest, "the step's SF symbol", false},
        {"The invitation card", "the leading edge", 44, std::nullopt, E::rest, "the title starts at the card's edge", true},
        {"The sentence screen", "the meter slot", 44, std::nullopt, E::rest, "the meter begins at the leading edge", false},
        {"Your sound map hero", "the eyebrow row's trailing slot", 44, std::nullopt, E::pleased, "an empty slot", false},
        {"The path", "beside the current level's tile, on its trailing side", 44, std::nullopt, E::rest, "the tile alone",
         false},
        {"The intro carousel", "pages 1 and 4, the graphic zone", 96, std::nullopt, E::rest,
         "page 1: three path tiles alone \u00B7 page 4: the strip", false},
        {"Level complete", "beside the level's tile in the card's graphic zone", 96, std::nullopt, E::celebrating,
         "the tile alone", false},
        {"Chapter complete", "beside the chapter's strip in the card's graphic zone", 96, std::nullopt, E::celebrating,
         "the tile alone", false},
        {"The all-done splash", "the graphic zone, beside level 60's tile", 96, std::nullopt, E::celebrating,
         "the tile alone", false},
        {"The explanation", "page 4's graphic zone", 96, std::nullopt, E::pleased, "the coverage ring", false},
        {"History", "the empty page only, beside the serif sentence", 44, std::nullopt, E::rest, "the sentence alone",
         false},
        {"Insights", "the milestone sheet's footer only", 44, std::nullopt, E::pleased, "no footer", false},
        {"Settings", "the Show Quib row's leading mark", 24, std::nullopt, E::rest, "the row's label at the row inset",
         true},
        {"The Live Activity card (phone)", "the card's leading slot", 44, std::nullopt, E::rest,
         "the microphone glyph it showed before Quib, in the same slot", false},
    };
    return rows;
}

// Searches in table order and returns a copy, so a caller may change its result without touching
// the table. An unknown screen gives an empty optional.
std::optional<GuidePlacement> placement(std::string_view screen) {
    for (const auto& row : all())
        if (canonicallyEqual(row.screen, screen)) return row;
    return std::nullopt;
}

const std::set<std::string, CanonicalLess>& absent() {
    // CanonicalLess decides membership as well as order, so find() also accepts a name typed with
    // combining accents.
    static const std::set<std::string, CanonicalLess> names{
        "The keyboard", "The Mac pill",     "The keyboard's pill", "Notifications",
        "Badges",       "Alerts",           "Home Screen widgets", "The menu bar icon",
        "A list row",   "History's detail", "The streak hero",
    };
    return names;
}

} // namespace quillotte::GuidePlacements

// Has to agree with operator==: placements that compare equal must hash alike. The texts therefore
// go through canonicalHash; hashing their raw bytes would give different results for canonically
// equal texts and break lookups in unordered containers. A field that operator== ignores must not
// be added here.
std::size_t std::hash<quillotte::GuidePlacement>::operator()(const quillotte::GuidePlacement& p) const noexcept {
    quillotte::Hasher hasher;
    hasher.combineHash(quillotte::canonicalHash(p.screen))
        .combineHash(quillotte::canonicalHash(p.slot))
        .combine(p.size)
        .combine(p.narrowSize.has_value());
    // Whether a narrow size exists is combined first, so that a missing one and a value of 0 feed
    // the hasher differently.
    if (p.narrowSize) hasher.combine(*p.narrowSize);
    // The enum goes in as its integer value, so reordering the expressions changes the hashes.
    hasher.combine(static_cast<int>(p.expression))
        .combineHash(quillotte::canonicalHash(p.offShows))
        .combine(p.collapsesWhenOff);
    return hasher.finalize();
}
