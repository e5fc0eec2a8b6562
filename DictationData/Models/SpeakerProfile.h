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

// The short description of how the user speaks that the language-model
// clean-up is given, with the numbers it was built from. In the synced
// configuration; the store keeps one, the newest.
class SpeakerProfile final : public Model<SpeakerProfile> {
public:
    static constexpr Field<SpeakerProfile, Uuid> identifier{0};
    static constexpr Field<SpeakerProfile, std::string> text{1};
    static constexpr Field<SpeakerProfile, Date> generatedAt{2};
    static constexpr Field<SpeakerProfile, std::int64_t> sourceSessionCount{3};
    static constexpr Field<SpeakerProfile, std::int64_t> sourceCorrectionCount{4};
    static constexpr Field<SpeakerProfile, std::int64_t> estimatedTokens{5};
    static constexpr Field<SpeakerProfile, std::string> sourceDeviceName{6};
    static constexpr Field<SpeakerProfile, std::int64_t> schemaVersion{7};

    static const EntitySchema& entity();
    static const SchemaMetadata& schemaMetadata() { return entity().metadata; }

    SpeakerProfile(Uuid identifierValue, Date generatedAtValue);
    explicit SpeakerProfile(FetchedRow row) : Model(row) {}
};

} // namespace quillotte
