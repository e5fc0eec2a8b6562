#pragma once

#include "DictationData/Model/ModelContext.h"
#include "DictationData/Records/StoreError.h"

#include "DictationCore/Support/AnyError.h"
#include "DictationCore/Support/Uuid.h"

#include <tl/expected.hpp>

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

namespace quillotte {

// The row of model M with this identifier; none when no row has it.
template <class M>
tl::expected<std::shared_ptr<M>, AnyError> rowWithIdentifier(ModelContext& context, const Uuid& identifier) {
    FetchDescriptor<M> descriptor;
    descriptor.predicate = M::identifier == identifier;
    descriptor.fetchLimit = 1;
    auto rows = context.fetch(descriptor);
    if (!rows) return tl::unexpected(AnyError(rows.error()));
    if (rows->empty()) return std::shared_ptr<M>();
    return rows->front();
}

// Deletes the row a lookup by identifier found and saves: the lookup's
// failure is passed on; no row is notFound.
template <class M>
tl::expected<void, AnyError> deleteByIdentifier(ModelContext& context,
                                                const tl::expected<std::shared_ptr<M>, AnyError>& row) {
    if (!row) return tl::unexpected(row.error());
    if (!*row) return tl::unexpected(AnyError(StoreError::notFound()));
    context.remove(*row);
    if (auto saved = context.save(); !saved) return tl::unexpected(AnyError(saved.error()));
    return {};
}

// One more use for each listed row, however often it is listed, and saves.
template <class M>
tl::expected<void, AnyError> recordRowUse(ModelContext& context, const std::vector<Uuid>& identifiers) {
    const std::unordered_set<Uuid> used(identifiers.begin(), identifiers.end());
    auto rows = context.fetch<M>();
    if (!rows) return tl::unexpected(AnyError(rows.error()));
    for (const auto& row : *rows)
        if (used.contains(row->get(M::identifier))) row->modify(M::usageCount, [](std::int64_t& n) { ++n; });
    if (auto saved = context.save(); !saved) return tl::unexpected(AnyError(saved.error()));
    return {};
}

} // namespace quillotte
