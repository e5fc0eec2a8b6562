#include "DictationCleanup/Commands/SpokenCommands.h"

#include "DictationCleanup/Commands/CommandWordModel.h"
#include "DictationCleanup/Text/CleanupText.h"

#include <cmath>
#include <memory>
#include <unordered_set>
#include <variant>

namespace quillotte {
namespace {

using WordSet = std::unordered_set<std::string_view>;

const WordSet& lineBefore() {
    static const WordSet s{"a",     "an",      "the",   "this",     "that",    "each",    "every",  "one",
                           "another", "brand", "first", "second",   "last",    "next",    "whole",  "entire",
                           "same",  "top",     "bottom", "product", "assembly", "command", "subway", "bus",
                           "train", "phone",   "credit", "fine",    "punch",   "story",   "time",   "hair",
                           "start", "starting", "on",   "in"};
    return s;
}
const WordSet& lineAfter() {
    static const WordSet s{"of",    "in",   "for",   "manager", "managers", "cook", "cooks",   "item",
                           "items", "chart", "charts", "graph", "between", "from", "to",      "up",
                           "at",    "on",   "with",  "and",     "or",       "was",  "is",      "that",
                           "which", "when", "dance", "dancing", "here",     "there"};
    return s;
}
const WordSet& paragraphAfter() {
    static const WordSet s{"of",   "in",    "for",   "about", "that",   "which",   "says", "said",
                           "above", "below", "break", "breaks", "style", "styles", "spacing", "mark",
                           "here", "there", "and",   "or",    "to",     "from"};
    return s;
}
const WordSet& commaBefore() {
    static const WordSet s{"a",      "an",      "the",    "oxford", "serial", "final",  "last",    "this",
                           "that",   "each",    "one",    "no",     "extra",  "missing", "trailing", "leading",
                           "add",    "adds",    "added",  "insert", "inserts", "remove", "removes", "delete",
                           "deletes", "without", "with",  "use",    "uses",   "using",  "another"};
    return s;
}
const WordSet& commaAfter() {
    static const WordSet s{"separated", "delimited", "separator", "delimiter", "key",  "operator",
                           "splice",    "splices",   "usage",     "rule",      "rules"};
    return s;
}
const WordSet& periodBefore() {
    static const WordSet s{"a",        "an",       "the",       "this",      "that",   "each",         "every",
                           "one",      "two",      "three",     "long",      "short",  "same",         "grace",
                           "trial",    "cooling",  "refund",    "notice",    "waiting", "time",        "during",
                           "last",     "next",     "first",     "second",    "final",  "full",         "whole",
                           "entire",   "tax",      "fiscal",    "transition", "probation", "probationary", "warranty",
                           "return",   "incubation", "another", "menstrual"};
    return s;
}
const WordSet& deleteBefore() {
    static const WordSet s{"please", "to",   "can",    "could",  "should", "would", "will",  "just",  "then",
                           "and",    "or",   "we",     "you",    "they",   "i",     "he",    "she",   "it",
                           "must",   "might", "may",   "cannot", "don't",  "dont",  "never", "always", "also",
                           "let",    "lets", "let's",  "shall",  "not",    "who",   "who'll"};
    return s;
}
const WordSet& deleteAfter() {
    static const WordSet s{"file",   "files", "folder", "row",   "rows",  "line",   "lines", "message",
                           "messages", "one", "ones",   "branch", "commit", "column", "record", "account",
                           "photo",  "email", "later",  "too",   "as",    "if",     "when",  "from",
                           "in",     "for",   "and",    "or",    "before", "after", "bit",   "part",
                           "test",   "job",   "key",    "table", "entry", "draft",  "note",  "tag"};
    return s;
}
const WordSet& capitaliseBefore() {
    static const WordSet s{"to",   "please", "can",  "could", "should", "would", "will",   "you",   "i",
                           "we",   "they",   "don't", "dont", "not",    "never", "always", "and",   "or",
                           "must", "let",    "lets", "let's", "shall",  "why",   "how"};
    return s;
}
// Not "and" or "or": after a command "and" goes on with the dictation
// ("paris capitalise that and rome"); said as an instruction the words
// before already show it ("you should capitalise that and the title").
// With them the command is not carried out and its words are typed.
const WordSet& capitaliseAfter() {
    static const WordSet s{"word",     "words",   "name",  "names",  "letter", "line",    "one",
                           "sentence", "heading", "title", "column", "field",  "for",     "in",
                           "as",       "if",      "too",   "when",   "where",  "because", "so"};
    return s;
}
const WordSet& undoBefore() {
    static const WordSet s{"to",   "can",  "could", "the",   "an",   "a",     "please", "will", "would", "should",
                           "cannot", "and", "or",   "you",   "i",    "we",    "they",   "must", "let",   "lets",
                           "let's", "no",  "shall", "why",   "how",  "does",  "did",    "do"};
    return s;
}
const WordSet& undoAfter() {
    static const WordSet s{"that",    "this",   "it",      "the",   "a",       "an",   "my",    "all",
                           "everything", "button", "and",  "or",    "changes", "change", "stack", "history",
                           "last",    "key",    "shortcut", "command", "menu",  "item", "step",  "steps",
                           "again",   "twice",  "them",    "those", "these",   "your", "his",   "her"};
    return s;
}
const WordSet& partJoiners() {
    static const WordSet s{"and", "but", "or", "so"};
    return s;
}
const WordSet& partSubjects() {
    static const WordSet s{"i", "you", "he", "she", "it", "we", "they"};
    return s;
}
// "i'll", "we'd": a subject with its modal, which takes a bare verb.
bool isContractedModal(const std::string& key) {
    return CleanupText::isContractedSubject(key) && (key.ends_with("'ll") || key.ends_with("'d"));
}
// A contracted subject ("i'll", "we're") opens a part as the pronoun does.
bool isPartSubject(const std::string& key) {
    return partSubjects().contains(key) || CleanupText::isContractedSubject(key);
}

bool notIn(const WordSet& set, const std::string* word) { return !word || !set.contains(*word); }

const WordSet& periodAfter() {
    static const WordSet s{"of",  "in",   "for",   "after",  "before",  "when",   "where", "between", "from",
                           "to",  "ends", "ended", "starts", "started", "begins", "began", "lasted",  "lasts",
                           "was", "is",   "will",  "we",     "they",    "runs",   "ran"};
    return s;
}

// A spoken "period" after the two words before it is the noun when the
// recogniser's English model finds the noun that likely there: P(period |
// w-2 w-1) is 10^-3 or more after "a short", "the holiday", "the billing",
// and far below after "the report", "at five", "went well". Said last after
// a noun phrase, the noun needs less: nothing after it shows a new sentence,
// and the noun after "the georgian" or "that creative" is 10^-3.3 to 10^-4.2
// likely, the stop after "the report" or "your laptop" 10^-4.5 or less.
constexpr double periodNounLikelihood = -3.0;
constexpr double periodNounLikelihoodLast = -4.3;

// The words that follow a noun phrase once it has its noun: a preposition,
// a verb, a conjunction. After a noun ("the invoice", "the migration") the
// word model gives them together 0.15 to 0.75; after a word that still
// describes the noun to come ("the georgian", "a lovely", "the ming") 0.02
// to 0.13, since a noun is what follows there.
const WordSet& headFollowers() {
    static const WordSet s{"of", "is", "was", "and", "in", "to", "for", "that", "on", "with", "are", "has"};
    return s;
}
constexpr double headFollowerShare = 0.13;
// A sentence ends after a determiner and its noun at 10^-0.96 or more ("the
// slides", "a meeting"), after a determiner and a describing word at 10^-1.1
// or less ("a quiet", "a busy", "a long").
constexpr double phraseEndLikelihood = -1.0;

// A word this likely or more to open a sentence ("thanks", "please", "see",
// a pronoun) is the start of the next one after a spoken "period"; a noun
// that "period" describes opens one at 10^-4 or less ("dress", "films").
constexpr double sentenceOpenerLikelihood = -3.5;

const WordSet& quantifiers() {
    static const WordSet s{"most", "many", "all", "both", "few", "several", "some"};
    return s;
}
// Words that open or carry a clause, which no noun phrase before "period"
// holds: pronouns and auxiliaries.
const WordSet& clauseWords() {
    static const WordSet s{"i",     "you",  "he",    "she", "it",   "we",    "they", "me",    "him",    "us",
                           "them",  "is",   "are",   "was", "were", "be",    "been", "am",    "have",   "has",
                           "had",   "do",   "does",  "did", "will", "would", "can",  "could", "should", "may",
                           "might", "must", "shall", "not", "to",   "and",   "or",   "but",   "if",     "when"};
    return s;
}
// Prepositions the noun takes after it where the full stop's next sentence
// would hardly open with one ("the review period by another week").
const WordSet& prepositions() {
    static const WordSet s{"by",      "at",         "on",     "with",   "without", "until", "till",   "since",
                           "through", "throughout", "during", "within", "under",   "over",  "across", "around",
                           "among",   "against",    "beyond", "toward", "towards", "per"};
    return s;
}
// Prepositions that take a span of time and hardly anything else.
const WordSet& spanPrepositions() {
    static const WordSet s{"during", "within", "throughout", "over", "across", "amid"};
    return s;
}
const WordSet& determiners() {
    static const WordSet s{"the",   "a",   "an",  "this", "that", "these", "those", "my",   "your", "our",
                           "their", "his", "her", "its",  "each", "every", "any",   "some", "no",   "another"};
    return s;
}

// A past tense ("passed", "failed", "died", "broke", "went"), which after a
// noun makes the two a clause and no noun phrase.
bool isPastTense(const std::string& key) {
    static const WordSet irregular{"broke",  "went",    "came",  "left",  "fell",  "won",    "lost",    "sold",
                                   "told",   "said",    "made",  "took",  "gave",  "got",    "found",   "held",
                                   "kept",   "met",     "paid",  "sent",  "spent", "stood",  "wrote",   "rang",
                                   "sank",   "shook",   "stole", "threw", "woke",  "drove",  "flew",    "grew",
                                   "knew",   "saw",     "sat",   "froze", "hung",  "bought", "brought", "caught",
                                   "taught", "thought", "felt",  "slept", "swam",  "burst",  "crashed", "split"};
    if (irregular.contains(key)) return true;
    return key.size() >= 4 && key.ends_with("ed") && !CleanupText::functionWords().contains(key);
}

// A word that stands before a noun and never ends a sentence: the
// possessive determiners ("their", "its") and a noun's possessive ("the
// company's", "anna's"). "her" is an object as well ("call her").
bool isPossessive(const std::string& key) {
    static const WordSet s{"my", "your", "our", "their", "its", "his", "whose"};
    if (s.contains(key)) return true;
    if (!key.ends_with("'s") || key.size() < 3) return false;
    // "that's", "there's", "it's", "everything's" are a word and "is".
    const std::string stem = key.substr(0, key.size() - 2);
    return !CleanupText::functionWords().contains(stem) && !CleanupText::isContractedSubject(key) &&
           !stem.ends_with("thing");
}

// Auxiliaries and the forms of "be": a word after which the words before
// are the subject of a clause ("costs were lower", "traffic might be bad").
const WordSet& auxiliaries() {
    static const WordSet s{"is",    "are",    "was",    "were",   "am",      "be",    "been",  "will",
                           "would", "can",    "could",  "should", "may",     "might", "must",  "shall",
                           "has",   "have",   "had",    "do",     "does",    "did",   "won't", "can't",
                           "isn't", "aren't", "wasn't", "don't",  "doesn't", "didn't"};
    return s;
}
const WordSet& beForms() {
    static const WordSet s{"is", "are", "was", "were", "am", "be", "been", "being"};
    return s;
}

bool isNegation(const std::string& key) {
    static const WordSet s{"no",     "not",  "never", "nothing", "none",  "nobody", "neither", "nor",
                           "cannot", "dont", "cant",  "wont",    "didnt", "doesnt", "isnt"};
    return s.contains(key) || key.ends_with("n't");
}

// "not", "never", "can't", "didn't": a negation of the verb that follows
// ("i can't delete that", "we didn't capitalise that"), so that words after
// it are the sentence's own. Not "no", which also answers before a command
// ("no delete that").
bool negatesVerb(const std::string* key) {
    if (!key) return false;
    static const WordSet s{"not",    "never", "cannot",   "dont",    "cant",    "wont",   "didnt",
                           "doesnt", "isnt",  "shouldnt", "wouldnt", "couldnt", "mustnt", "havent"};
    return s.contains(*key) || key->ends_with("n't") || key->ends_with("n\u2019t");
}

// After these "scratch that", "never mind" and "forget it" are the verb of
// the sentence ("we tend to forget that", "i will never forget it", "did you
// say never mind"), not a command: subjects, "to", auxiliaries, negations,
// adverbs of frequency, verbs of saying.
const WordSet& scratchVerbBefore() {
    static const WordSet s{"i",         "you",      "we",       "they",      "he",      "she",    "to",     "do",
                           "does",      "did",      "don't",    "dont",      "doesn't", "didn't", "won't",  "wont",
                           "can't",     "cant",     "cannot",   "can",       "could",   "would",  "will",   "should",
                           "might",     "may",      "must",     "shall",     "not",     "never",  "always", "often",
                           "sometimes", "usually",  "easily",   "ever",      "i'll",    "you'll", "we'll",  "they'll",
                           "he'll",     "she'll",   "i'd",      "you'd",     "we'd",    "let",    "lets",   "let's",
                           "i've",      "we've",    "say",      "says",      "said",    "saying", "tell",   "told",
                           "telling",   "wouldn't", "couldn't", "shouldn't", "mustn't", "rather"};
    return s;
}
// A modal before one more word still takes the scratch phrase as its verb
// ("would rather forget", "could easily forget", "will probably never mind").
const WordSet& modals() {
    static const WordSet s{"will", "would", "can",      "could", "should",  "shall",    "may",       "might",
                           "must", "won't", "wouldn't", "can't", "cannot",  "couldn't", "shouldn't", "mustn't",
                           "do",   "does",  "did",      "don't", "doesn't", "didn't"};
    return s;
}

// Object pronouns: a scratch phrase after one is a command ("remind me to
// call her never mind"), unless a verb before it takes a bare verb after its
// object ("let me forget that", "help us forget it", "told me forget it").
const WordSet& objectPronouns() {
    static const WordSet s{"me", "him", "her", "us", "them", "you", "it"};
    return s;
}
const WordSet& bareVerbTakers() {
    static const WordSet s{"let",  "lets",  "let's", "help", "helps", "helped", "make",   "makes",
                           "made", "watch", "hear",  "tell", "tells", "told",   "telling"};
    return s;
}

// A word after which a sentence goes on through the scratch phrase: P(first
// word of the phrase | the two words before) at least this ("we often
// forget", "i'd rather forget"); after the last word of a finished thought
// ("to them scratch", "for us forget") it is far lower.
constexpr double scratchVerbLikelihood = -2.0;

// Subjects that open a new sentence when they follow a word that could end
// one ("...tomorrow morning we need them..."). After a verb "you" is more
// often its object ("see you soon"), so only a new clause that follows a
// scratch phrase may open with it.
// A contracted subject is never an object, so any of them opens either.
bool isSentenceSubject(const std::string& key) {
    static const WordSet s{"i", "we", "they", "he", "she"};
    return s.contains(key) || CleanupText::isContractedSubject(key);
}
bool isClauseSubject(const std::string& key) {
    static const WordSet s{"i", "you", "we", "they", "he", "she"};
    return s.contains(key) || CleanupText::isContractedSubject(key);
}

// Whether "new line" after `previous` is the noun of a phrase the word before
// opens ("their new line", "the company's new line") and not a break: after
// a possessive a line never ends.
bool isLineNounAfter(const std::string* previous) { return previous && isPossessive(*previous); }

bool isScratchCommand(SpokenCommandName name) {
    return name == SpokenCommandName::scratchThat || name == SpokenCommandName::neverMind ||
           name == SpokenCommandName::forgetThat;
}

// A word that carries meaning of its own: no function word, three characters
// or more.
bool isContentKey(const std::string& key) { return key.size() >= 3 && !CleanupText::functionWords().contains(key); }

// Pronouns that stand for a whole subject ("nobody complained").
const WordSet& indefinitePronouns() {
    static const WordSet s{"everyone", "everybody", "everything", "nobody",  "nothing", "someone",
                           "somebody", "something", "anyone",     "anybody", "anything"};
    return s;
}

// Whether the words from `at` on open a sentence: a determiner, a pronoun,
// "please", a subject and its verb, or an auxiliary and its subject (a
// question). Not "each" or "every", which after a noun go on with it ("the
// holiday period every year").
bool opensSentence(const CleanupLine& tokens, std::size_t at) {
    static const WordSet openingDeterminers{"the", "a",     "an",  "this", "these", "those", "my", "your",
                                            "our", "their", "his", "her",  "its",   "some",  "no", "another"};
    if (at >= tokens.size()) return false;
    const std::string& first = tokens[at].key;
    const std::string* second = at + 1 < tokens.size() ? &tokens[at + 1].key : nullptr;
    // A question or an exclamation opens with its word ("what a mess", "how
    // did it go", "why not"); after "period" none of them goes on with the noun.
    static const WordSet questionWords{"what", "how", "why", "who"};
    if (openingDeterminers.contains(first) || first == "please" || first == "it" || isClauseSubject(first) ||
        CleanupText::isContractedSubject(first) || indefinitePronouns().contains(first) ||
        questionWords.contains(first))
        return true;
    if (!second) return false;
    if (auxiliaries().contains(first) && (isClauseSubject(*second) || *second == "it")) return true;
    if (first == "there" && auxiliaries().contains(*second)) return true;
    // A sentence adverb and the subject it stands before ("sadly i cannot",
    // "luckily the rain stopped", "anyway we").
    static const WordSet sentenceAdverbs{"anyway",   "otherwise", "meanwhile", "however", "besides", "instead",
                                         "also",     "still",     "now",       "then",    "today",   "yesterday",
                                         "tomorrow", "tonight",   "later",     "again"};
    const bool adverb = sentenceAdverbs.contains(first) || (first.size() >= 5 && first.ends_with("ly"));
    if (adverb &&
        (isClauseSubject(*second) || *second == "it" || *second == "there" || openingDeterminers.contains(*second) ||
         CleanupText::isContractedSubject(*second) || indefinitePronouns().contains(*second)))
        return true;
    return isContentKey(first) && (auxiliaries().contains(*second) || isNegation(*second));
}

struct Piece {
    enum class Kind { word, punctuation, newline };
    Kind kind = Kind::word;
    CleanupWord word;  // the word, or the mark as its text
    int breaks = 0;    // for newline: 1 or 2
    // A spoken "period" kept as a word where it might have been the full
    // stop: a scratch after it never reaches back past it.
    bool possibleStop = false;

    static Piece wordPiece(CleanupWord w) { return {Kind::word, std::move(w), 0}; }
    static Piece mark(std::string m) { return {Kind::punctuation, CleanupWord(std::move(m)), 0}; }
    static Piece newline(int n) { return {Kind::newline, {}, n}; }
};

struct RemoveInserted {
    std::size_t at = 0;
};
struct PutBack {
    std::vector<Piece> pieces;
    std::size_t at = 0;
    std::size_t scratchedCount = 0;
};
struct RestoreWord {
    CleanupWord word;
    std::size_t at = 0;
};
using Reversal = std::variant<RemoveInserted, PutBack, RestoreWord>;

struct LineBlock {
    std::size_t breaksBefore = 0;
    CleanupLine tokens;
};

std::vector<LineBlock> lineBlocks(CleanupLines lines) {
    std::vector<LineBlock> blocks;
    bool made = false;
    std::size_t skipped = 0;
    for (CleanupLine& tokens : lines.lines) {
        if (tokens.empty()) {
            if (made) ++skipped;
            continue;
        }
        blocks.push_back(LineBlock{made ? skipped + 1 : 0, std::move(tokens)});
        made = true;
        skipped = 0;
    }
    return blocks;
}

class Run {
public:
    explicit Run(const SpokenCommandOptions& options) : options_(options), model_(CommandWordModel::current()) {}

    SpokenCommandLines run(CleanupLines lines) {
        for (LineBlock& block : lineBlocks(std::move(lines))) {
            if (block.breaksBefore > 0 && !pieces_.empty())
                pieces_.push_back(Piece::newline(static_cast<int>(std::min<std::size_t>(block.breaksBefore, 2))));
            std::size_t i = 0;
            while (i < block.tokens.size()) {
                auto command = SpokenCommands::recognise(block.tokens, i, lastWord(), options_, reversals_.empty());
                // The word list keeps "period" a word before "we", "they", "after" and "before" ("a
                // busy period we spent"), but with its verb the subject, or "after that" and its
                // subject, opens the next sentence: typed as a word, "period" would run the speaker's
                // two sentences together. The noun's evidence below still decides.
                if (!command && periodBeforeSubject(block.tokens, i))
                    command = Recognised{SpokenCommandName::period, 1};
                // A scratch phrase said as plain English ("never mind the noise") would throw away the
                // speaker's clause with it.
                if (command && isScratchCommand(command->name) && !standsAsCommand(block.tokens, i, command->length))
                    command.reset();
                // "their exciting new line": the phrase before still wants
                // its noun, and "new line" is it; a break there would drop it.
                if (command &&
                    (command->name == SpokenCommandName::newLine || command->name == SpokenCommandName::newParagraph) &&
                    (lacksItsNoun(sentenceSoFar()) || isLineNounAfterHer(block.tokens, i + command->length)))
                    command.reset();
                // Past the word lists, "period" is also the speaker's noun ("she wore
                // period dress"): made a full stop there it would garble the sentence.
                bool possibleStop = false;
                if (command && command->name == SpokenCommandName::period && keepsPeriodAsWord(block.tokens, i)) {
                    command.reset();
                    possibleStop = true;
                }
                if (!command) {
                    pieces_.push_back(Piece::wordPiece(std::move(block.tokens[i])));
                    pieces_.back().possibleStop = possibleStop;
                    ++i;
                    continue;
                }
                applied_.push_back(command->name);
                carryOut(command->name);
                i += command->length;
            }
        }
        return SpokenCommandLines{render(), std::move(applied_), std::move(scratched_)};
    }

private:
    using Recognised = SpokenCommands::Recognised;

    // "period" that the word lists leave a word only because "we" or "they"
    // follows, and that subject has its verb after it ("we still need",
    // "they should", "we had"), with the word model to weigh the noun. Not
    // after a determiner and the words that
    // may still describe its noun ("the most stressful period they had
    // known"): there the relative clause is as likely as a new sentence. Nor
    // where the model finds the noun likely after the two words before.
    bool periodBeforeSubject(const CleanupLine& tokens, std::size_t i) const {
        if (!model_ || !options_.period || tokens[i].key != "period" || i + 2 >= tokens.size()) return false;
        const std::string* previous = lastWord();
        if (!previous || periodBefore().contains(*previous)) return false;
        if (nounPhraseStart(sentenceSoFar())) return false;
        // "during exam period we", "holiday period we": where the noun is
        // likely after the words before, they name the span.
        const std::optional<double> likely = likelihoodHere("period");
        if (!likely || *likely >= periodNounLikelihood) return false;
        // "after that we move", "before that they": the time phrase opens
        // the next sentence as its subject would.
        if ((tokens[i + 1].key == "after" || tokens[i + 1].key == "before") && tokens[i + 2].key == "that")
            return i + 3 < tokens.size() && isClauseSubject(tokens[i + 3].key);
        const std::string& subject = tokens[i + 1].key;
        if (subject != "we" && subject != "they") return false;
        const std::string& verb = tokens[i + 2].key;
        return auxiliaries().contains(verb) || isNegation(verb) || isContentKey(verb);
    }

    const Piece* lastWordPiece() const { return wordPieceBefore(pieces_.size()); }
    // The last word piece before position `end`, passing over marks and breaks.
    const Piece* wordPieceBefore(std::size_t end) const {
        for (std::size_t k = end; k-- > 0;)
            if (pieces_[k].kind == Piece::Kind::word) return &pieces_[k];
        return nullptr;
    }
    const std::string* lastWord() const {
        const Piece* piece = lastWordPiece();
        return piece ? &piece->word.key : nullptr;
    }

    // log10 P(word | the two words before the command), the history cut at
    // a sentence's end; none without a model or for a word it lacks.
    std::optional<double> likelihoodHere(std::string_view word) const {
        if (!model_) return std::nullopt;
        std::string_view history[2] = {platform::NgramModel::sentenceStart, platform::NgramModel::sentenceStart};
        const Piece* last = lastWordPiece();
        if (last && !CleanupText::endsSentence(last->word.text)) {
            history[1] = last->word.key;
            const Piece* before = wordPieceBefore(static_cast<std::size_t>(last - pieces_.data()));
            if (before && !CleanupText::endsSentence(before->word.text)) history[0] = before->word.key;
        }
        return model_->log10Probability(word, history);
    }

    // The words of the sentence so far, back to a full stop, a spoken mark
    // or a line break.
    std::vector<const Piece*> sentenceSoFar() const {
        std::vector<const Piece*> words;
        for (std::size_t k = pieces_.size(); k-- > 0;) {
            const Piece& piece = pieces_[k];
            if (piece.kind != Piece::Kind::word) break;
            if (CleanupText::endsSentence(piece.word.text)) break;
            words.insert(words.begin(), &piece);
        }
        return words;
    }

    // Whether the noun phrase the sentence ends with has its noun: false
    // after a determiner and one or two words of which the last, by the word
    // model, still describes the noun to come ("the georgian", "their
    // exciting"); none without a model, or for a word it lacks.
    std::optional<bool> endsOnItsNoun(const std::vector<const Piece*>& sentence) const {
        if (!model_ || sentence.size() < 2) return std::nullopt;
        const std::string& last = sentence.back()->word.key;
        // "the slides over": a word of that kind is no part of the noun's.
        if (CleanupText::functionWords().contains(last) || !model_->log10Probability(last, {})) return std::nullopt;
        const std::string_view history[2] = {sentence[sentence.size() - 2]->word.key, last};
        double share = 0;
        for (std::string_view follower : headFollowers())
            if (const std::optional<double> p = model_->log10Probability(follower, history))
                share += std::pow(10.0, *p);
        return share >= headFollowerShare;
    }

    // The place of the determiner that opens the noun phrase the sentence
    // ends with, one or two words before its end, passing over no word that
    // opens or carries a clause.
    static std::optional<std::size_t> nounPhraseStart(const std::vector<const Piece*>& sentence) {
        for (std::size_t k = sentence.size(); k-- > 0 && sentence.size() - k <= 3;) {
            const std::string& key = sentence[k]->word.key;
            if (determiners().contains(key) || isPossessive(key)) {
                if (k + 1 >= sentence.size()) return std::nullopt;
                // "eight a m", "the u s": letters spelled out, no determiner.
                bool spelled = true;
                for (std::size_t j = k + 1; j < sentence.size(); ++j)
                    spelled = spelled && sentence[j]->word.key.size() == 1;
                if (spelled) return std::nullopt;
                // "the build passed", "the deploy failed": a subject and its verb.
                if (sentence.size() - k == 3 && isContentKey(sentence[k + 1]->word.key) &&
                    isPastTense(sentence[k + 2]->word.key))
                    return std::nullopt;
                return k;
            }
            if (clauseWords().contains(key) || CleanupText::isContractedSubject(key)) return std::nullopt;
        }
        return std::nullopt;
    }

    // "her" is a possessive and an object: "i like her new line", but "call
    // her new line she is waiting". What follows the phrase decides: nothing,
    // another command, or words that go on with the noun keep it; a clause, a
    // phrase or a sentence opening there ("the", "she", "thanks") makes it
    // the break.
    bool isLineNounAfterHer(const CleanupLine& tokens, std::size_t next) const {
        const std::string* previous = lastWord();
        if (!previous || *previous != "her") return false;
        if (next >= tokens.size()) return true;
        const std::string& following = tokens[next].key;
        if (isClauseSubject(following) || determiners().contains(following)) return false;
        if (SpokenCommands::recognise(tokens, next, &tokens[next - 1].key, options_, false)) return true;
        if (!model_) return true;
        const std::string_view start[1] = {platform::NgramModel::sentenceStart};
        const std::optional<double> opens = model_->log10Probability(following, start);
        return opens && *opens < sentenceOpenerLikelihood;
    }

    bool lacksItsNoun(const std::vector<const Piece*>& sentence) const {
        return nounPhraseStart(sentence) && endsOnItsNoun(sentence) == false;
    }

    // Whether the sentence so far is a subject and a verb that still wants
    // its object: "she wore", "he loves watching", "i could watch", "the
    // museum has", "my aunt collects". Not a form of "be" and what it says
    // of the subject ("the heating is fixed").
    static bool endsOnVerbAfterSubject(const std::vector<const Piece*>& sentence) {
        static const WordSet haveForms{"has", "have", "had"};
        static const WordSet adverbs{"never", "always", "often", "usually", "sometimes", "still",
                                     "just",  "really", "also",  "rarely",  "ever"};
        if (sentence.size() < 2) return false;
        std::size_t k = sentence.size() - 1;
        const std::string& verb = sentence[k]->word.key;
        if (!isContentKey(verb) && !haveForms.contains(verb)) return false;
        // A verb that takes another: "loves watching", "enjoy reading".
        if (verb.ends_with("ing") && k >= 2 && isContentKey(sentence[k - 1]->word.key)) --k;
        while (k > 0) {
            const std::string& key = sentence[k - 1]->word.key;
            if (beForms().contains(key)) return false;
            if (!modals().contains(key) && !haveForms.contains(key) && !adverbs.contains(key) && !isNegation(key) &&
                !isContractedModal(key))
                break;
            if (isContractedModal(key)) break;
            --k;
        }
        if (k == 0) return false;
        // The subject: a pronoun, or one or two nouns after a determiner or
        // at the start ("the museum", "my aunt", "people").
        std::size_t start = k - 1;
        const std::string& subject = sentence[start]->word.key;
        if (CleanupText::isContractedSubject(subject)) {
            if (!isContractedModal(subject) && !subject.ends_with("'ve")) return false;
        } else if (!isClauseSubject(subject)) {
            start = k;
            std::size_t nouns = 0;
            while (nouns < 2 && start > 0 && isContentKey(sentence[start - 1]->word.key)) {
                ++nouns;
                --start;
            }
            if (nouns == 0) return false;
            if (start > 0) {
                const std::string& opener = sentence[start - 1]->word.key;
                if (determiners().contains(opener) || isPossessive(opener) || quantifiers().contains(opener)) --start;
            }
        }
        return start == 0 || partJoiners().contains(sentence[start - 1]->word.key);
    }

    // Whether the words after a spoken "period" are the noun phrase it
    // describes, not the start of a sentence: a noun that seldom opens one,
    // and then no verb that makes it a subject ("dress to the party", not
    // "costs were lower").
    bool nounPhraseFollows(const CleanupLine& tokens, std::size_t index) const {
        if (index + 1 >= tokens.size() || !model_) return false;
        const std::string& noun = tokens[index + 1].key;
        if (!isContentKey(noun) || clauseWords().contains(noun) || CleanupText::isContractedSubject(noun)) return false;
        const std::string_view start[1] = {platform::NgramModel::sentenceStart};
        const std::optional<double> opens = model_->log10Probability(noun, start);
        // A word the model lacks ("jewellery" in a model of American
        // spelling) shows no sentence opening: kept, "period" loses nothing,
        // where a full stop would cut the speaker's phrase in two.
        if (opens && *opens >= sentenceOpenerLikelihood) return false;
        if (index + 2 >= tokens.size()) return true;
        const std::string& after = tokens[index + 2].key;
        return !auxiliaries().contains(after) && !isNegation(after) && !objectPronouns().contains(after) &&
               !isClauseSubject(after);
    }

    // Whether a spoken "period" that the word lists leave open is the
    // speaker's word. A sentence opening after it ("the", "she", "please",
    // "costs were") shows the full stop, and only the surest signs of the
    // noun outweigh that: a determiner right before it ("its period"), a
    // sentence that would be no more than "the test" or "our warm up", a span
    // after "during the" or "within the", a phrase still wanting its noun
    // ("in the victorian period the city grew"). Where nothing opens after
    // it, it stays a word unless the evidence says full stop. The sentence's
    // shape keeps it: those signs, a span after "over the", a preposition
    // after it ("the review period by"). The word model keeps it where it finds the
    // noun likely after the two words before; said last after a noun phrase
    // ("the georgian period"), where no next sentence shows a stop, on
    // weaker evidence.
    bool keepsPeriodAsWord(const CleanupLine& tokens, std::size_t index) const {
        const std::vector<const Piece*> sentence = sentenceSoFar();
        const std::string* next = nullptr;
        if (index + 1 < tokens.size() &&
            !SpokenCommands::recognise(tokens, index + 1, lastWord(), options_, reversals_.empty()))
            next = &tokens[index + 1].key;
        const bool nextOpensSentence = next && opensSentence(tokens, index + 1);
        // Right after a determiner, a possessive or a question word that asks
        // for a noun ("its period features", "our period", "what period"),
        // "period" is the noun; no sentence ends there.
        if (!sentence.empty()) {
            const std::string& before = sentence.back()->word.key;
            if (before != "her" &&
                (determiners().contains(before) || isPossessive(before) || before == "what" || before == "which"))
                return true;
        }
        // A determiner and one or two words before "period" that open no
        // clause: a noun phrase that names a span ("the summer period", "our
        // accounting period", "the warm up period").
        const std::optional<std::size_t> determiner = nounPhraseStart(sentence);
        const bool afterNounPhrase = determiner.has_value();
        const std::string* beforePhrase =
            determiner && *determiner > 0 ? &sentence[*determiner - 1]->word.key : nullptr;
        // A sentence is never no more than that noun phrase ("the billing
        // period the client agreed to").
        if (determiner == 0u) return true;
        if (nextOpensSentence) {
            // "during the holiday period the office closes"; "over" or
            // "across" is as often a verb's ("knocked over the vase").
            static const WordSet onlySpans{"during", "within", "throughout", "amid"};
            if (beforePhrase && onlySpans.contains(*beforePhrase)) return true;
        } else {
            if (beforePhrase && spanPrepositions().contains(*beforePhrase)) return true;
            if (next && prepositions().contains(*next)) return true;
        }
        if (!model_) return false;
        // The phrase still wants its noun ("from the ming period", "a lovely
        // period building"): "period" is it.
        const std::optional<bool> hasItsNoun = afterNounPhrase ? endsOnItsNoun(sentence) : std::nullopt;
        if (hasItsNoun == false) return true;
        if (nextOpensSentence) return false;
        // "she wore period dress", "he loves watching period films", "a room
        // of period furniture": a verb or a preposition still wanting its
        // object, and then the noun "period" describes.
        if (next && (endsOnVerbAfterSubject(sentence) || wantsAnObject(sentence)) && nounPhraseFollows(tokens, index))
            return true;
        const std::optional<double> p = likelihoodHere("period");
        if (!p) return true;
        // Said last after a noun phrase with its noun ("i attached the
        // invoice period"), the full stop is what the words show; only a
        // span the model knows ("the holiday period") keeps the noun. Where
        // the model cannot tell whether the phrase has its noun, the noun
        // needs less.
        if (!next && afterNounPhrase && !hasItsNoun) return *p >= periodNounLikelihoodLast;
        // Said last after a phrase that seldom ends a sentence ("we had a
        // quiet", "it was a busy"), the words still want their noun: a full
        // stop there would leave the sentence without it.
        if (!next && afterNounPhrase) {
            const std::optional<double> ends = likelihoodHere(platform::NgramModel::sentenceEnd);
            if (ends && *ends < phraseEndLikelihood) return true;
        }
        return *p >= periodNounLikelihood;
    }

    // Whether the sentence so far ends on a preposition, which wants the
    // noun phrase after it ("a room of", "made from").
    static bool wantsAnObject(const std::vector<const Piece*>& sentence) {
        static const WordSet objectTakers{"of", "in", "for", "from", "to", "into", "about", "like"};
        if (sentence.empty()) return false;
        const std::string& last = sentence.back()->word.key;
        return objectTakers.contains(last) || prepositions().contains(last);
    }

    // "scratch that", "never mind" and "forget it" are ordinary English too
    // ("never mind the noise", "scratch that idea", "don't forget that the
    // keys ..."). They act as a command only where they stand as one: at the
    // end of the line, in front of another command, or between two clauses
    // where a new start follows ("...for us forget that we will eat at
    // home") or what follows takes up what it replaces ("i bought milk
    // scratch that i bought bread"). Never where the words before make them
    // the verb of the sentence.
    bool standsAsCommand(const CleanupLine& tokens, std::size_t index, std::size_t length) const {
        const std::string* previous = lastWord();
        const Piece* previousPiece = lastWordPiece();
        if (previousPiece && !CleanupText::endsClause(previousPiece->word.text) && leadsIntoVerb(tokens[index].key))
            return false;
        if (isReply(tokens, index) && wavesAway(scratchStart())) return false;
        const std::size_t next = index + length;
        if (next >= tokens.size()) return true;
        // The scratch itself can be taken back by an undo that follows.
        if (SpokenCommands::recognise(tokens, next, previous, options_, false)) return true;
        const std::size_t from = scratchStart();
        // Nothing to throw away, and the words go on: they are the speaker's.
        if (from == pieces_.size()) return false;
        const Piece* first = nullptr;
        for (std::size_t k = from; k < pieces_.size() && !first; ++k)
            if (pieces_[k].kind == Piece::Kind::word) first = &pieces_[k];
        if (!first) return false;
        // The words scratched are a clause of their own, after a comma or a
        // full stop ("said, hi, scratch that, ok").
        if (from > 0 && !partJoiners().contains(first->word.key) &&
            (pieces_[from - 1].kind != Piece::Kind::word || CleanupText::endsClause(pieces_[from - 1].word.text)))
            return true;
        // What follows says the scratched words again, from their first word:
        // a word that carries meaning, or two words ("i bought milk scratch
        // that i bought bread").
        if (tokens[next].key == first->word.key) {
            if (isContentKey(first->word.key)) return true;
            const Piece* second = nullptr;
            for (std::size_t k = static_cast<std::size_t>(first - pieces_.data()) + 1; k < pieces_.size() && !second;
                 ++k)
                if (pieces_[k].kind == Piece::Kind::word) second = &pieces_[k];
            if (second && next + 1 < tokens.size() && tokens[next + 1].key == second->word.key) return true;
        }
        if (isNounPhraseSubject(from)) return false;
        // A new sentence follows one that could end where the phrase stands:
        // on a word of meaning or an object, not on "but" or "to" ("want to
        // grab lunch never mind i already ate").
        if (previousPiece && canEndSentence(previousPiece->word.key) && next + 1 < tokens.size() &&
            isClauseSubject(tokens[next].key))
            return true;
        for (std::size_t t = next; t < std::min(next + 2, tokens.size()); ++t) {
            if (!isContentKey(tokens[t].key)) continue;
            for (std::size_t k = from; k < pieces_.size(); ++k)
                if (pieces_[k].kind == Piece::Kind::word && pieces_[k].word.key == tokens[t].key) return true;
        }
        return false;
    }

    // "forget it" and "never mind" are also said to someone as a reply:
    // after a clause that waves something away ("no need to pay me back",
    // "don't thank me", "it was nothing") they agree with it, and what
    // follows goes on with it ("we're square"). Cancelling that clause
    // would say the opposite, so the words are the speaker's.
    static bool isReply(const CleanupLine& tokens, std::size_t index) {
        const std::string& first = tokens[index].key;
        if (first == "nevermind") return true;
        if (index + 1 >= tokens.size()) return false;
        const std::string& second = tokens[index + 1].key;
        return (first == "forget" && second == "it") || (first == "never" && second == "mind");
    }
    bool wavesAway(std::size_t from) const {
        for (std::size_t k = from; k < pieces_.size(); ++k)
            if (pieces_[k].kind == Piece::Kind::word && isNegation(pieces_[k].word.key)) return true;
        return false;
    }

    // Whether the words before a scratch phrase whose first word is `word`
    // make it the verb of their sentence.
    bool leadsIntoVerb(const std::string& word) const {
        const Piece* previous = lastWordPiece();
        if (!previous) return false;
        if (scratchVerbBefore().contains(previous->word.key) || isContractedModal(previous->word.key) ||
            negatesVerb(&previous->word.key))
            return true;
        const Piece* twoBack = wordPieceBefore(static_cast<std::size_t>(previous - pieces_.data()));
        if (twoBack && !CleanupText::endsClause(twoBack->word.text) &&
            (modals().contains(twoBack->word.key) || isContractedModal(twoBack->word.key)) &&
            !CleanupText::functionWords().contains(previous->word.key))
            return true;
        if (objectPronouns().contains(previous->word.key)) {
            const Piece* before = wordPieceBefore(static_cast<std::size_t>(previous - pieces_.data()));
            return before && !CleanupText::endsClause(before->word.text) && bareVerbTakers().contains(before->word.key);
        }
        // "never" is too common a word for its likelihood to tell.
        if (word == "never" || word == "nevermind") return false;
        const std::optional<double> p = likelihoodHere(word);
        return p && *p >= scratchVerbLikelihood;
    }

    // Whether the part from `from` on, the words a scratch would throw
    // away, is no more than a noun phrase ("my parents", "most people",
    // "children"): then it is the subject, and the phrase after it its verb
    // ("my parents forget that i moved").
    bool isNounPhraseSubject(std::size_t from) const {
        std::vector<const Piece*> words;
        for (std::size_t k = from; k < pieces_.size(); ++k) {
            if (pieces_[k].kind != Piece::Kind::word || CleanupText::endsClause(pieces_[k].word.text)) return false;
            words.push_back(&pieces_[k]);
        }
        std::size_t first = 0;
        if (first < words.size() && partJoiners().contains(words[first]->word.key)) ++first;
        // "my parents", "most people", "all the kids"
        for (int k = 0; k < 2 && first < words.size(); ++k) {
            const std::string& key = words[first]->word.key;
            if (!determiners().contains(key) && !quantifiers().contains(key)) break;
            ++first;
        }
        const std::size_t nouns = words.size() - first;
        if (nouns == 0 || nouns > 2) return false;
        for (std::size_t k = first; k < words.size(); ++k)
            if (CleanupText::functionWords().contains(words[k]->word.key)) return false;
        return true;
    }

    static bool canEndSentence(const std::string& key) { return isContentKey(key) || objectPronouns().contains(key); }

    void carryOut(SpokenCommandName name) {
        switch (name) {
        case SpokenCommandName::newParagraph: insert(Piece::newline(2)); break;
        case SpokenCommandName::newLine: insert(Piece::newline(1)); break;
        case SpokenCommandName::comma: insert(Piece::mark(",")); break;
        case SpokenCommandName::period: insert(Piece::mark(".")); break;
        case SpokenCommandName::scratchThat:
        case SpokenCommandName::neverMind:
        case SpokenCommandName::forgetThat:
        case SpokenCommandName::deleteThat: scratch(); break;
        case SpokenCommandName::capitaliseThat:
            for (std::size_t k = pieces_.size(); k-- > 0;) {
                if (pieces_[k].kind != Piece::Kind::word) continue;
                reversals_.push_back(RestoreWord{pieces_[k].word, k});
                pieces_[k].word.rewrite(CleanupText::capitalisingFirstLetter(pieces_[k].word.text));
                break;
            }
            break;
        case SpokenCommandName::undo:
            if (!reversals_.empty()) {
                Reversal last = std::move(reversals_.back());
                reversals_.pop_back();
                reverse(std::move(last));
            }
            break;
        }
    }

    void insert(Piece piece) {
        reversals_.push_back(RemoveInserted{pieces_.size()});
        pieces_.push_back(std::move(piece));
    }

    static bool isSoftBreak(const Piece& piece) {
        if (piece.kind == Piece::Kind::punctuation) return piece.word.text == ",";
        if (piece.kind != Piece::Kind::word) return false;
        const std::string_view mark = CleanupText::finalMark(piece.word.text);
        return mark == "," || mark == ";" || mark == ":";
    }

    // Where a scratch would start: back to the last clause boundary, one soft
    // break right before the command passed over, and never past a joiner
    // that opens the part with its subject ("and they", "but I"). Also never
    // past a "period" kept as a word, a contracted subject after a joiner
    // ("and i'll") or a subject after a word that could end a sentence:
    // without marks the last boundary is often the dictation's start, and
    // the sentences before the one scratched would go too.
    std::size_t scratchStart() const {
        std::size_t from = pieces_.size();
        if (from > 0 && isSoftBreak(pieces_[from - 1])) --from;
        while (from > 0) {
            const Piece& last = pieces_[from - 1];
            if (last.kind != Piece::Kind::word) break;
            if (CleanupText::endsClause(last.word.text) || last.possibleStop) break;
            if (from < pieces_.size() && partJoiners().contains(last.word.key) &&
                pieces_[from].kind == Piece::Kind::word && isPartSubject(pieces_[from].word.key))
                break;
            --from;
            // A subject after a word that could end a sentence opens the one
            // the scratch stands in; nothing before it goes.
            if (isSentenceSubject(last.word.key) && from > 0 && pieces_[from - 1].kind == Piece::Kind::word &&
                !CleanupText::endsClause(pieces_[from - 1].word.text) && canEndSentence(pieces_[from - 1].word.key))
                break;
        }
        return from;
    }

    void scratch() {
        const std::size_t from = scratchStart();
        std::vector<Piece> inOrder(std::make_move_iterator(pieces_.begin() + static_cast<std::ptrdiff_t>(from)),
                                   std::make_move_iterator(pieces_.end()));
        pieces_.erase(pieces_.begin() + static_cast<std::ptrdiff_t>(from), pieces_.end());
        reversals_.push_back(PutBack{inOrder, pieces_.size(), scratched_.size()});
        for (const Piece& piece : inOrder)
            if (piece.kind == Piece::Kind::word) scratched_.push_back(piece.word.text);
    }

    void reverse(Reversal reversal) {
        if (auto* r = std::get_if<RemoveInserted>(&reversal)) {
            if (r->at < pieces_.size()) pieces_.erase(pieces_.begin() + static_cast<std::ptrdiff_t>(r->at));
        } else if (auto* p = std::get_if<PutBack>(&reversal)) {
            if (p->at > pieces_.size()) return;
            pieces_.insert(pieces_.begin() + static_cast<std::ptrdiff_t>(p->at), p->pieces.begin(), p->pieces.end());
            if (p->scratchedCount < scratched_.size()) scratched_.resize(p->scratchedCount);
        } else if (auto* w = std::get_if<RestoreWord>(&reversal)) {
            if (w->at < pieces_.size()) pieces_[w->at] = Piece::wordPiece(std::move(w->word));
        }
    }

    // Words go on the current line; a mark joins the last word of the line,
    // in place of a clause mark that word already ends with, or stands as a
    // word of its own at the start of a line; a break starts new lines.
    CleanupLines render() {
        CleanupLines out;
        out.lines.emplace_back();
        for (Piece& piece : pieces_) {
            switch (piece.kind) {
            case Piece::Kind::word: out.lines.back().push_back(std::move(piece.word)); break;
            case Piece::Kind::punctuation: {
                CleanupLine& line = out.lines.back();
                if (line.empty()) {
                    line.push_back(std::move(piece.word));
                    break;
                }
                CleanupWord& last = line.back();
                if (!last.text.empty() && CleanupText::isClauseEnder(std::string_view(&last.text.back(), 1)))
                    last.dropFinalMark();
                last.appendMark(piece.word.text);
                break;
            }
            case Piece::Kind::newline:
                for (int k = 0; k < piece.breaks; ++k) out.lines.emplace_back();
                break;
            }
        }
        out.normalizeBlankLines();
        return out;
    }

    SpokenCommandOptions options_;
    std::shared_ptr<const platform::NgramModel> model_;
    std::vector<Piece> pieces_;
    std::vector<SpokenCommandName> applied_;
    std::vector<std::string> scratched_;
    std::vector<Reversal> reversals_;
};

} // namespace

bool SpokenCommands::isPeriodNounLead(std::string_view word) { return periodBefore().contains(word); }

std::optional<SpokenCommands::Recognised> SpokenCommands::recognise(const std::vector<std::string>& tokens,
                                                                    std::size_t index,
                                                                    const std::optional<std::string>& previousWord,
                                                                    const SpokenCommandOptions& options,
                                                                    bool reversalStackEmpty) {
    CleanupLine words;
    words.reserve(tokens.size());
    for (const std::string& token : tokens) words.emplace_back(token);
    return recognise(words, index, previousWord ? &*previousWord : nullptr, options, reversalStackEmpty);
}

std::optional<SpokenCommands::Recognised> SpokenCommands::recognise(const CleanupLine& tokens, std::size_t index,
                                                                    const std::string* previousWord,
                                                                    const SpokenCommandOptions& options,
                                                                    bool reversalStackEmpty) {
    if (index >= tokens.size()) return std::nullopt;
    const auto at = [&](std::size_t k) -> const std::string* { return k < tokens.size() ? &tokens[k].key : nullptr; };
    const std::string& w = tokens[index].key;
    const std::string* w1 = at(index + 1);
    const std::string* w2 = at(index + 2);
    const std::string* p = previousWord;
    using N = SpokenCommandName;

    // Past the word lists: after a possessive "new line" is the noun, and after a negation the
    // phrase is the sentence's verb; as a command either would drop the speaker's words.
    if (w1) {
        if (options.newParagraph && w == "new" && *w1 == "paragraph" && notIn(lineBefore(), p) &&
            notIn(paragraphAfter(), w2) && !isLineNounAfter(p))
            return Recognised{N::newParagraph, 2};
        if (options.newLine && w == "new" && *w1 == "line" && notIn(lineBefore(), p) && notIn(lineAfter(), w2) &&
            !isLineNounAfter(p))
            return Recognised{N::newLine, 2};
        if (options.scratchThat && w == "scratch" && *w1 == "that") return Recognised{N::scratchThat, 2};
        if (options.neverMind && w == "never" && *w1 == "mind") return Recognised{N::neverMind, 2};
        if (options.forgetThat && w == "forget" && (*w1 == "that" || *w1 == "it")) return Recognised{N::forgetThat, 2};
        if (options.deleteThat && w == "delete" && *w1 == "that" && notIn(deleteBefore(), p) && !negatesVerb(p) &&
            notIn(deleteAfter(), w2))
            return Recognised{N::deleteThat, 2};
        if (options.capitaliseThat && (w == "capitalise" || w == "capitalize") && *w1 == "that" && p &&
            notIn(capitaliseBefore(), p) && !negatesVerb(p) && notIn(capitaliseAfter(), w2))
            return Recognised{N::capitaliseThat, 2};
    }
    if (options.undo && w == "undo" && !reversalStackEmpty && notIn(undoBefore(), p) && !negatesVerb(p) &&
        notIn(undoAfter(), w1))
        return Recognised{N::undo, 1};
    if (options.newLine && w == "newline" && notIn(lineBefore(), p) && notIn(lineAfter(), w1) && !isLineNounAfter(p))
        return Recognised{N::newLine, 1};
    if (options.neverMind && w == "nevermind") return Recognised{N::neverMind, 1};
    if (options.comma && w == "comma" && p && notIn(commaBefore(), p) && notIn(commaAfter(), w1))
        return Recognised{N::comma, 1};
    if (options.period && w == "period" && p && notIn(periodBefore(), p) && notIn(periodAfter(), w1))
        return Recognised{N::period, 1};
    return std::nullopt;
}

SpokenCommandResult SpokenCommands::apply(std::string_view text, const SpokenCommandOptions& options) {
    SpokenCommandLines done = applyToLines(CleanupLines::of(text), options);
    return SpokenCommandResult{done.lines.text(), std::move(done.applied), std::move(done.scratchedWords)};
}

SpokenCommandLines SpokenCommands::applyToLines(CleanupLines lines, const SpokenCommandOptions& options) {
    if (lines.wordCount() == 0) return {};
    return Run(options).run(std::move(lines));
}

} // namespace quillotte
