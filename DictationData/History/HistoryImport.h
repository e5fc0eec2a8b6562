#pragma once

#include "DictationData/History/ImportedDictation.h"
#include "DictationData/Records/HistoryImportReport.h"

#include "DictationCore/Calendar/TimeZone.h"
#include "DictationCore/Support/AnyError.h"

#include <tl/expected.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

class ModelContext;

// Writes imported dictations whose identifier is not stored yet, counting
// in `report` what it imported, skipped and refused, also when it fails
// partway (what was saved before then stays). Each row refused is named in
// `refusals`, with why ("row 3: its holdDurationMilliseconds is below zero").
class HistoryImport final {
public:
    HistoryImport() = delete;

    // Rows of an imported JSON array, each a dictation of its own in `zone`.
    static tl::expected<void, AnyError> importRows(ModelContext& context, const std::vector<ImportedDictation>& rows,
                                                   const TimeZone& zone, HistoryImportReport& report,
                                                   std::vector<std::string>& refusals);
};

} // namespace quillotte
