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

// One entry of the personal dictionary: a word or phrase, the text written
// in its place and how it is pronounced. In the synced configuration.
class DictionaryTerm final : public Model<DictionaryTerm> {
public:
    static constexpr Field<DictionaryTerm, Uuid> identifier{0};
    static constexpr Field<DictionaryTerm, std::string> term{1};
    static constexpr Field<DictionaryTerm, std::string> replacement{2};
    static constexpr Field<DictionaryTerm, std::string> pronunciation{3};
    static constexpr Field<DictionaryTerm, bool> isStarred{4};
    static constexpr Field<DictionaryTerm, std::int64_t> usageCount{5};
    static constexpr Field<DictionaryTerm, bool> isLearned{6};
    static constexpr Field<DictionaryTerm, bool> isEnabled{7};
    static constexpr Field<DictionaryTerm, bool> allowsFuzzyMatch{8};
    static constexpr Field<DictionaryTerm, Date> createdAt{9};
    static constexpr Field<DictionaryTerm, Date> modifiedAt{10};
    static constexpr Field<DictionaryTerm, std::int64_t> schemaVersion{11};

    static const EntitySchema& entity();
    static const SchemaMetadata& schemaMetadata() { return entity().metadata; }

    // createdAt and modifiedAt both take `createdAtValue`.
    DictionaryTerm(Uuid identifierValue, std::string termValue, std::string replacementValue, Date createdAtValue);
    explicit DictionaryTerm(FetchedRow row) : Model(row) {}

    // replacement when it holds anything (white space counts), else term.
    std::string writtenForm() const;
};

} // namespace quillotte
