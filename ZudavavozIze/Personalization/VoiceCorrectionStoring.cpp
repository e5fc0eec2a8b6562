/*
 * Adapts the correction gesture's storage calls to the personalization store: each one awaits a
 * single store call and reshapes its result for the gesture.
 */
#include "ZudavavozIze/Personalization/VoiceCorrectionStoring.h"

#include "DictationData/Personalization/PersonalizationStore.h"

namespace quillotte {

Task<std::vector<VoiceCorrectionPair>> StoreVoiceCorrections::learnedPairs() {
    auto rules = co_await store_->learnedRules(std::nullopt);
    std::vector<VoiceCorrectionPair> pairs;
    // The error is dropped here, so a caller cannot tell a failed read from a store without rules.
    if (!rules) co_return pairs;
    for (const auto& rule : *rules) pairs.push_back({rule.before, rule.after});
    co_return pairs;
}

Task<tl::expected<Uuid, AnyError>> StoreVoiceCorrections::learnPair(std::string heard, std::string meant,
                                                                    std::string deviceName, Date date) {
    auto rule = co_await store_->addMishearing(std::move(heard), std::move(meant), MishearingOrigin::typedByHand,
                                               std::move(deviceName), date);
    if (!rule) co_return tl::unexpected(rule.error());
    // Callers get just the identifier, which is what forgetPair takes to delete this rule later.
    co_return rule->identifier;
}

Task<tl::expected<void, AnyError>> StoreVoiceCorrections::forgetPair(Uuid identifier) {
    auto deleted = co_await store_->deleteLearnedRule(identifier);
    co_return deleted;
}

} // namespace quillotte
