/*
 * Turns two kinds of user correction into stored knowledge: an edit event becomes reversals of and
 * evidence for learned rules, and a voice correction becomes a pair of heard and meant text. Both
 * paths check the setting and the store they need, then await the store calls one after another.
 * The voice path keeps its latest pair in lastVoiceCorrection: learning sets it, and a quick
 * second attempt or an undo reads it to find the pair to forget.
 */
#include "ZudavavozIze/Personalization/CorrectionLearner.h"

#include "DictationCore/Personalization/CorrectionLearning.h"
#include "DictationCore/Settings/SettingKeys.h"
#include "DictationCore/Text/Folding.h"
#include "DictationCore/Text/Trimming.h"
#include "DictationCore/Text/Words/WordTokenizer.h"
#include "DictationData/History/HistoryStore.h"
#include "DictationData/Personalization/PersonalizationStore.h"
#include "ZudavavozIze/Settings/AppSettings.h"

#include <unordered_set>

namespace quillotte {

namespace {

// Key for comparing phrases: case and outer white space are dropped, so " Paris " and "paris"
// match. The stores are given the phrase unchanged.
std::string keyOf(std::string_view text) { return lowercased(trimmingWhiteSpaceAndNewlines(text)); }

} // namespace

CorrectionLearner::CorrectionLearner(Services services) : s_(std::move(services)) {}

Date CorrectionLearner::now() const {
    return Date::fromUnixSeconds(std::chrono::duration<double>(s_.wallClock.now().time_since_epoch()).count());
}

bool CorrectionLearner::learnsFromEdits() const { return s_.settings.store().value(SettingKeys::learnFromMyEdits); }

Task<std::string> CorrectionLearner::rawTranscript(Uuid dictationIdentifier) {
    auto history = s_.historyStore;
    if (!history) co_return std::string();
    auto record = co_await history->dictationRecord(dictationIdentifier);
    // The outer test catches a failed read, the inner one a dictation with no record; both give an
    // empty transcript.
    if (!record || !*record) co_return std::string();
    co_return (*record)->rawTranscript;
}

Task<bool> CorrectionLearner::learnCorrections(CorrectionEvent event) {
    if (!learnsFromEdits()) co_return false;
    auto store = s_.personalizationStore;
    if (!store) co_return false;
    std::string raw = co_await rawTranscript(event.dictationIdentifier);
    std::vector<CorrectionLearning::RuleCandidateMark> marks;
    auto active = co_await store->learnedRules(LearnedRuleState::active);
    // A failed read leaves the marks empty and learning goes on, with no applied rule to match.
    if (active)
        for (const auto& rule : *active) marks.push_back({rule.identifier, rule.before, rule.after});
    CorrectionLearningInput input{event.insertedText, event.finalText, event.dictationIdentifier,
                                  CorrectionLearning::matchAppliedRules(marks, raw, event.insertedText)};
    const CorrectionLearningOutcome outcome = CorrectionLearning::learn(input);
    if (outcome.isEmpty()) co_return false;

    bool refreshes = false;
    for (const Uuid& identifier : outcome.reversedRuleIdentifiers) {
        auto record = co_await store->reverseLearnedRule(identifier, now());
        // A reversal counts as a change only if the rule is no longer active afterwards; a failed
        // store call changes nothing here.
        if (record && record->state != LearnedRuleState::active) refreshes = true;
    }
    for (const LearnedRuleCandidate& candidate : outcome.candidates) {
        // A fix that would replace correctly spelled English words waits for the user.
        bool awaitingReview = false;
        const auto words = WordTokenizer::tokenize(candidate.before).words;
        if (!words.empty()) {
            // Assume review, then let one unknown word lift it: "form" waits, while "teh form"
            // does not if "teh" is unknown. Text without words, such as lone punctuation, skips
            // this and does not wait.
            awaitingReview = true;
            for (const std::string& word : words)
                if (!s_.isKnownWord(word)) {
                    awaitingReview = false;
                    break;
                }
        }
        auto record = co_await store->recordRuleEvidence(candidate, event.dictationIdentifier, awaitingReview,
                                                         s_.deviceName, now());
        // Evidence for a rule that is not yet active is stored but does not ask for a refresh.
        if (record && record->state == LearnedRuleState::active) refreshes = true;
    }
    log_.info("corrections learned candidates=%{public}ld reversals=%{public}ld",
              static_cast<long>(outcome.candidates.size()), static_cast<long>(outcome.reversedRuleIdentifiers.size()));
    co_return refreshes;
}

Task<bool> CorrectionLearner::learnVoiceCorrection(std::string heard, std::string meant, Date at,
                                                   std::optional<Uuid> selectedIn) {
    if (!learnsFromEdits()) co_return false;
    auto storing = s_.voiceCorrections;
    if (!storing) co_return false;
    const std::string key = keyOf(heard);
    if (key.empty()) co_return false;

    // The same heard phrase corrected again within 60 s, the limit included, replaces the earlier
    // pair. This must come before the pairs are read: after "paris" to "Pariss", a retry to
    // "Paris" has the meant key "paris", which the old pair's heard key would otherwise refuse.
    if (const auto last = s_.lastVoiceCorrection.get();
        last && last->key == key &&
        at.secondsSinceReferenceDate - last->recordedAt.secondsSinceReferenceDate <=
            toSeconds(voiceCorrectionReplaceWindow)) {
        auto forgotten = co_await storing->forgetPair(last->identifier);
        (void)forgotten;
        s_.lastVoiceCorrection.set(std::nullopt);
        log_.info("correction gesture replaced the pair it had just recorded");
    }

    std::vector<VoiceCorrectionPair> pairs = co_await storing->learnedPairs();
    std::unordered_set<std::string> heardKeys;
    for (const auto& pair : pairs) heardKeys.insert(keyOf(pair.heard));
    const std::string meantKey = keyOf(meant);
    // With "kat" to "cat" learned, "cat" to "kat" is refused, and so is any other pair whose meant
    // text is "kat".
    if (heardKeys.contains(meantKey)) {
        log_.info("correction gesture pair refused: it points back at one already learned");
        co_return false;
    }
    auto learned = co_await storing->learnPair(heard, meant, s_.deviceName, now());
    if (!learned) {
        log_.info("correction gesture pair not learned");
        co_return false;
    }
    // The identifier from the store lets a retry or an undo forget exactly this pair.
    s_.lastVoiceCorrection.set(RecordedVoiceCorrection{key, meantKey, *learned, at});
    // The history is changed only where the selection is known to have lain:
    // edit by voice works on any selected text, which need not be dictated,
    // and matching by text alone would rewrite a dictation it never came from.
    if (auto history = s_.historyStore; history && selectedIn) {
        // The result is ignored, so the pair stays learned even if the history cannot be changed.
        auto written = co_await history->recordCorrection(*selectedIn, heard, meant);
        (void)written;
    }
    log_.info("correction gesture learned one pair");
    co_return true;
}

Task<bool> CorrectionLearner::takeBackVoiceCorrection(std::string heard, std::string meant) {
    // The learning setting is not consulted, so a pair can be taken back after learning was
    // switched off.
    auto storing = s_.voiceCorrections;
    const auto last = s_.lastVoiceCorrection.get();
    if (!storing || !last) co_return false;
    // Both sides must match the last pair, so undoing some other replacement leaves it alone.
    if (keyOf(heard) != last->key || keyOf(meant) != last->meantKey) co_return false;
    auto forgotten = co_await storing->forgetPair(last->identifier);
    (void)forgotten;
    s_.lastVoiceCorrection.set(std::nullopt);
    log_.info("correction gesture pair taken back: the replacement was undone");
    co_return true;
}

} // namespace quillotte
