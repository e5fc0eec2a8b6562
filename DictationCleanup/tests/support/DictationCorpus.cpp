/*
 * Builds random dictations in which each word carries a flag saying whether a clean-up may drop
 * it, and checks a cleaned text against those flags. Generation works in segments: a template is
 * filled and given fillers and stutters, a restart is built, or an earlier segment is said again,
 * and each is then joined to the growing text. Tokens carry a detailed role until the end, when it
 * shrinks to the single flag of the public type. The random choices of one dictation all come from
 * one seeded generator, so their order is part of the result. The check matches the words that
 * must stay, in order, against the cleaned text, and on a miss walks both again to describe the
 * place.
 */
#include "DictationCleanup/tests/support/DictationCorpus.h"

#include "DictationCleanup/Text/CleanupText.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace quillotte::testing {
namespace {

// Why a word may go; `keep` words must come out.
enum class Role { keep, filler, stutter, restart };

// One word while a dictation is being built. The role is finer than the final flag because the
// repeat check has to leave out stutters but still see fillers and restart words.
struct Token {
    std::string text;
    Role role = Role::keep;
};
using Segment = std::vector<Token>;

// The form in which words are compared throughout, so that capitals and marks added to a
// punctuated dictation do not make two words differ.
std::string key(std::string_view word) { return CleanupText::normalizedWord(word); }

// The words of the templates hold no restart marker, filler, spoken command
// or legitimate double, so that only the words the generator tags may go.
const std::vector<std::string_view> kNames{"anna", "marco", "priya", "tom", "lucia", "sam", "oliver", "mei"};
const std::vector<std::string_view> kDocs{"report",   "proposal", "budget",  "slides",
                                          "contract", "draft",    "summary", "invoice"};
const std::vector<std::string_view> kAdjectives{"fine", "solid", "high", "low", "better", "odd"};
const std::vector<std::string_view> kVerbs{"review", "update", "sign", "check", "print", "share", "finish", "approve"};
const std::vector<std::string_view> kThings{"schedule", "roadmap", "forecast", "agenda", "estimate", "timeline"};
const std::vector<std::string_view> kDays{"monday", "tuesday", "wednesday", "thursday", "friday"};
const std::vector<std::string_view> kMeetings{"standup", "workshop", "kickoff", "retro", "planning"};
const std::vector<std::string_view> kServers{"staging", "production", "build", "backup"};
const std::vector<std::string_view> kTeams{"design", "finance", "sales", "support", "legal"};
const std::vector<std::string_view> kProjects{"atlas", "harbor", "orion", "willow", "falcon"};
const std::vector<std::string_view> kTimes{"noon", "three", "five", "seven"};
const std::vector<std::string_view> kItems{"paper", "pens", "coffee", "batteries", "folders", "tape"};
const std::vector<std::string_view> kCounts{"two", "three", "four", "five", "six"};
const std::vector<std::string_view> kFillers{"um", "uh", "er", "hmm", "umm"};
// Words put in front of a segment that would otherwise repeat the end of the text. They are tagged
// `keep`, so a clean-up must let them through like template words.
const std::vector<std::string_view> kJoiners{"then", "also", "and", "next"};

// Slots are matched as whole words between spaces, so a slot with a comma attached would not be
// filled. Each occurrence draws its own value, and each slot name needs a line in `slot`.
const std::vector<std::string_view> kEmail{
    "thanks for sending the {doc} over",
    "i read through the {doc} and the numbers look {adj} to me",
    "could you {verb} the {thing} before {day}",
    "please send me your notes from the {meeting} before lunch",
    "and check the logs on the {server} server",
    "we should ask the {team} team about the {thing}",
    "the {thing} for the {project} project is due on {day}",
    "i will {verb} the {doc} with {name} this afternoon",
    "the {meeting} with {name} moved to {day} at {time}",
    "our {doc} is about twelve percent over plan",
};
const std::vector<std::string_view> kChat{
    "hey are we still on for lunch",
    "running about ten minutes late",
    "can you grab coffee on the way",
    "did the {server} deploy go through",
    "sounds good see you at {time}",
    "{name} says the {doc} looks {adj}",
    "i pushed the fix for the {project} build",
};
const std::vector<std::string_view> kNotes{
    "todo {verb} the {thing} for {project}",         "follow up with {name} about the {doc}",
    "buy {item} and {item} for the office",          "the {project} launch moved to {day}",
    "ask {name} whether the {team} team signed off", "remember to {verb} the {doc} by {day}",
};

class Generator {
public:
    explicit Generator(std::uint64_t seed) : random_(seed) {}

    // A number from 0 to n - 1. `n` must be at least 1: with 0 the upper bound would wrap round to
    // the largest `size_t`.
    std::size_t below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }
    // The draw lies in [0, 1), so a `p` of 1 or more always succeeds and 0 never does. Callers may
    // therefore pass a ratio that grows past 1.
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }
    std::string_view pick(const std::vector<std::string_view>& list) { return list[below(list.size())]; }
    // Draws again until the word differs, so a correction never repeats the very word it repairs.
    // The list must hold at least one other word, or the loop would not end.
    std::string_view pickOther(const std::vector<std::string_view>& list, std::string_view not_) {
        std::string_view chosen = pick(list);
        while (chosen == not_) chosen = pick(list);
        return chosen;
    }

    // The words of a template with its slots filled.
    Segment fill(std::string_view pattern) {
        Segment out;
        std::size_t from = 0;
        while (from < pattern.size()) {
            std::size_t to = pattern.find(' ', from);
            if (to == std::string_view::npos) to = pattern.size();
            const std::string_view word = pattern.substr(from, to - from);
            out.push_back(Token{std::string(slot(word)), Role::keep});
            // Steps over the space. After the last word `from` is one past the end of the pattern,
            // which ends the loop.
            from = to + 1;
        }
        return out;
    }

    // A restart: the words its correction repairs and the marker are tagged.
    // Each correction but the last lines up with the first repaired word, so
    // nothing before the repair may go; the last (the case of the fault
    // found by hand) replaces the one word before its marker.
    Segment restart() {
        const auto mark = [](std::initializer_list<std::string_view> words, Role role) {
            Segment out;
            for (std::string_view w : words) out.push_back(Token{std::string(w), role});
            return out;
        };
        const auto keep = [&](std::initializer_list<std::string_view> words) { return mark(words, Role::keep); };
        const auto go = [&](std::initializer_list<std::string_view> words) { return mark(words, Role::restart); };
        Segment out;
        const auto add = [&out](Segment part) { out.insert(out.end(), part.begin(), part.end()); };
        // Seven forms, 0 to 6, the last handled by `default`. A new form needs the bound raised as
        // well as a case, or it is never drawn.
        switch (below(7)) {
        case 0: {
            // With monday and then friday this gives "the review is on monday no wait on friday
            // after lunch", of which "on monday no wait" may go and "the review is on friday after
            // lunch" must stay.
            const std::string_view first = pick(kDays);
            add(keep({"the", "review", "is"}));
            add(go({"on", first, "no", "wait"}));
            add(keep({"on", pickOther(kDays, first), "after", "lunch"}));
            break;
        }
        case 1: {
            const std::string_view first = pick(kTeams);
            add(keep({"send", "it", "to"}));
            add(go({"the", first, "team", "i", "mean"}));
            add(keep({"the", pickOther(kTeams, first), "team"}));
            break;
        }
        case 2: {
            const std::string_view first = pick(kCounts);
            add(keep({"we", "need"}));
            add(go({first, "boxes", "no", "sorry"}));
            add(keep({pickOther(kCounts, first), "boxes", "of", "paper"}));
            break;
        }
        case 3: {
            const std::string_view first = pick(kCounts);
            add(keep({"book", "a", "table"}));
            add(go({"for", first, "or", "rather"}));
            add(keep({"for", pickOther(kCounts, first), "people"}));
            break;
        }
        case 4: {
            // The same document is named on both sides here, since what the speaker corrects is
            // the time: "send the draft today actually send the draft tomorrow morning". The whole
            // first attempt and its marker may go.
            const std::string_view doc = pick(kDocs);
            add(go({"send", "the", doc, "today", "actually"}));
            add(keep({"send", "the", doc, "tomorrow", "morning"}));
            break;
        }
        case 5: {
            const std::string_view first = pick(kItems);
            add(keep({"please"}));
            add(go({"buy", first, "scratch"}));
            add(keep({"buy", pickOther(kItems, first), "for", "the", "office"}));
            break;
        }
        default:
            add(keep({"call", "the"}));
            add(go({"client", "or", "rather"}));
            add(keep({"email", "them", "first"}));
            break;
        }
        return out;
    }

    // Fillers between words and stutters (a word or a short phrase said
    // twice), tagged as they go in; restart segments are left as they are.
    Segment hesitate(Segment words) {
        Segment out;
        for (std::size_t i = 0; i < words.size(); ++i) {
            if (chance(0.06)) {
                // Not after "you": "you you know" is a stutter of the
                // filler's first word, collapsed before the filler goes.
                if (chance(0.2) && (out.empty() || key(out.back().text) != "you")) {
                    // A token is a single word, so this filler takes two, each tagged on its own.
                    out.push_back(Token{"you", Role::filler});
                    out.push_back(Token{"know", Role::filler});
                } else {
                    out.push_back(Token{std::string(pick(kFillers)), Role::filler});
                }
            }
            out.push_back(words[i]);
            if (words[i].role == Role::keep && chance(0.04)) {
                // One to three words, but never more than the segment has had so far: at i = 0
                // only the first word can be doubled.
                const std::size_t n = std::min<std::size_t>(1 + below(3), i + 1);
                // Copies from the input and not from `out`, so a filler put in between is not said
                // twice. In "send the report" with i = 2 and n = 2 the result is "send the report
                // the report"; the first pair stays `keep` and only the second may go.
                for (std::size_t k = i + 1 - n; k <= i; ++k) out.push_back(Token{words[k].text, Role::stutter});
            }
        }
        return out;
    }

private:
    std::string_view slot(std::string_view word) {
        if (word == "{name}") return pick(kNames);
        if (word == "{doc}") return pick(kDocs);
        if (word == "{adj}") return pick(kAdjectives);
        if (word == "{verb}") return pick(kVerbs);
        if (word == "{thing}") return pick(kThings);
        if (word == "{day}") return pick(kDays);
        if (word == "{meeting}") return pick(kMeetings);
        if (word == "{server}") return pick(kServers);
        if (word == "{team}") return pick(kTeams);
        if (word == "{project}") return pick(kProjects);
        if (word == "{time}") return pick(kTimes);
        if (word == "{item}") return pick(kItems);
        // An ordinary word passes through unchanged, and so would a slot name not listed above,
        // braces included.
        return word;
    }

    // Every draw advances this state, so adding, removing or reordering one changes all that
    // follows for the same seed. The standard fixes the engine's sequence but not how the
    // distributions use it, so another standard library may give other text for a seed.
    std::mt19937_64 random_;
};

// The words as the repeat collapse sees them once the stutters are gone.
std::vector<std::string> collapsedKeys(const Segment& words) {
    std::vector<std::string> keys;
    for (const Token& t : words)
        if (t.role != Role::stutter) keys.push_back(key(t.text));
    return keys;
}

// Whether the last words before a segment and its first words are the same
// phrase, which a clean-up rightly collapses: not the speaker's stutter.
bool repeatsAcross(const Segment& before, const Segment& segment) {
    // Sixteen words are enough to leave four after the stutters are dropped: a word is followed by
    // at most three stuttered ones, so each group of four holds at least one that counts.
    const Segment last(before.end() - static_cast<std::ptrdiff_t>(std::min<std::size_t>(before.size(), 16)),
                       before.end());
    const std::vector<std::string> tail = collapsedKeys(last);
    const std::vector<std::string> head = collapsedKeys(segment);
    // Tries overlaps of one to four words. With "send the report" before and "the report is"
    // after, n = 1 compares "report" with "the" and fails, and n = 2 finds "the report" on both
    // sides. The size checks keep both ranges inside their vectors.
    for (std::size_t n = 1; n <= 4 && n <= tail.size() && n <= head.size(); ++n)
        if (std::equal(tail.end() - static_cast<std::ptrdiff_t>(n), tail.end(), head.begin())) return true;
    return false;
}

std::string capitalised(const std::string& word) {
    std::string out = word;
    // Only a to z are changed, so a word that opens with anything else, or an empty one, comes
    // back as it was.
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 'a' + 'A');
    return out;
}

} // namespace

std::string CorpusDictation::text() const {
    std::string out;
    // Moves forward only, so `lineBreaksAfter` must be in ascending order. The same position twice
    // does no harm: both entries are skipped once `i` has passed them.
    std::size_t nextBreak = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        out += words[i].text;
        while (nextBreak < lineBreaksAfter.size() && lineBreaksAfter[nextBreak] < i) ++nextBreak;
        const bool breaks = nextBreak < lineBreaksAfter.size() && lineBreaksAfter[nextBreak] == i;
        // Separators go between words only, so a break recorded after the last word adds nothing.
        if (i + 1 < words.size()) out += breaks ? "\n" : " ";
    }
    return out;
}

// Whole segments are added until the count is reached, so the result may run over `wordCount`, and
// an e-mail gets its greeting and closing on top of that. The draw for punctuation is made
// whatever `mayBePunctuated` says, so the flag alone does not shift the later draws.
CorpusDictation DictationCorpus::generate(std::uint64_t seed, std::size_t wordCount, std::size_t restartEvery,
                                          bool mayBePunctuated) {
    Generator g(seed);
    CorpusDictation dictation;
    const std::size_t style = g.below(3);
    const std::vector<std::string_view>& templates = style == 0 ? kEmail : style == 1 ? kChat : kNotes;
    dictation.kind = style == 0 ? AppCategory::email : style == 1 ? AppCategory::workChat : AppCategory::prose;
    // One dictation in three comes from a recogniser that writes capitals
    // and punctuation.
    const bool punctuated = g.chance(1.0 / 3) && mayBePunctuated;

    Segment all;
    std::vector<Segment> said;
    std::vector<std::size_t> breaks;
    std::size_t sinceRestart = 0;
    bool sentenceStarts = true;
    const auto append = [&](Segment segment) {
        // Checked again after each joiner, because the joiner may itself equal the last word:
        // after "... and", another "and" in front would be a new double.
        while (repeatsAcross(all, segment)) {
            std::string_view joiner = g.pick(kJoiners);
            segment.insert(segment.begin(), Token{std::string(joiner), Role::keep});
        }
        if (punctuated) {
            // Comes after the joiners are in place, so the capital lands on the word that really
            // opens the sentence.
            if (sentenceStarts) segment.front().text = capitalised(segment.front().text);
            // One segment in four ends in a comma and the next then goes on in lower case; the
            // others end in a full stop and the next starts with a capital.
            const std::size_t choice = g.below(4);
            segment.back().text += choice == 0 ? "," : ".";
            sentenceStarts = choice != 0;
        }
        all.insert(all.end(), segment.begin(), segment.end());
        // The index of the last word just added, which is what `text` expects. The greeting may
        // get its break here and again below, a double that `text` allows for.
        if (dictation.kind == AppCategory::email && g.chance(0.08)) breaks.push_back(all.size() - 1);
    };
    if (dictation.kind == AppCategory::email) {
        append(g.hesitate(g.fill("hi {name}")));
        breaks.push_back(all.size() - 1);
    }
    while (all.size() < wordCount) {
        Segment segment;
        // The chance grows with the distance from the last restart. With `restartEvery` at 40 it
        // is 8/80, or one in ten, after 8 words, one half after 40, and certain from 80 on.
        if (sinceRestart >= 8 && g.chance(static_cast<double>(sinceRestart) / static_cast<double>(restartEvery * 2))) {
            segment = g.restart();
        } else if (said.size() > 2 && g.chance(0.15)) {
            // A phrase said again, far from where it was said first; never
            // the one just said.
            segment = said[g.below(said.size() - 1)];
            // An earlier entry can hold the same words as the last one, so leaving out the last
            // index is not enough. Nothing has been added yet, and `continue` simply draws afresh.
            if (collapsedKeys(segment) == collapsedKeys(said.back())) continue;
        } else {
            segment = g.hesitate(g.fill(g.pick(templates)));
        }
        // At least eight words of other things between two restarts.
        if (std::any_of(segment.begin(), segment.end(), [](const Token& t) { return t.role == Role::restart; })) {
            ++dictation.restartCount;
            sinceRestart = 0;
        } else {
            sinceRestart += segment.size();
        }
        // Stored before `append` adds a joiner, capital or mark, so a phrase said again starts
        // from its plain words. The copy must also be taken before the segment is moved from.
        said.push_back(segment);
        append(std::move(segment));
    }
    if (dictation.kind == AppCategory::email) {
        // Puts the closing on its own line. The greeting guarantees at least one word, so the
        // subtraction cannot wrap, even for a `wordCount` of 0.
        breaks.push_back(all.size() - 1);
        append(g.fill("best regards {name}"));
    }
    // Filler, stutter and restart all become the same flag here; the checks below need to know
    // only whether a word may go.
    for (Token& t : all) dictation.words.push_back(CorpusWord{std::move(t.text), t.role != Role::keep});
    dictation.lineBreaksAfter = std::move(breaks);
    return dictation;
}

std::vector<CorpusDictation> DictationCorpus::corpus(std::uint64_t seed, std::size_t count) {
    std::vector<CorpusDictation> out;
    for (std::size_t i = 0; i < count; ++i) {
        // Runs from 0 to 1, and a single dictation gets 0 instead of a division by zero. With a
        // count of 3 the lengths are about 200, 2,000 and 20,000 words.
        const double at = count > 1 ? static_cast<double>(i) / static_cast<double>(count - 1) : 0;
        const auto words = static_cast<std::size_t>(200.0 * std::pow(100.0, at));
        // Leaves room for 1,000 dictations per seed: seed 1 uses 1000 to 1999 and seed 2 starts at
        // 2000. A larger count would run into the next seed's dictations.
        out.push_back(generate(seed * 1000 + i, words));
    }
    return out;
}

CorpusDictation DictationCorpus::marked(std::string_view text, AppCategory kind) {
    CorpusDictation dictation;
    dictation.kind = kind;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t to = text.find_first_of(" \n", from);
        if (to == std::string_view::npos) to = text.size();
        std::string_view word = text.substr(from, to - from);
        // Spaces or line ends in a row give empty words, which are skipped. A line break is
        // recorded only when it directly follows a word.
        if (!word.empty()) {
            const bool mayGo = word.front() == '~';
            if (mayGo) word.remove_prefix(1);
            dictation.words.push_back(CorpusWord{std::string(word), mayGo});
            if (to < text.size() && text[to] == '\n') dictation.lineBreaksAfter.push_back(dictation.words.size() - 1);
        }
        from = to + 1;
    }
    return dictation;
}

// Takes the earliest match for each word that must stay, which leaves the most output for the
// rest, so a miss means that no in-order match exists. Extra words in the output are passed over:
// "um the the report" still satisfies "the report".
std::optional<std::string> DictationCorpus::lostWords(const CorpusDictation& dictation, std::string_view cleaned) {
    const std::vector<std::string> out = CleanupText::normalizedWords(cleaned);
    std::size_t j = 0;
    for (std::size_t i = 0; i < dictation.words.size(); ++i) {
        const CorpusWord& word = dictation.words[i];
        if (word.mayGo) continue;
        const std::string wanted = key(word.text);
        if (wanted.empty()) continue;
        while (j < out.size() && out[j] != wanted) ++j;
        if (j < out.size()) {
            // Uses up the matched word, so a word said twice on purpose has to come out twice.
            ++j;
        } else {
            return whereLost(dictation, out);
        }
    }
    return std::nullopt;
}

// Needed because the unlimited search in `lostWords` can match a lost word with the same word much
// later and run out only far from the real gap. Here a word must turn up among the next 40 of the
// output, which keeps the report close to where the two texts part.
std::string DictationCorpus::whereLost(const CorpusDictation& dictation, const std::vector<std::string>& out) {
    // The words are walked side by side; a word not found a little further
    // on in what came out is the first one lost.
    constexpr std::size_t kLookAhead = 40;
    std::size_t j = 0;
    std::size_t i = 0;
    for (; i < dictation.words.size(); ++i) {
        const CorpusWord& word = dictation.words[i];
        if (word.mayGo) continue;
        const std::string wanted = key(word.text);
        if (wanted.empty()) continue;
        std::size_t found = j;
        while (found < out.size() && found < j + kLookAhead && out[found] != wanted) ++found;
        // `j` stays where it was, at the first output word not yet matched, which is where the
        // lost word was expected.
        if (found == out.size() || found == j + kLookAhead) break;
        j = found + 1;
    }
    if (i == dictation.words.size()) return "lost words, but none of them near where they belong";
    const CorpusWord& word = dictation.words[i];
    std::string cameOut;
    // Twelve words before and the rest of a 24-word window from `j` on, with the start held at 0
    // because the subtraction is unsigned. At the end of the output no word is left to bracket.
    for (std::size_t k = j >= 12 ? j - 12 : 0; k < std::min(out.size(), j + 12); ++k)
        cameOut += (k == j ? "[" : "") + out[k] + (k == j ? "] " : " ");
    std::string context;
    for (std::size_t k = i >= 12 ? i - 12 : 0; k < std::min(dictation.words.size(), i + 12); ++k) {
        if (k == i) context += "[";
        // Uses the same "~" as `marked`, so words that were free to go can be told from those that
        // had to stay.
        context += (dictation.words[k].mayGo ? "~" : "") + dictation.words[k].text;
        context += k == i ? "] " : " ";
    }
    return "lost \"" + word.text + "\", word " + std::to_string(i + 1) + " of " +
           std::to_string(dictation.words.size()) + " (" + std::to_string(out.size()) +
           " words came out), in: " + context + "; what came out there: " + cameOut;
}

} // namespace quillotte::testing
