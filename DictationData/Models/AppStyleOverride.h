#pragma once

#include "DictationData/Model/EntitySchema.h"
#include "DictationData/Model/Field.h"
#include "DictationData/Model/PersistentModel.h"

#include <cstdint>
#include <string>

namespace quillotte {

// The user's choices for one application, by its identifier: the writing
// kind clean-up uses there, and whether text is never typed into it. In the
// synced configuration.
//
// isEnabled puts the whole row in force: while it is false the row neither
// sets the writing kind nor keeps the application on the never-type-into
// list.
class AppStyleOverride final : public Model<AppStyleOverride> {
public:
    static constexpr Field<AppStyleOverride, Uuid> identifier{0};
    static constexpr Field<AppStyleOverride, std::string> bundleIdentifier{1};
    static constexpr Field<AppStyleOverride, std::string> toneProfileRawValue{2};
    static constexpr Field<AppStyleOverride, bool> isEnabled{3};
    static constexpr Field<AppStyleOverride, bool> blocksInsertion{4};
    static constexpr Field<AppStyleOverride, Date> createdAt{5};
    static constexpr Field<AppStyleOverride, Date> modifiedAt{6};
    static constexpr Field<AppStyleOverride, std::int64_t> schemaVersion{7};

    static const EntitySchema& entity();
    static const SchemaMetadata& schemaMetadata() { return entity().metadata; }

    // createdAt and modifiedAt both take `createdAtValue`.
    AppStyleOverride(Uuid identifierValue, std::string bundleIdentifierValue, Date createdAtValue);
    explicit AppStyleOverride(FetchedRow row) : Model(row) {}
};

} // namespace quillotte
