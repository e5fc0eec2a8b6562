#pragma once

#include "DictationData/Personalization/DictionaryTermChange.h"
#include "DictationData/Records/DictionaryTermRecord.h"

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Personalization/ReplacementRule.h"
#include "DictationCore/Support/AnyError.h"
#include "DictationCore/Support/Uuid.h"

#include <tl/expected.hpp>

#include <memory>
#include <vector>

namespace quillotte {

class DictionaryTerm;
class ModelContext;

// The dictionary terms as the personalization store reads and writes them
// through its model context. Each write saves the context.
class DictionaryTermRows final {
public:
    DictionaryTermRows() = delete;

    // Oldest first.
    static tl::expected<std::vector<DictionaryTermRecord>, AnyError> all(ModelContext& context);
    // The row with this identifier; none when no row has it.
    static tl::expected<std::shared_ptr<DictionaryTerm>, AnyError> fetchDictionaryTerm(ModelContext& context,
                                                                                       const Uuid& identifier);
    // Inserts or updates the term after checking it against every term and
    // snippet trigger. Errors: namespace with the problem.
    static tl::expected<Uuid, AnyError> save(ModelContext& context, const DictionaryTermChange& change, Date date);
    // Errors: notFound.
    static tl::expected<void, AnyError> remove(ModelContext& context, const Uuid& identifier);
    // One more use for each listed term, however often it is listed.
    static tl::expected<void, AnyError> recordUse(ModelContext& context, const std::vector<Uuid>& identifiers);
    // The enabled terms, most used first.
    static tl::expected<std::vector<ReplacementRule>, AnyError> replacementRules(ModelContext& context);
};

} // namespace quillotte
