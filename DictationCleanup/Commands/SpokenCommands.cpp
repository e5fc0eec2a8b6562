#include "DictationCleanup/Commands/SpokenCommands.h"

#include "DictationCleanup/Text/CleanupText.h"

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
const WordSet& periodAfter() {
    static const WordSet s{"of",     "in",    "for",   "after",  "before", "when",  "where", "between", "from",
                           "to",     "ends",  "ended", "starts", "started", "begins", "began", "lasted", "lasts",
                           "was",    "is",    "will",  "we",     "they",   "runs",  "ran"};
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
const WordSet& capitaliseAfter() {
    static const WordSet s{"word",  "words", "name",  "names", "letter", "line", "one",  "sentence",
                           "heading", "title", "column", "field", "for",   "in",   "as",   "if",
                           "and",   "or",    "too",   "when",  "where",  "because", "so"};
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

bool notIn(const WordSet& set, const std::optional<std::string>& word) { return !word || !set.contains(*word); }

struct Piece {
    enum class Kind { word, punctuation, newline };
    Kind kind = Kind::word;
    std::string text;  // the word, or the mark
    int breaks = 0;    // for newline: 1 or 2

    static Piece word(std::string t) { return {Kind::word, std::move(t), 0}; }
    static Piece mark(std::string m) { return {Kind::punctuation, std::move(m), 0}; }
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
    std::string text;
    std::size_t at = 0;
};
using Reversal = std::variant<RemoveInserted, PutBack, RestoreWord>;

struct LineBlock {
    std::size_t breaksBefore = 0;
    std::vector<std::string> tokens;
};

std::vector<LineBlock> lineBlocks(std::string_view text) {
    std::vector<LineBlock> blocks;
    bool made = false;
    std::size_t skipped = 0;
    for (const std::string& line : CleanupText::lines(text)) {
        std::vector<std::string> tokens = CleanupText::words(line);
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
    explicit Run(const SpokenCommandOptions& options) : options_(options) {}

    SpokenCommandResult run(std::string_view text) {
        for (const LineBlock& block : lineBlocks(text)) {
            if (block.breaksBefore > 0 && !pieces_.empty())
                pieces_.push_back(Piece::newline(static_cast<int>(std::min<std::size_t>(block.breaksBefore, 2))));
            std::size_t i = 0;
            while (i < block.tokens.size()) {
                const auto command =
                    SpokenCommands::recognise(block.tokens, i, lastWord(), options_, reversals_.empty());
                if (!command) {
                    pieces_.push_back(Piece::word(block.tokens[i]));
                    ++i;
                    continue;
                }
                applied_.push_back(command->name);
                carryOut(command->name);
                i += command->length;
            }
        }
        return SpokenCommandResult{render(), std::move(applied_), std::move(scratched_)};
    }

private:
    std::optional<std::string> lastWord() const {
        for (auto it = pieces_.rbegin(); it != pieces_.rend(); ++it)
            if (it->kind == Piece::Kind::word) return CleanupText::normalizedWord(it->text);
        return std::nullopt;
    }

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
                reversals_.push_back(RestoreWord{pieces_[k].text, k});
                pieces_[k].text = CleanupText::capitalisingFirstLetter(pieces_[k].text);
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
        if (piece.kind == Piece::Kind::punctuation) return piece.text == ",";
        if (piece.kind != Piece::Kind::word) return false;
        const auto mark = CleanupText::trimmedPunctuation(piece.text);
        return mark && (*mark == "," || *mark == ";" || *mark == ":");
    }

    void scratch() {
        std::vector<Piece> removed;  // most recent first
        if (!pieces_.empty() && isSoftBreak(pieces_.back())) {
            removed.push_back(std::move(pieces_.back()));
            pieces_.pop_back();
        }
        while (!pieces_.empty()) {
            const Piece& last = pieces_.back();
            if (last.kind != Piece::Kind::word) break;
            if (CleanupText::endsClause(last.text)) break;
            if (partJoiners().contains(CleanupText::normalizedWord(last.text)) && !removed.empty() &&
                removed.back().kind == Piece::Kind::word &&
                partSubjects().contains(CleanupText::normalizedWord(removed.back().text)))
                break;
            removed.push_back(std::move(pieces_.back()));
            pieces_.pop_back();
        }
        std::vector<Piece> inOrder(std::make_move_iterator(removed.rbegin()), std::make_move_iterator(removed.rend()));
        reversals_.push_back(PutBack{inOrder, pieces_.size(), scratched_.size()});
        for (const Piece& piece : inOrder)
            if (piece.kind == Piece::Kind::word) scratched_.push_back(piece.text);
    }

    void reverse(Reversal reversal) {
        if (auto* r = std::get_if<RemoveInserted>(&reversal)) {
            if (r->at < pieces_.size()) pieces_.erase(pieces_.begin() + static_cast<std::ptrdiff_t>(r->at));
        } else if (auto* p = std::get_if<PutBack>(&reversal)) {
            if (p->at > pieces_.size()) return;
            pieces_.insert(pieces_.begin() + static_cast<std::ptrdiff_t>(p->at), p->pieces.begin(), p->pieces.end());
            if (p->scratchedCount < scratched_.size()) scratched_.resize(p->scratchedCount);
        } else if (auto* w = std::get_if<RestoreWord>(&reversal)) {
            if (w->at < pieces_.size()) pieces_[w->at] = Piece::word(std::move(w->text));
        }
    }

    static void dropTrailingSpaces(std::string& out) {
        while (!out.empty() && out.back() == ' ') out.pop_back();
    }

    std::string render() const {
        std::string out;
        for (const Piece& piece : pieces_) {
            switch (piece.kind) {
            case Piece::Kind::word:
                if (!out.empty() && out.back() != '\n') out += ' ';
                out += piece.text;
                break;
            case Piece::Kind::punctuation:
                dropTrailingSpaces(out);
                if (!out.empty() && CleanupText::clauseEnders().contains(std::string(1, out.back()))) out.pop_back();
                out += piece.text;
                break;
            case Piece::Kind::newline:
                dropTrailingSpaces(out);
                out.append(static_cast<std::size_t>(piece.breaks), '\n');
                break;
            }
        }
        return CleanupText::normalizeSpacing(out);
    }

    SpokenCommandOptions options_;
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
    if (index >= tokens.size()) return std::nullopt;
    const auto at = [&](std::size_t k) -> std::optional<std::string> {
        if (k >= tokens.size()) return std::nullopt;
        return CleanupText::normalizedWord(tokens[k]);
    };
    const std::string w = *at(index);
    const std::optional<std::string> w1 = at(index + 1);
    const std::optional<std::string> w2 = at(index + 2);
    const std::optional<std::string>& p = previousWord;
    using N = SpokenCommandName;

    if (w1) {
        if (options.newParagraph && w == "new" && *w1 == "paragraph" && notIn(lineBefore(), p) &&
            notIn(paragraphAfter(), w2))
            return Recognised{N::newParagraph, 2};
        if (options.newLine && w == "new" && *w1 == "line" && notIn(lineBefore(), p) && notIn(lineAfter(), w2))
            return Recognised{N::newLine, 2};
        if (options.scratchThat && w == "scratch" && *w1 == "that") return Recognised{N::scratchThat, 2};
        if (options.neverMind && w == "never" && *w1 == "mind") return Recognised{N::neverMind, 2};
        if (options.forgetThat && w == "forget" && (*w1 == "that" || *w1 == "it")) return Recognised{N::forgetThat, 2};
        if (options.deleteThat && w == "delete" && *w1 == "that" && notIn(deleteBefore(), p) &&
            notIn(deleteAfter(), w2))
            return Recognised{N::deleteThat, 2};
        if (options.capitaliseThat && (w == "capitalise" || w == "capitalize") && *w1 == "that" && p &&
            notIn(capitaliseBefore(), p) && notIn(capitaliseAfter(), w2))
            return Recognised{N::capitaliseThat, 2};
    }
    if (options.undo && w == "undo" && !reversalStackEmpty && notIn(undoBefore(), p) && notIn(undoAfter(), w1))
        return Recognised{N::undo, 1};
    if (options.newLine && w == "newline" && notIn(lineBefore(), p) && notIn(lineAfter(), w1))
        return Recognised{N::newLine, 1};
    if (options.neverMind && w == "nevermind") return Recognised{N::neverMind, 1};
    if (options.comma && w == "comma" && p && notIn(commaBefore(), p) && notIn(commaAfter(), w1))
        return Recognised{N::comma, 1};
    if (options.period && w == "period" && p && notIn(periodBefore(), p) && notIn(periodAfter(), w1))
        return Recognised{N::period, 1};
    return std::nullopt;
}

SpokenCommandResult SpokenCommands::apply(std::string_view text, const SpokenCommandOptions& options) {
    if (CleanupText::words(text).empty()) return {};
    return Run(options).run(text);
}

} // namespace quillotte
