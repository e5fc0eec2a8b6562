#pragma once

#include "DictationData/Records/LearnedRuleRecord.h"

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Personalization/CorrectionKind.h"
#include "DictationCore/Personalization/LearnedRuleState.h"
#include "DictationCore/Personalization/ReplacementRule.h"
#include "DictationCore/Support/AnyError.h"
#include "DictationCore/Support/Uuid.h"

#include <tl/expected.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillotte {

class LearnedRule;
class ModelContext;

// The learned rules as the personalization store reads and changes them
// through its model context. Each change saves the context.
class LearnedRuleRows final {
public:
    LearnedRuleRows() = delete;

    // Errors: notFound when no rule has the identifier.
    // The row with this identifier; none when no row has it.
    static tl::expected<std::shared_ptr<LearnedRule>, AnyError> fetchLearnedRule(ModelContext& context,
                                                                                 const Uuid& identifier);
    static tl::expected<std::shared_ptr<LearnedRule>, AnyError> existing(ModelContext& context, const Uuid& identifier);
    // Errors: notFound.
    static tl::expected<LearnedRuleRecord, AnyError> record(ModelContext& context, const Uuid& identifier);
    // The rule for the same words (folded), none when there is no such rule.
    static tl::expected<std::shared_ptr<LearnedRule>, AnyError>
    matchingLearnedRule(ModelContext& context, std::string_view before, std::string_view after);
    // Active and ignored rules are settled: evidence no longer moves them.
    static bool isSettled(const LearnedRule& rule);

    // Newest change first; with a state, only rules in it.
    static tl::expected<std::vector<LearnedRuleRecord>, AnyError> inState(ModelContext& context,
                                                                          const std::optional<LearnedRuleState>& state);
    // Most occurrences first, then newest change first.
    static tl::expected<std::vector<LearnedRuleRecord>, AnyError> ofKind(ModelContext& context, CorrectionKind kind);
    // Recognition fixes worth learning that are neither active nor ignored,
    // most seen first: (before, after).
    static tl::expected<std::vector<std::pair<std::string, std::string>>, AnyError>
    pendingRecognitionFixes(ModelContext& context, std::int64_t limit);
    // The active rules, as the text pipeline applies them.
    static tl::expected<std::vector<ReplacementRule>, AnyError> activeReplacementRules(ModelContext& context);

    static tl::expected<LearnedRuleRecord, AnyError> reverse(ModelContext& context, const Uuid& identifier, Date date);
    static tl::expected<LearnedRuleRecord, AnyError> setState(ModelContext& context, LearnedRuleState state,
                                                              const Uuid& identifier, Date date);
    static tl::expected<void, AnyError> remove(ModelContext& context, const Uuid& identifier);
};

} // namespace quillotte
