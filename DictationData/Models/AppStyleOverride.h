#pragma once

#include "DictationData/Model/EntitySchema.h"
#include "DictationData/Model/Field.h"
#include "DictationData/Model/PersistentModel.h"

#include "DictationCore/Cleanup/AppCategory.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillotte {

// The user's choices for one application, by its identifier: the writing
// kind clean-up uses there, and whether text is never typed into it. In the
// synced configuration.
//
// isEnabled puts the row's writing kind in force. The never-type-into switch
// has its own state in blocksInsertion and must leave isEnabled alone, so
// that putting an application on the list or taking it off never brings a
// kind the user had switched off back into force.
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

    // The kind clean-up uses for the application: the stored kind while the
    // row is enabled; none (the application catalogue decides) otherwise, and
    // for a stored text that names no built-in kind.
    std::optional<AppCategory> writingKind() const;
    // Dictated text is never typed into the application.
    bool isNeverTypeInto() const { return get(blocksInsertion); }
    // The never-type-into switch: blocksInsertion and modifiedAt change; the
    // writing kind and whether it is in force stay as they were.
    void setNeverTypeInto(bool on, Date now);
};

} // namespace quillotte
