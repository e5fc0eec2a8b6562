#pragma once

#include "DictationCore/Support/Uuid.h"

#include <optional>
#include <string_view>

namespace quillotte {

class DictationSessionCoordinator;
class PreviousDictationField;

// Whether a word edit by voice just replaced lay inside the text the last
// dictation inserted, in the same field: only then may the correction be
// written into that dictation's history row. Main executor only.
struct DictatedSelection {
    // Right after the paste, the caret ends the replacement and the field
    // shows the dictated text around it with one `original` of it replaced.
    static bool liesInDictation(PreviousDictationField& field, std::string_view dictated, std::string_view original,
                                std::string_view replacement);
    // The history row of the last dictation when the replacement just made
    // in the application of that dictation lies inside its text.
    static std::optional<Uuid> historyRow(DictationSessionCoordinator& coordinator, std::string_view original,
                                          std::string_view replacement);
};

} // namespace quillotte
