#pragma once

#include "DictationData/Records/SyncedSettingsRecord.h"

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Support/AnyError.h"

#include <tl/expected.hpp>

#include <string>

namespace quillotte {

class ModelContext;

// The settings that travel between devices: one row.
class SyncedSettingsRows final {
public:
    SyncedSettingsRows() = delete;

    // The newest row, made with the defaults at `now` when there is none;
    // older ones (met through sync) are deleted.
    static tl::expected<SyncedSettingsRecord, AnyError> current(ModelContext& context, Date now);
    // Replaces every row and saves.
    static tl::expected<SyncedSettingsRecord, AnyError>
    replace(ModelContext& context, const SyncedSettingsRecord& settings, const std::string& deviceName, Date date);
};

} // namespace quillotte
