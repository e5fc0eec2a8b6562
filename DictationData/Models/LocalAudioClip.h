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

// The measurements of one stretch of recorded dictation audio kept on this
// computer (the local configuration): no samples and no file. Nothing makes
// clips yet; the history removes them with their dictations.
class LocalAudioClip final : public Model<LocalAudioClip> {
public:
    static constexpr Field<LocalAudioClip, Uuid> identifier{0};
    static constexpr Field<LocalAudioClip, Date> recordedAt{1};
    static constexpr Field<LocalAudioClip, std::int64_t> durationMilliseconds{2};
    static constexpr Field<LocalAudioClip, std::int64_t> byteCount{3};
    static constexpr Field<LocalAudioClip, double> sampleRate{4};
    static constexpr Field<LocalAudioClip, std::optional<Uuid>> dictationIdentifier{5};
    static constexpr Field<LocalAudioClip, bool> wasCorrected{6};
    static constexpr Field<LocalAudioClip, std::int64_t> schemaVersion{7};

    static const EntitySchema& entity();
    static const SchemaMetadata& schemaMetadata() { return entity().metadata; }

    LocalAudioClip(Uuid identifierValue, Date recordedAtValue);
    explicit LocalAudioClip(FetchedRow row) : Model(row) {}
};

} // namespace quillotte
