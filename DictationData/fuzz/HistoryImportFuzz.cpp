// The history import on any file: it imports, skips or refuses each row, or
// refuses the file, and never stores more rows than the file names.

#include "DictationData/History/HistoryImport.h"
#include "DictationData/History/ImportedDictation.h"
#include "DictationData/Model/ModelContainer.h"
#include "DictationData/Model/ModelContext.h"
#include "DictationData/Models/Dictation.h"
#include "DictationData/Store/DictationStore.h"

#include "DictationCore/Calendar/TimeZone.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillotte;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto container = DictationStore::makeContainer(StoreConfiguration::inMemory(), "/nonexistent");
    if (!container) std::abort();
    auto context = ModelContext::make(*container);
    if (!context) std::abort();
    HistoryImportReport report;
    std::vector<std::string> refusals;
    std::size_t named = 0;
    if (auto rows = ImportedDictation::decodeFile(bytes)) {
        named = rows->size();
        (void)HistoryImport::importRows(**context, *rows, TimeZone::utc(), report, refusals);
    }
    const auto stored = (*context)->fetchCount<Dictation>();
    // Every row refused is named with why.
    if (!stored || *stored != report.imported || static_cast<std::int64_t>(refusals.size()) != report.refused ||
        report.imported + report.skipped + report.refused > static_cast<std::int64_t>(named))
        std::abort();
    return 0;
}
