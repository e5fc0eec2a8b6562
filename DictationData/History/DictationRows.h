#pragma once

#include "DictationData/Records/DictationDraft.h"
#include "DictationData/Records/DictationRecord.h"

#include "DictationCore/Support/AnyError.h"
#include "DictationCore/Support/Uuid.h"

#include <tl/expected.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace quillotte {

class Dictation;
class ModelContext;

// The Dictation rows as the history reads and writes them through its
// model context: one found by identifier, the newest in one fixed order, a
// new one made from a draft.
class DictationRows final {
public:
    DictationRows() = delete;

    // None when no row has the identifier.
    static tl::expected<std::shared_ptr<Dictation>, AnyError> fetchDictation(ModelContext& context,
                                                                             const Uuid& identifier);
    // Newest first; dictations of the same instant by identifier.
    static tl::expected<std::vector<DictationRecord>, AnyError> newest(ModelContext& context, std::int64_t limit,
                                                                       std::int64_t offset = 0);
    // Inserts the draft as a row (day key in the draft's zone, words, words
    // per minute) without saving.
    static std::shared_ptr<Dictation> insert(ModelContext& context, const DictationDraft& draft);
    // Inserts and saves the draft; answers its identifier.
    static tl::expected<Uuid, AnyError> record(ModelContext& context, const DictationDraft& draft);
    static void logWritten(const Dictation& row);
};

} // namespace quillotte
