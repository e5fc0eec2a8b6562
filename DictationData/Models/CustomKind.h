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

// A writing kind of the user's own: a name, a mark (a built-in kind's, or a
// letter), its rules one to a line, a switch and a place in the list. In the
// synced configuration.
class CustomKind final : public Model<CustomKind> {
public:
    static constexpr Field<CustomKind, Uuid> identifier{0};
    static constexpr Field<CustomKind, std::string> name{1};
    static constexpr Field<CustomKind, std::string> markCategoryRawValue{2};
    static constexpr Field<CustomKind, std::string> initialLetter{3};
    static constexpr Field<CustomKind, std::string> ruleLines{4};
    static constexpr Field<CustomKind, std::int64_t> sortOrder{5};
    static constexpr Field<CustomKind, bool> isEnabled{6};
    static constexpr Field<CustomKind, Date> createdAt{7};
    static constexpr Field<CustomKind, Date> modifiedAt{8};
    static constexpr Field<CustomKind, std::int64_t> schemaVersion{9};

    static const EntitySchema& entity();
    static const SchemaMetadata& schemaMetadata() { return entity().metadata; }

    // createdAt and modifiedAt both take `createdAtValue`.
    CustomKind(Uuid identifierValue, std::string nameValue, std::string markCategoryRawValueValue,
               std::string initialLetterValue, std::int64_t sortOrderValue, Date createdAtValue);
    explicit CustomKind(FetchedRow row) : Model(row) {}

    // The built-in kind whose mark it borrows; none for any other text.
    std::optional<AppCategory> markCategory() const;
    void setMarkCategory(std::optional<AppCategory> value);
    // ruleLines split at line feeds, each piece trimmed of spaces and tabs,
    // empty pieces dropped. A carriage return before a line feed is part of
    // the character and does not split.
    std::vector<std::string> rules() const;
    // Each rule trimmed of white space and line breaks, empty ones dropped,
    // the first twelve joined by line feeds.
    void setRules(const std::vector<std::string>& value);
    std::string normalizedInitialLetter() const;
    std::string markKey() const;
};

} // namespace quillotte
