/*
 * Compares each transcript with its reference, tallies words said, landed and missed, and pairs a
 * missed word with what was heard in its place. The sound ranking runs last because it needs the
 * finished list of missed words; it goes through the takes a second time and uses the sentences'
 * texts and sounds instead of the diffs. Tallies are keyed by lower-cased words, while the results
 * show a spelling taken from a take.
 */
#include "DictationCore/Teach/SoundMap.h"

#include "DictationCore/Text/Folding.h"
#include "DictationCore/Text/Normalization.h"
#include "DictationCore/Text/Trimming.h"
#include "DictationCore/Text/Words/WordTokenizer.h"

#include <algorithm>
#include <map>
#include <set>

namespace quillotte {
namespace {

using Change = WordDiffPiece::Change;

// A table that remembers the order its keys came in.
template <class V>
struct OrderedTable {
    // Holds positions in values, which stay valid as the vector grows, as pointers would not.
    std::map<std::string, std::size_t, CanonicalLess> index;
    std::vector<V> values;

    V* find(const std::string& key) {
        const auto found = index.find(key);
        return found == index.end() ? nullptr : &values[found->second];
    }
    // Call only after find gave null: a repeated key would add a value that the index does not
    // reach. The returned reference, like a pointer from find, holds only until the next insert
    // into the same table.
    V& insert(const std::string& key, V value) {
        index.emplace(key, values.size());
        values.push_back(std::move(value));
        return values.back();
    }
};

// Null for an unknown sentence; otherwise it points into the caller's map.
const VoiceSentence* sentenceOf(const TeachTake& take, const SentencesByID& sentences) {
    const auto found = sentences.find(take.sentenceID);
    return found == sentences.end() ? nullptr : &found->second;
}

bool isBlank(const std::string& text) { return trimmingWhiteSpaceAndNewlines(text).empty(); }

} // namespace

std::string MissedWord::id() const { return lowercased(word); }

std::string MishearingPair::key() const { return lowercased(heard) + "\u2192" + lowercased(meant); }

// Only a lone removed piece counts, since in a longer run it is unclear which word stood for the
// missed one. Removed "sheep" then added "ship" gives "sheep"; removed "a", removed "sheep", added
// "ship" gives none unless a lone removed piece follows. The k >= 1 and k < 2 tests keep the
// unsigned subtraction from wrapping.
std::optional<std::string> SoundMap::heardWord(const std::vector<WordDiffPiece>& pieces, std::size_t k) {
    const auto removed = [&](std::size_t i) { return i < pieces.size() && pieces[i].change == Change::removed; };
    if (k >= 1 && removed(k - 1) && (k < 2 || !removed(k - 2))) return pieces[k - 1].text;
    if (removed(k + 1) && (k + 2 >= pieces.size() || !removed(k + 2))) return pieces[k + 1].text;
    return std::nullopt;
}

SoundMap SoundMap::build(const std::vector<TeachTake>& takes, const SentencesByID& sentences,
                         std::int64_t missThreshold) {
    SoundMap map;
    std::map<std::string, std::int64_t, CanonicalLess> saidCounts;
    OrderedTable<MissedWord> missed;
    OrderedTable<MishearingPair> pairs;
    for (const TeachTake& take : takes) {
        if (take.outcome == TeachOutcome::skipped) {
            map.skipped += 1;
            continue;
        }
        const VoiceSentence* sentence = sentenceOf(take, sentences);
        // Tested before the blank check, so a prompt without a transcript does not count as
        // unread.
        if (sentence && sentence->isPrompt) continue;
        if (isBlank(take.hypothesis)) {
            map.unread += 1;
            continue;
        }
        const WordDiffResult diff = WordDiff::diff(take.hypothesis, take.reference);
        for (std::size_t k = 0; k < diff.pieces.size(); ++k) {
            const WordDiffPiece& piece = diff.pieces[k];
            // A removed piece was heard but is not in the reference, so it is no word said; kept
            // and added pieces together make up the reference.
            if (piece.change == Change::removed) continue;
            const std::string lower = lowercased(piece.text);
            map.wordsSaid += 1;
            saidCounts[lower] += 1;
            if (piece.change == Change::kept) {
                map.wordsLanded += 1;
                continue;
            }
            const std::optional<std::string> heard = heardWord(diff.pieces, k);
            MissedWord* entry = missed.find(lower);
            if (!entry) entry = &missed.insert(lower, MissedWord{piece.text, 0, 0, std::nullopt});
            entry->missed += 1;
            // The first heard word stays, whereas a pair below takes the spelling of its latest
            // occurrence. Inserting into pairs leaves entry valid, as the two tables are separate.
            if (!entry->heard) entry->heard = heard;
            if (heard) {
                // Must be built the same way as MishearingPair::key(), which gives the pair's
                // identity.
                const std::string key = lowercased(*heard) + "\u2192" + lower;
                MishearingPair* pair = pairs.find(key);
                if (!pair) pair = &pairs.insert(key, MishearingPair{*heard, piece.text, 0});
                pair->times += 1;
                pair->heard = *heard;
                pair->meant = piece.text;
            }
        }
    }
    map.missedWords = std::move(missed.values);
    // Filled in only after all takes are read, because a word missed early may be said again
    // later.
    for (MissedWord& word : map.missedWords) {
        const auto found = saidCounts.find(lowercased(word.word));
        word.said = found == saidCounts.end() ? word.missed : found->second;
    }
    const CanonicalLess less;
    std::stable_sort(map.missedWords.begin(), map.missedWords.end(), [&](const MissedWord& a, const MissedWord& b) {
        if (a.missed != b.missed) return a.missed > b.missed;
        return less(a.word, b.word);
    });
    map.pairs = std::move(pairs.values);
    std::stable_sort(map.pairs.begin(), map.pairs.end(), [&](const MishearingPair& a, const MishearingPair& b) {
        if (a.times != b.times) return a.times > b.times;
        return less(a.meant, b.meant);
    });
    map.sounds = soundLeads(map.missedWords, takes, sentences, missThreshold);
    return map;
}

std::vector<SoundLead> SoundMap::soundLeads(const std::vector<MissedWord>& missedWords,
                                            const std::vector<TeachTake>& takes, const SentencesByID& sentences,
                                            std::int64_t missThreshold) {
    // Misses are matched by word, not by take: once "ship" has been missed anywhere, it counts as
    // missed in every counted take whose sentence contains it, even where it landed.
    std::set<std::string, CanonicalLess> missedSet;
    for (const MissedWord& word : missedWords) missedSet.insert(lowercased(word.word));
    std::map<std::string, std::int64_t, CanonicalLess> wordsPerSound, missesPerSound;
    std::map<std::string, std::string, CanonicalLess> examples;
    for (const TeachTake& take : takes) {
        if (take.outcome != TeachOutcome::kept || isBlank(take.hypothesis)) continue;
        const VoiceSentence* sentence = sentenceOf(take, sentences);
        if (!sentence || sentence->isPrompt) continue;
        std::vector<std::string> missedHere;
        const std::vector<std::string> words = WordTokenizer::tokenize(sentence->text).words;
        for (const std::string& word : words) {
            std::string lower = lowercased(word);
            if (missedSet.contains(lower)) missedHere.push_back(std::move(lower));
        }
        for (const std::string& sound : sentence->sounds) {
            // Each sound is credited with the whole sentence: with 6 words, 2 of them missed,
            // every listed sound gets 6 words and 2 misses. Words are added even without a miss,
            // or the ratio would ignore the sentences that went well.
            wordsPerSound[sound] += static_cast<std::int64_t>(words.size());
            if (missedHere.empty()) continue;
            missesPerSound[sound] += static_cast<std::int64_t>(missedHere.size());
            examples.try_emplace(sound, missedHere.front());
        }
    }
    std::vector<SoundLead> leads;
    if (missesPerSound.empty()) return leads;
    std::int64_t maxWords = 0, maxMisses = 0;
    // Taken over all sounds heard, including those without a miss.
    for (const auto& [sound, count] : wordsPerSound) maxWords = std::max(maxWords, count);
    for (const auto& [sound, count] : missesPerSound) maxMisses = std::max(maxMisses, count);
    if (maxWords <= 0 || maxMisses <= 0) return leads;
    for (const auto& [sound, misses] : missesPerSound) {
        const auto words = wordsPerSound.find(sound);
        if (misses < missThreshold || words == wordsPerSound.end() || words->second < 1) continue;
        // Both shares are measured against the largest count, not the sum. With 6 misses in 40
        // words for one sound and 4 in 80 for another, the first gets (6/6) / (40/80) = 2 and
        // leads, the second (4/6) / (80/80) = 0.67 and drops out. A sound holding both maxima gets
        // exactly 1 and is left out too.
        const double ratio = (double(misses) / double(maxMisses)) / (double(words->second) / double(maxWords));
        if (!(ratio > 1.0)) continue;
        const auto example = examples.find(sound);
        leads.push_back(SoundLead{sound, ratio, example == examples.end() ? std::string() : example->second});
    }
    const CanonicalLess less;
    std::stable_sort(leads.begin(), leads.end(), [&](const SoundLead& a, const SoundLead& b) {
        if (a.ratio != b.ratio) return a.ratio > b.ratio;
        return less(a.sound, b.sound);
    });
    return leads;
}

} // namespace quillotte
