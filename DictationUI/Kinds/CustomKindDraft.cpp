/*
 * Turns a stored kind into an editable draft, decoding its mark category on the way.
 */
#include "DictationUI/Kinds/CustomKindDraft.h"

namespace quillotte {

CustomKindDraft CustomKindDraft::from(const CustomKindRecord& record) {
    // Positional values: their order must match the order of the struct's fields.
    return {record.identifier,    record.name,  appCategoryFromStoredRawValue(record.markCategoryRawValue),
            record.initialLetter, record.rules, record.isEnabled};
}

} // namespace quillotte
