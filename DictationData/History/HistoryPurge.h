#pragma once

#include "DictationData/Records/PurgeReport.h"

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Calendar/TimeZone.h"
#include "DictationCore/Settings/RetentionPreset.h"
#include "DictationCore/Support/AnyError.h"
#include "DictationCore/Support/Uuid.h"

#include <tl/expected.hpp>

#include <cstdint>
#include <vector>

namespace quillotte {

class ModelContext;

// Takes dictations out of the history, with their audio clips, and saves;
// what a failed save changed stays pending in the context for its next
// save (unless the store refused it). Roll-ups are not touched.
class HistoryPurge final {
public:
    HistoryPurge() = delete;

    // Deletes (or, for statsOnly, clears the texts of) what the preset does
    // not keep, counting back from `now` in `zone`.
    static tl::expected<PurgeReport, AnyError> applyRetention(ModelContext& context, RetentionPreset preset, Date now,
                                                              const TimeZone& zone);
    // Errors: notFound.
    static tl::expected<void, AnyError> deleteDictation(ModelContext& context, const Uuid& identifier);
    static tl::expected<void, AnyError> deleteAll(ModelContext& context);

private:
    static tl::expected<std::int64_t, AnyError> deleteAudioClip(ModelContext& context,
                                                                const std::vector<Uuid>& identifiers);
};

} // namespace quillotte
