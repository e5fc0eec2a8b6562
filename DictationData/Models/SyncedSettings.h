#pragma once

#include "DictationData/Model/EntitySchema.h"
#include "DictationData/Model/Field.h"
#include "DictationData/Model/PersistentModel.h"
#include "DictationCore/Cleanup/AppCategory.h"
#include "DictationCore/Settings/RetentionPreset.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillotte {

// The settings that follow the user to their other computers, in the synced
// configuration: one row, the newest.
class SyncedSettings final : public Model<SyncedSettings> {
public:
    static constexpr Field<SyncedSettings, Uuid> identifier{0};
    static constexpr Field<SyncedSettings, std::string> toneProfileRawValue{1};
    static constexpr Field<SyncedSettings, bool> appAwareTone{2};
    static constexpr Field<SyncedSettings, bool> addsPunctuation{3};
    static constexpr Field<SyncedSettings, std::string> retentionRawValue{4};
    static constexpr Field<SyncedSettings, bool> learnFromMyEdits{5};
    static constexpr Field<SyncedSettings, std::int64_t> typingBaselineWordsPerMinute{6};
    static constexpr Field<SyncedSettings, Date> updatedAt{7};
    static constexpr Field<SyncedSettings, std::string> sourceDeviceName{8};
    static constexpr Field<SyncedSettings, std::int64_t> schemaVersion{9};

    static const EntitySchema& entity();
    static const SchemaMetadata& schemaMetadata() { return entity().metadata; }

    SyncedSettings(Uuid identifierValue, Date updatedAtValue);
    explicit SyncedSettings(FetchedRow row) : Model(row) {}

    // The stored kind; prose when the text names none. Reading never rewrites it.
    AppCategory toneProfile() const;
    void setToneProfile(AppCategory value);
    template <class F>
    void modifyToneProfile(F&& fn) {
        AppCategory value = toneProfile();
        std::forward<F>(fn)(value);
        setToneProfile(value);
    }
    // The stored preset; thirtyDays when the text names none.
    RetentionPreset retention() const;
    void setRetention(RetentionPreset value);
    template <class F>
    void modifyRetention(F&& fn) {
        RetentionPreset value = retention();
        std::forward<F>(fn)(value);
        setRetention(value);
    }
};

} // namespace quillotte
