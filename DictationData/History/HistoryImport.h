#pragma once

#include "DictationData/History/ImportedDictation.h"
#include "DictationData/Records/DictationRecord.h"
#include "DictationData/Records/HistoryImportReport.h"
#include "DictationData/Records/StoreError.h"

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
// `refusals`, with why ("row 3: its insertedText is not UTF-8").
class HistoryImport final {
public:
    HistoryImport() = delete;

    // A row of the history's own JSON export, with why it cannot be held
    // (a number past what 64 bits or a dictation hold, a text that is no
    // UTF-8, holds a lone surrogate or a NUL), if so.
    struct ExportedRow {
        DictationRecord record;
        std::optional<std::string> refusal;
    };
    // The rows of the history's own export. Errors: importFailed when the
    // bytes are no JSON array of rows of it (a key missing, a value of
    // another kind).
    [[nodiscard]] static tl::expected<std::vector<ExportedRow>, StoreError> readExported(std::string_view bytes);

    // Rows of an imported JSON array, each a dictation of its own in `zone`.
    static tl::expected<void, AnyError> importRows(ModelContext& context, const std::vector<ImportedDictation>& rows,
                                                   const TimeZone& zone, HistoryImportReport& report,
                                                   std::vector<std::string>& refusals);
    // Rows of the history's own export, field for field, saved `pageSize` at a time.
    static tl::expected<void, AnyError> restoreExported(ModelContext& context, const std::vector<ExportedRow>& rows,
                                                        std::int64_t pageSize, HistoryImportReport& report,
                                                        std::vector<std::string>& refusals);
};

} // namespace quillotte
