#pragma once

#include "DictationData/Personalization/CustomKindChange.h"

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Personalization/CustomKindRecord.h"
#include "DictationCore/Support/AnyError.h"
#include "DictationCore/Support/Uuid.h"

#include <tl/expected.hpp>

#include <memory>
#include <optional>
#include <vector>

namespace quillotte {

class CustomKind;
class ModelContext;

// The user's own writing kinds as the personalization store reads and
// writes them through its model context. Each write saves the context.
class CustomKindRows final {
public:
    // The row with this identifier; none when no row has it.
    static tl::expected<std::shared_ptr<CustomKind>, AnyError> fetchCustomKind(ModelContext& context,
                                                                               const Uuid& identifier);
    CustomKindRows() = delete;

    // In the user's order, then by creation.
    static tl::expected<std::vector<CustomKindRecord>, AnyError> all(ModelContext& context);
    // What is wrong with the change on its own, before the store is read:
    // refused ("Give the kind a name."), tooLong (name 40, rule 200).
    static std::optional<AnyError> refusal(const CustomKindChange& change);
    // Saves a change refusal() passed. Errors: refused (a mark another kind
    // uses, a twenty-first kind).
    static tl::expected<Uuid, AnyError> save(ModelContext& context, const CustomKindChange& change, Date date);
    // Errors: notFound.
    static tl::expected<void, AnyError> remove(ModelContext& context, const Uuid& identifier);
    // Each listed kind takes its position as its order; a kind listed twice
    // keeps its first position.
    static tl::expected<void, AnyError> reorder(ModelContext& context, const std::vector<Uuid>& identifiers);
};

} // namespace quillotte
