#pragma once

#include "DictationData/Records/AppStyleOverrideRecord.h"

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Cleanup/AppCategory.h"
#include "DictationCore/Support/AnyError.h"
#include "DictationCore/Support/Uuid.h"

#include <tl/expected.hpp>

#include <optional>
#include <string>
#include <vector>

namespace quillotte {

class ModelContext;

// The per-application styles as the personalization store reads and writes
// them through its model context. Each write saves the context.
class AppStyleOverrideRows final {
public:
    AppStyleOverrideRows() = delete;

    // By bundle identifier as a file browser sorts names.
    static tl::expected<std::vector<AppStyleOverrideRecord>, AnyError> all(ModelContext& context);
    static tl::expected<Uuid, AnyError> save(ModelContext& context, const std::string& bundleIdentifier,
                                             const std::optional<AppCategory>& toneProfile, bool isEnabled,
                                             bool blocksInsertion, Date date);
    // Every override of the application.
    static tl::expected<void, AnyError> remove(ModelContext& context, const std::string& bundleIdentifier);
    // The enabled override's kind, else the application catalogue's.
    static tl::expected<AppCategory, AnyError> toneProfile(ModelContext& context, const std::string& bundleIdentifier);
};

} // namespace quillotte
