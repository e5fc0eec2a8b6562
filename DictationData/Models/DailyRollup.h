#pragma once

#include "DictationData/Model/EntitySchema.h"
#include "DictationData/Model/Field.h"
#include "DictationData/Model/PersistentModel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillotte {

// One calendar day's totals of the dictations, derived from them and kept on
// this computer only (the local configuration). Named by its day key; it
// has no identifier.
class DailyRollup final : public Model<DailyRollup> {
public:
    static constexpr Field<DailyRollup, std::string> dayKey{0};
    static constexpr Field<DailyRollup, std::string> timeZoneIdentifier{1};
    static constexpr Field<DailyRollup, std::string> deviceName{2};
    static constexpr Field<DailyRollup, std::int64_t> dictationCount{3};
    static constexpr Field<DailyRollup, std::int64_t> insertedWordCount{4};
    static constexpr Field<DailyRollup, std::int64_t> speechDurationMilliseconds{5};
    static constexpr Field<DailyRollup, std::int64_t> rawFallbackCount{6};
    static constexpr Field<DailyRollup, std::int64_t> correctedCount{7};
    static constexpr Field<DailyRollup, std::int64_t> wordsCorrectedCount{8};
    static constexpr Field<DailyRollup, std::int64_t> dictionaryFixCount{9};
    static constexpr Field<DailyRollup, Date> computedAt{10};
    static constexpr Field<DailyRollup, std::int64_t> schemaVersion{11};

    static const EntitySchema& entity();
    static const SchemaMetadata& schemaMetadata() { return entity().metadata; }

    DailyRollup(std::string dayKeyValue, std::string timeZoneIdentifierValue);
    explicit DailyRollup(FetchedRow row) : Model(row) {}
};

} // namespace quillotte
