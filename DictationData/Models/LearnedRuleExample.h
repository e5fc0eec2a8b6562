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

class LearnedRule;

// One occurrence of a learned rule's correction, with a few words of context
// on each side. Belongs to at most one rule; deleting it takes it off the
// rule's list and leaves the rule.
class LearnedRuleExample final : public Model<LearnedRuleExample> {
public:
    static constexpr Field<LearnedRuleExample, Uuid> identifier{0};
    static constexpr Field<LearnedRuleExample, std::string> beforeSpan{1};
    static constexpr Field<LearnedRuleExample, std::string> afterSpan{2};
    static constexpr Field<LearnedRuleExample, std::string> leadingContext{3};
    static constexpr Field<LearnedRuleExample, std::string> trailingContext{4};
    static constexpr Field<LearnedRuleExample, Date> capturedAt{5};
    static constexpr Field<LearnedRuleExample, std::int64_t> schemaVersion{6};
    static constexpr ToOne<LearnedRuleExample, LearnedRule> rule{7};

    static const EntitySchema& entity();
    static const SchemaMetadata& schemaMetadata() { return entity().metadata; }

    LearnedRuleExample(Uuid identifierValue, Date capturedAtValue);
    explicit LearnedRuleExample(FetchedRow row) : Model(row) {}
};

} // namespace quillotte

// Both sides of the relationship are complete wherever either is included.
#include "DictationData/Models/LearnedRule.h"
