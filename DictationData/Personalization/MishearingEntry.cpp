/*
 * Checks a misheard pair and stores it as a suggested learned rule. The check and the storing are
 * separate calls: refusal() looks only at the two texts, and add() does not repeat its tests, so
 * callers run refusal() first. add() looks for a rule with the same folded words and either reuses
 * it or inserts a new one, which keeps one pair from gaining a second row.
 */
#include "DictationData/Personalization/MishearingEntry.h"

#include "DictationData/Model/ModelContext.h"
#include "DictationData/Models/LearnedRule.h"
#include "DictationData/Personalization/LearnedRuleRows.h"
#include "DictationData/Personalization/PersonalRecordMapping.h"
#include "DictationData/Records/StoreError.h"
#include "DictationData/Store/SchemaLimits.h"

#include "DictationCore/Personalization/RulePromotion.h"
#include "DictationCore/Text/Folding.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Trimming.h"
#include "DictationCore/Text/Words/WordTokenizer.h"

#include "Platform/Log/Logger.h"

namespace quillotte {

namespace {

AnyError refused(std::string message) { return AnyError(StoreError::refused(std::move(message))); }

} // namespace

std::optional<AnyError> MishearingEntry::refusal(const std::string& heard, const std::string& meant) {
    const std::string heardWord = trimmingWhiteSpaceAndNewlines(heard);
    const std::string meantWord = trimmingWhiteSpaceAndNewlines(meant);
    // The emptiness test comes after trimming, so a word of nothing but spaces or line breaks
    // counts as missing.
    if (heardWord.empty() || meantWord.empty()) return refused("Fill in both words.");
    // Length is counted in characters, not bytes, so accented letters do not use up the limit
    // faster.
    if (static_cast<std::int64_t>(characterCount(heardWord)) > SchemaLimits::maxTermLength)
        return AnyError(StoreError::tooLong("misheard word", SchemaLimits::maxTermLength));
    if (static_cast<std::int64_t>(characterCount(meantWord)) > SchemaLimits::maxTermLength)
        return AnyError(StoreError::tooLong("word you mean", SchemaLimits::maxTermLength));
    // Words are compared folded, as matchingLearnedRule() does, so a pair that differs only in
    // what folding removes is refused.
    if (WordTokenizer::foldedWords(heardWord) == WordTokenizer::foldedWords(meantWord))
        return refused("Those are the same word.");
    if (!RulePromotion::isWorthLearning(heardWord, meantWord)) {
        // isWorthLearning() gives only yes or no, so this second question picks the message; a
        // failure that is not about endings gets the one about length.
        if (RulePromotion::isInflectionVariant(heardWord, meantWord))
            return refused("Those two differ only by an ending, which is grammar rather than hearing.");
        return refused("Both words need at least 2 letters.");
    }
    return std::nullopt;
}

tl::expected<LearnedRuleRecord, AnyError> MishearingEntry::add(ModelContext& context, const std::string& heard,
                                                               const std::string& meant, MishearingOrigin origin,
                                                               const std::string& deviceName, Date date) {
    // Trimmed again because add() receives the raw texts, and refusal() hands back no cleaned
    // copy.
    const std::string heardWord = trimmingWhiteSpaceAndNewlines(heard);
    const std::string meantWord = trimmingWhiteSpaceAndNewlines(meant);
    auto found = LearnedRuleRows::matchingLearnedRule(context, heardWord, meantWord);
    if (!found) return tl::unexpected(found.error());
    if (const auto& rule = *found) {
        // Returns before any field is touched, so an active rule is not demoted to a suggestion
        // and nothing is saved.
        if (rule->state() == LearnedRuleState::active) return PersonalRecordMapping::record(*rule);
        // An ignored rule also passes through here and becomes a suggestion again. Its texts,
        // origin flag and device name stay as they were.
        rule->set(LearnedRule::isUserAdded, true);
        rule->setState(LearnedRuleState::suggested);
        rule->set(LearnedRule::modifiedAt, date);
        if (auto saved = context.save(); !saved) return tl::unexpected(AnyError(saved.error()));
        return PersonalRecordMapping::record(*rule);
    }

    // Only the heard side is lowercased: "Sea Side" meant as "Seaside" is stored as "sea side" and
    // "Seaside", so the capitals of the meant word survive.
    auto rule = std::make_shared<LearnedRule>(Uuid::random(), lowercased(heardWord), meantWord, date);
    rule->setKind(CorrectionKind::recognitionFix);
    rule->set(LearnedRule::isUserAdded, true);
    rule->set(LearnedRule::isMinedFromHistory, origin == MishearingOrigin::minedFromHistory);
    rule->setState(LearnedRuleState::suggested);
    rule->set(LearnedRule::sourceDeviceName, deviceName);
    rule->set(LearnedRule::modifiedAt, date);
    context.insert(rule);
    if (auto saved = context.save(); !saved) return tl::unexpected(AnyError(saved.error()));
    // A count that fails is answered although the rule is stored.
    auto count = context.fetchCount<LearnedRule>();
    if (!count) return tl::unexpected(AnyError(count.error()));
    platform::Logger("Personalization")
        .info("mishearing added origin=%{public}s rules=%{public}ld", rawValue(origin), *count);
    return PersonalRecordMapping::record(*rule);
}

} // namespace quillotte
