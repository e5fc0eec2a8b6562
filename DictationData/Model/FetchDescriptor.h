#pragma once

#include "DictationData/Model/Field.h"
#include "DictationData/Model/Predicate.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace quillotte {

enum class SortOrder { forward, reverse };

template <class Model>
struct SortDescriptor {
    template <class T>
    SortDescriptor(Field<Model, T> f, SortOrder o = SortOrder::forward) : field(f.index), order(o) {}

    std::size_t field;
    SortOrder order;
};

// Which rows of a model class to fetch: all of them without a predicate, in
// no particular order without sort descriptors. Text sorts in Unicode scalar
// order; an absent value sorts first.
template <class Model>
struct FetchDescriptor {
    std::optional<Predicate<Model>> predicate{};
    std::vector<SortDescriptor<Model>> sortBy{};
    std::optional<std::int64_t> fetchLimit{};
    std::int64_t fetchOffset = 0;
};

} // namespace quillotte
