#pragma once

#include "DictationData/History/ImportedDictation.h"
#include "DictationData/Records/DictationRecord.h"
#include "DictationData/Records/HistoryImportReport.h"

#include "DictationCore/Calendar/TimeZone.h"
#include "DictationCore/Support/AnyError.h"

#include <tl/expected.hpp>

#include <cstdint>
#include <vector>

namespace quillotte {

class ModelContext;

// Writes imported dictations whose identifier is not stored yet, counting
// in `report` what it imported, skipped and refused, also when it fails
// partway (what was saved before then stays).
class HistoryImport final {
public:
    HistoryImport() = delete;

    // Rows of an imported JSON array, each a dictation of its own in `zone`.
    static tl::expected<void, AnyError> importRows(ModelContext& context, const std::vector<ImportedDictation>& rows,
                                                   const TimeZone& zone, HistoryImportReport& report);
    // Rows of the history's own export, field for field, saved `pageSize` at a time.
    static tl::expected<void, AnyError> restoreExported(ModelContext& context,
                                                        const std::vector<DictationRecord>& records,
                                                        std::int64_t pageSize, HistoryImportReport& report);
};

} // namespace quillotte
