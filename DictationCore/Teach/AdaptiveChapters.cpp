/*
 * Turns the results of earlier takes into new practice sentences. For the chapters, one word list
 * is drawn up first and three helpers then append to a shared output in chapter order, each adding
 * either nothing or a full 25 sentences by cycling through its templates or carriers. The final
 * level works apart from them: it reduces the takes to one scored row per sentence, ranks the rows
 * and looks the sentences up again. No state is kept between calls, so equal input gives equal
 * output.
 */
#include "DictationCore/Teach/AdaptiveChapters.h"

#include "DictationCore/Teach/TemplateText.h"
#include "DictationCore/Text/Folding.h"
#include "DictationCore/Text/Normalization.h"
#include "DictationCore/Text/Words/WordDiff.h"

#include <algorithm>
#include <map>
#include <set>

namespace quillotte {
namespace {

constexpr std::size_t perChapter = AdaptiveChapters::sentencesPerChapter;

VoiceSentence written(std::string id, std::string text, std::vector<std::string> sounds = {}) {
    return VoiceSentence{std::move(id), std::move(text), std::move(sounds), std::nullopt, std::nullopt, false};
}

// Further words come before the missed words, so they get the first sentences. The fallback "the"
// keeps the list from being empty, which appendChapterNine relies on when it takes a remainder by
// words.size().
std::vector<std::string> chapterNineWords(const SoundMap& map, const std::vector<std::string>& furtherWords) {
    std::vector<std::string> words = furtherWords;
    for (const MissedWord& missed : map.missedWords) words.push_back(missed.word);
    if (words.empty()) words.push_back("the");
    return words;
}

void appendChapterNine(std::vector<VoiceSentence>& out, const std::vector<std::string>& words,
                       const std::vector<std::string>& templates) {
    if (templates.empty()) return;
    std::set<std::string, CanonicalLess> distinct;
    for (const std::string& word : words) distinct.insert(lowercased(word));
    // Entries equal after lower-casing share one count, so the limit is set
    // by the distinct words; then every word gets its two turns and the
    // limit lifts. The attempts are bounded all the same.
    const std::size_t limitLifts = 2 * distinct.size();
    // Some word still has a turn left while made is below limitLifts, so one pass over the list
    // yields at least one sentence and the 25 are reached well before this bound.
    const std::size_t maxAttempts = (perChapter + limitLifts) * words.size() + perChapter;
    std::map<std::string, std::int64_t, CanonicalLess> uses;
    std::size_t made = 0;
    for (std::size_t attempt = 0; made < perChapter && attempt < maxAttempts; ++attempt) {
        const std::string& word = words[attempt % words.size()];
        std::int64_t& count = uses[lowercased(word)];
        // With "Ship", "ship" and "cat" there are two distinct words, so the limit lifts at 4
        // sentences: Ship, ship and cat are taken, Ship and ship are skipped, cat is taken again,
        // and from then on every entry passes. With 13 or more distinct words the chapter is full
        // before the limit lifts.
        if (count >= 2 && made < limitLifts) continue;
        count += 1;
        // Id and template follow the sentences made, not the attempts, so a skipped word leaves no
        // gap in the numbering and uses up no template.
        out.push_back(written("c09-s" + std::to_string(made + 1), fillTemplate(templates[made % templates.size()], word)));
        made += 1;
    }
}

void appendChapterTen(std::vector<VoiceSentence>& out, const SoundMap& map,
                      const std::vector<VoiceCarriers::SoundCarrier>& carriers) {
    std::vector<std::string> targets;
    // The map lists its strongest sounds first, so these are the leading ones; a map with fewer
    // than three gives fewer targets.
    for (std::size_t i = 0; i < map.sounds.size() && i < 3; ++i) targets.push_back(map.sounds[i].sound);
    // The chosen carriers stay in the order of the carrier list, not in the order of the sounds'
    // ranking. The pointers refer into the caller's vector, which outlives this call.
    std::vector<const VoiceCarriers::SoundCarrier*> chosen;
    for (const auto& carrier : carriers)
        if (std::any_of(targets.begin(), targets.end(), [&](const std::string& t) { return canonicallyEqual(t, carrier.sound); }))
            chosen.push_back(&carrier);
    if (chosen.empty())
        for (const auto& carrier : carriers) chosen.push_back(&carrier);
    // Without any carrier the remainder below would divide by zero.
    if (chosen.empty()) return;
    for (std::size_t k = 0; k < perChapter; ++k) {
        const auto* carrier = chosen[k % chosen.size()];
        out.push_back(written("c10-s" + std::to_string(k + 1), carrier->text, {carrier->sound}));
    }
}

void appendChapterEleven(std::vector<VoiceSentence>& out, const SoundMap& map, const std::vector<std::string>& ninthWords,
                         const std::vector<std::string>& wordTemplates, const std::vector<std::string>& pairTemplates) {
    std::vector<std::string> words;
    // Templates and words are switched together, because a pair template is meant for a pair's
    // word. When there are pairs but no pair templates, the chapter stays empty and does not fall
    // back to the word templates.
    const std::vector<std::string>* templates = &wordTemplates;
    if (!map.pairs.empty()) {
        for (const MishearingPair& pair : map.pairs) words.push_back(pair.meant);
        templates = &pairTemplates;
    } else {
        words = ninthWords;
    }
    if (templates->empty() || words.empty()) return;
    // Both indexes advance together, so two words and five templates give ten different sentences
    // before the first one returns.
    for (std::size_t k = 0; k < perChapter; ++k)
        out.push_back(written("c11-s" + std::to_string(k + 1),
                              fillTemplate((*templates)[k % templates->size()], words[k % words.size()])));
}

// One row per sentence for the final level: misses and recorded rank the sentences that went
// wrong, peak ranks the clean ones.
struct Score {
    std::string id;
    std::int64_t misses = 0;
    Date recorded;
    double peak = 0;
};

} // namespace

std::vector<VoiceSentence> AdaptiveChapters::sentences(const SoundMap& map, const std::vector<std::string>& wordTemplates,
                                                       const std::vector<VoiceCarriers::SoundCarrier>& soundCarriers,
                                                       const std::vector<std::string>& pairTemplates,
                                                       const std::vector<std::string>& furtherWords) {
    std::vector<VoiceSentence> out;
    const std::vector<std::string> words = chapterNineWords(map, furtherWords);
    appendChapterNine(out, words, wordTemplates);
    appendChapterTen(out, map, soundCarriers);
    appendChapterEleven(out, map, words, wordTemplates, pairTemplates);
    return out;
}

std::vector<VoiceSentence> AdaptiveChapters::finalLevel(const std::vector<TeachTake>& takes,
                                                        const SentencesByID& sentences) {
    // Maps a sentence id to its row in table. A newer take overwrites the row in place, so rows
    // keep the order in which their sentences first appeared, and the stable sorts below fall back
    // on that order.
    std::map<std::string, std::size_t, CanonicalLess> slot;
    std::vector<Score> table;
    for (const TeachTake& take : takes) {
        // Unwanted takes are dropped before the latest one is picked, so a skipped retake does not
        // displace an earlier kept take of the same sentence.
        if (take.outcome != TeachOutcome::kept) continue;
        const auto sentence = sentences.find(take.sentenceID);
        if (sentence == sentences.end() || sentence->second.isPrompt) continue;
        if (take.level > 55 || (take.level >= 36 && take.level <= 40)) continue;
        // The transcript is passed as the old text, so the added pieces are the reference words
        // missing from it.
        Score score{take.sentenceID, static_cast<std::int64_t>(WordDiff::diff(take.hypothesis, take.reference).addedCount),
                    take.recordedAt, take.peakLevel};
        const auto found = slot.find(take.sentenceID);
        if (found == slot.end()) {
            slot.emplace(take.sentenceID, table.size());
            // Written as "not newer" so that of two takes with the same time the later-listed one
            // wins.
            table.push_back(std::move(score));
        } else if (!(table[found->second].recorded > take.recordedAt)) {
            table[found->second] = std::move(score);
        }
    }
    std::vector<Score> chosen;
    for (const Score& s : table)
        if (s.misses >= 1) chosen.push_back(s);
    std::stable_sort(chosen.begin(), chosen.end(), [](const Score& a, const Score& b) {
        if (a.misses != b.misses) return a.misses > b.misses;
        return a.recorded > b.recorded;
    });
    // Clean sentences only fill the places left: with two missed and six clean ones, the result is
    // the two missed followed by the three quietest clean ones. All clean rows are appended here,
    // and the loop below cuts the list at five.
    if (chosen.size() < 5) {
        std::vector<Score> clean;
        for (const Score& s : table)
            if (s.misses == 0) clean.push_back(s);
        std::stable_sort(clean.begin(), clean.end(), [](const Score& a, const Score& b) { return a.peak < b.peak; });
        chosen.insert(chosen.end(), clean.begin(), clean.end());
    }
    std::vector<VoiceSentence> out;
    for (const Score& s : chosen) {
        if (out.size() == 5) break;
        const auto sentence = sentences.find(s.id);
        if (sentence != sentences.end()) out.push_back(sentence->second);
    }
    return out;
}

} // namespace quillotte
