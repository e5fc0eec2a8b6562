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

// One of the user's changes to the clean-up rules of a subject: an own rule
// (builtInKey empty, the sentence in text) or the switching off of a
// built-in rule (builtInKey names it, isEnabled false). In the synced
// configuration.
class CleanupRule final : public Model<CleanupRule> {
public:
    static constexpr Field<CleanupRule, Uuid> identifier{0};
    static constexpr Field<CleanupRule, std::string> subjectKey{1};
    static constexpr Field<CleanupRule, std::string> builtInKey{2};
    static constexpr Field<CleanupRule, std::string> text{3};
    static constexpr Field<CleanupRule, bool> isEnabled{4};
    static constexpr Field<CleanupRule, std::int64_t> order{5};
    static constexpr Field<CleanupRule, Date> createdAt{6};
    static constexpr Field<CleanupRule, Date> modifiedAt{7};
    static constexpr Field<CleanupRule, std::int64_t> schemaVersion{8};

    static const EntitySchema& entity();
    static const SchemaMetadata& schemaMetadata() { return entity().metadata; }

    // modifiedAt takes `createdAtValue`.
    CleanupRule(Uuid identifierValue, std::string subjectKeyValue, std::string builtInKeyValue, std::string textValue,
                bool isEnabledValue, std::int64_t orderValue, Date createdAtValue);
    explicit CleanupRule(FetchedRow row) : Model(row) {}

    // builtInKey holds no character (no trimming).
    bool isOwnRule() const;
};

} // namespace quillotte
