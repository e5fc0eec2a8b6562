#pragma once

#include "DictationData/Model/EntitySchema.h"
#include "DictationData/Model/Field.h"
#include "DictationData/Model/PersistentModel.h"
#include "DictationData/Models/LearnedRuleExample.h"
#include "DictationCore/Personalization/CorrectionKind.h"
#include "DictationCore/Personalization/LearnedRuleState.h"
#include "DictationCore/Personalization/RuleEvidence.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillotte {

// A correction learned from the user: the text dictation produced, the text
// wanted instead, the evidence for it and its state, with up to two examples
// (the store keeps the bound). In the synced configuration. Deleting a rule
// deletes its examples.
class LearnedRule final : public Model<LearnedRule> {
public:
    static constexpr Field<LearnedRule, Uuid> identifier{0};
    static constexpr Field<LearnedRule, std::string> beforeText{1};
    static constexpr Field<LearnedRule, std::string> afterText{2};
    static constexpr Field<LearnedRule, std::string> kindRawValue{3};
    static constexpr Field<LearnedRule, std::string> stateRawValue{4};
    static constexpr Field<LearnedRule, std::int64_t> occurrences{5};
    static constexpr Field<LearnedRule, std::int64_t> distinctSessions{6};
    static constexpr Field<LearnedRule, std::int64_t> reversals{7};
    static constexpr Field<LearnedRule, std::optional<Uuid>> lastSessionIdentifier{8};
    static constexpr Field<LearnedRule, std::string> sourceDeviceName{9};
    static constexpr Field<LearnedRule, bool> isUserAdded{10};
    static constexpr Field<LearnedRule, bool> isMinedFromHistory{11};
    static constexpr Field<LearnedRule, Date> createdAt{12};
    static constexpr Field<LearnedRule, Date> modifiedAt{13};
    static constexpr Field<LearnedRule, std::int64_t> schemaVersion{14};
    static constexpr ToMany<LearnedRule, LearnedRuleExample> examples{15};

    static const EntitySchema& entity();
    static const SchemaMetadata& schemaMetadata() { return entity().metadata; }

    // createdAt and modifiedAt both take `createdAtValue`.
    LearnedRule(Uuid identifierValue, std::string beforeTextValue, std::string afterTextValue, Date createdAtValue);
    explicit LearnedRule(FetchedRow row) : Model(row) {}

    // The case whose raw value is kindRawValue exactly; recognitionFix for any other text.
    CorrectionKind kind() const;
    void setKind(CorrectionKind value);
    template <class F>
    void modifyKind(F&& fn) {
        CorrectionKind value = kind();
        std::forward<F>(fn)(value);
        setKind(value);
    }
    // The case whose raw value is stateRawValue exactly; none for any other text.
    std::optional<LearnedRuleState> state() const;
    void setState(std::optional<LearnedRuleState> value);
    template <class F>
    void modifyState(F&& fn) {
        std::optional<LearnedRuleState> value = state();
        std::forward<F>(fn)(value);
        setState(value);
    }
    RuleEvidence evidence() const;
    // Writes all three counters, changed or not.
    void setEvidence(const RuleEvidence& value);
    template <class F>
    void modifyEvidence(F&& fn) {
        RuleEvidence value = evidence();
        std::forward<F>(fn)(value);
        setEvidence(value);
    }
};

} // namespace quillotte
