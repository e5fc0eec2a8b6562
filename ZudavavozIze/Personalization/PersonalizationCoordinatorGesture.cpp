/*
 * Learns a pair of heard and meant text from a correction made by voice, and forgets it when the
 * replacement is undone. The two methods meet in lastVoiceCorrection, which holds the folded keys,
 * the identifier and the time of the last pair learned here. Learning sets it, while replacing or
 * taking back clears it, so at most one pair can be undone.
 */
#include "ZudavavozIze/Personalization/PersonalizationCoordinator.h"

#include "DictationCore/Settings/SettingKeys.h"
#include "DictationCore/Text/Folding.h"
#include "DictationCore/Text/Trimming.h"
#include "DictationData/History/HistoryStore.h"

#include <unordered_set>

namespace quillotte {

namespace {

// Trimmed and lowercased, so " Foo" and "foo" count as the same text wherever pairs are compared
// here.
std::string keyOf(std::string_view text) { return lowercased(trimmingWhiteSpaceAndNewlines(text)); }

} // namespace

Task<void> PersonalizationCoordinator::learnVoiceCorrection(std::string heard, std::string meant, Date at,
                                                            std::optional<Uuid> selectedIn) {
    auto self = shared_from_this();
    if (!learnsFromEdits()) co_return;
    auto storing = s_.voiceCorrections;
    if (!storing) co_return;
    const std::string key = keyOf(heard);
    if (key.empty()) co_return;

    // A second gesture on the same heard text within the window replaces the first. The old pair
    // has to be forgotten before learnedPairs() is read, or its heard key would still take part in
    // the check below.
    if (const auto last = lastVoiceCorrection.get();
        last && last->key == key && at.secondsSinceReferenceDate - last->recordedAt.secondsSinceReferenceDate <=
                                        toSeconds(voiceCorrectionReplaceWindow)) {
        auto forgotten = co_await storing->forgetPair(last->identifier);
        (void)forgotten;
        lastVoiceCorrection.set(std::nullopt);
        log_.info("correction gesture replaced the pair it had just recorded");
    }

    std::vector<VoiceCorrectionPair> pairs = co_await storing->learnedPairs();
    std::unordered_set<std::string> heardKeys;
    for (const auto& pair : pairs) heardKeys.insert(keyOf(pair.heard));
    const std::string meantKey = keyOf(meant);
    // With "foo" to "bar" learned, "bar" to "foo" is refused, since the second pair would undo the
    // first.
    if (heardKeys.contains(meantKey)) {
        log_.info("correction gesture pair refused: it points back at one already learned");
        co_return;
    }
    auto learned = co_await storing->learnPair(heard, meant, s_.deviceName, now());
    if (!learned) {
        log_.info("correction gesture pair not learned");
        co_return;
    }
    lastVoiceCorrection.set(RecordedVoiceCorrection{key, meantKey, *learned, at});
    // The history is changed only where the selection is known to have lain:
    // edit by voice works on any selected text, which need not be dictated.
    if (auto history = s_.historyStore; history && selectedIn) {
        auto written = co_await history->recordCorrection(*selectedIn, heard, meant);
        (void)written;
    }
    log_.info("correction gesture learned one pair");
    co_await applyEngineConfiguration();
}

Task<void> PersonalizationCoordinator::takeBackVoiceCorrection(std::string heard, std::string meant) {
    auto self = shared_from_this();
    auto storing = s_.voiceCorrections;
    const auto last = lastVoiceCorrection.get();
    if (!storing || !last) co_return;
    // Both keys must match the remembered pair, so undoing some other replacement leaves the store
    // alone.
    if (keyOf(heard) != last->key || keyOf(meant) != last->meantKey) co_return;
    auto forgotten = co_await storing->forgetPair(last->identifier);
    (void)forgotten;
    lastVoiceCorrection.set(std::nullopt);
    log_.info("correction gesture pair taken back: the replacement was undone");
    co_await applyEngineConfiguration();
}

} // namespace quillotte
