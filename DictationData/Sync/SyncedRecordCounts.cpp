/*
 * Builds one sentence from the four counts, each formatted for the locale and followed by its
 * noun.
 */
#include "DictationData/Sync/SyncedRecordCounts.h"

#include "DictationCore/Insights/Support/NumberFormat.h"

#include <array>
#include <utility>

namespace quillotte {

std::string SyncedRecordCounts::sentence(std::string_view locale) const {
    const std::array<std::pair<std::int64_t, std::string_view>, 4> items{{{dictations, "dictation"},
                                                                          {dictionaryTerms, "dictionary word"},
                                                                          {snippets, "snippet"},
                                                                          {learnedRules, "learned rule"}}};
    std::string list;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& [count, noun] = items[i];
        // The separator goes before each item but the first; at i = 3 of 4 it becomes " and ",
        // giving "a, b, c and d".
        if (i > 0) list += i + 1 == items.size() ? " and " : ", ";
        // Only exactly 1 stays singular, so 0 reads "0 snippets". A new noun must form its plural
        // with a plain "s".
        list += NumberFormat::grouped(count, locale) + " " + std::string(noun) + (count == 1 ? "" : "s");
    }
    return "What syncs: " + list + ".";
}

} // namespace quillotte
