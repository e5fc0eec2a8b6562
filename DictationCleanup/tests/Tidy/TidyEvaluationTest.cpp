// Runs the evaluation transcripts of TidyEvaluation.txt through the
// rule-based engine's tidy-up, as the application's engine would for the
// case's kind: every spoken command on, questions told by how they open, the
// recogniser's word model telling a command from the same words in a
// sentence.
#include "DictationCleanup/Commands/CommandWordModel.h"
#include "DictationCleanup/Commands/SpokenCommandName.h"
#include "DictationCleanup/Commands/SpokenCommandOptions.h"
#include "DictationCleanup/Delivery/DictationCleanupContext.h"
#include "DictationCleanup/Rules/DictionaryRules.h"
#include "DictationCleanup/Text/CleanupText.h"
#include "DictationCleanup/Tidy/RuleBasedTidyUp.h"
#include "Platform/Speech/PocketsphinxNgramModel.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace quillotte {
namespace {

struct EvaluationCase {
    std::string name;
    AppCategory kind = AppCategory::prose;
    std::vector<std::string> dictionary;
    std::string input;
    std::string expected;
    std::string family;
    // Why the clean-up still gets this case wrong; empty when it gets it right.
    std::string miss;
    int line = 0;
};

std::string unescaped(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::vector<std::string> splitDictionary(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = text.find(" ; ", from);
        lines.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return lines;
        from = at + 3;
    }
}

// Reads the file; a malformed line is a failure of its own, with its number.
std::vector<EvaluationCase> readCases(const std::string& path) {
    std::ifstream file(path);
    EXPECT_TRUE(file) << "cannot read " << path;
    std::vector<EvaluationCase> cases;
    std::string line;
    int number = 0;
    while (std::getline(file, line)) {
        ++number;
        if (line.empty() || line.front() == '#') continue;
        if (line.starts_with("case ")) {
            std::istringstream words(line.substr(5));
            EvaluationCase next;
            std::string kind;
            words >> next.name >> kind;
            const auto category = fromRawValue<AppCategory>(kind);
            EXPECT_TRUE(category.has_value()) << path << ':' << number << ": unknown kind \"" << kind << '"';
            next.kind = category.value_or(AppCategory::prose);
            next.line = number;
            cases.push_back(std::move(next));
            continue;
        }
        const std::size_t colon = line.find(": ");
        if (cases.empty() || colon == std::string::npos) {
            ADD_FAILURE() << path << ':' << number << ": expected \"case\" or \"field: value\"";
            continue;
        }
        EvaluationCase& current = cases.back();
        const std::string field = line.substr(0, colon);
        const std::string value = line.substr(colon + 2);
        if (field == "in") {
            current.input = value;
        } else if (field == "out") {
            current.expected = unescaped(value);
        } else if (field == "dictionary") {
            current.dictionary = splitDictionary(value);
        } else if (field == "family") {
            current.family = value;
        } else if (field == "miss") {
            current.miss = value;
        } else {
            ADD_FAILURE() << path << ':' << number << ": unknown field \"" << field << '"';
        }
    }
    return cases;
}

// One word of a text: its comparison form and the marks written after it,
// line breaks included ("\n").
struct MarkedWord {
    std::string word;
    std::string marks;
};

std::vector<MarkedWord> markedWords(const std::string& text) {
    std::vector<MarkedWord> out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\n') {
            if (!out.empty()) out.back().marks += '\n';
            ++i;
            continue;
        }
        if (text[i] == ' ' || text[i] == '\t') {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '\n') ++end;
        const std::string token = text.substr(i, end - i);
        std::string word = CleanupText::normalizedWord(token);
        std::size_t markFrom = token.size();
        while (markFrom > 0 && std::ispunct(static_cast<unsigned char>(token[markFrom - 1]))) --markFrom;
        const std::string marks = token.substr(markFrom);
        if (word.empty()) {
            if (!out.empty()) out.back().marks += marks;
        } else {
            out.push_back(MarkedWord{std::move(word), marks});
        }
        i = end;
    }
    return out;
}

// The longest common run of words of `a` and `b`, as pairs of indices.
std::vector<std::pair<std::size_t, std::size_t>> alignment(const std::vector<MarkedWord>& a,
                                                           const std::vector<MarkedWord>& b) {
    std::vector<std::vector<std::size_t>> table(a.size() + 1, std::vector<std::size_t>(b.size() + 1, 0));
    for (std::size_t i = a.size(); i-- > 0;)
        for (std::size_t j = b.size(); j-- > 0;)
            table[i][j] = a[i].word == b[j].word ? table[i + 1][j + 1] + 1 : std::max(table[i + 1][j], table[i][j + 1]);
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].word == b[j].word) {
            pairs.emplace_back(i++, j++);
        } else if (table[i + 1][j] >= table[i][j + 1]) {
            ++i;
        } else {
            ++j;
        }
    }
    return pairs;
}

// Which words of `a` the longest common run with `b` keeps.
std::vector<bool> keptIn(const std::vector<MarkedWord>& a, const std::vector<MarkedWord>& b) {
    std::vector<bool> kept(a.size(), false);
    for (const auto& [i, j] : alignment(a, b)) kept[i] = true;
    return kept;
}

struct Tally {
    std::size_t right = 0;
    std::size_t of = 0;
    void add(bool ok) {
        right += ok ? 1 : 0;
        ++of;
    }
    void add(const Tally& other) {
        right += other.right;
        of += other.of;
    }
    std::string text() const { return fmt::format("{}/{}", right, of); }
};

// How one spoken command phrase of the transcript was used: the careful
// reader obeys it (its words are gone from the reader's text) or keeps it
// as the speaker's words.
struct CommandUse {
    SpokenCommandName name;
    bool command = false;
    bool handledAlike = false;
};

// The measures of one case against the careful reader's text.
struct CaseScore {
    Tally words; // the reader's words that the clean-up keeps, in order
    Tally marks; // marks and breaks after the words, where either text has one
    std::vector<CommandUse> commands;
};

// The spoken command phrases in a transcript, two-word phrases first, with
// the positions of their words.
std::vector<std::pair<SpokenCommandName, std::vector<std::size_t>>>
commandPhrases(const std::vector<MarkedWord>& words, const SpokenCommandOptions& options) {
    std::vector<std::pair<SpokenCommandName, std::vector<std::size_t>>> found;
    std::size_t i = 0;
    while (i < words.size()) {
        bool matched = false;
        for (std::size_t length : {2u, 1u}) {
            for (SpokenCommandName name : allCases<SpokenCommandName>()) {
                if (matched || !options.isOn(name)) continue;
                for (std::string_view phrase : phrases(name)) {
                    std::vector<std::string> parts;
                    std::istringstream split{std::string(phrase)};
                    for (std::string part; split >> part;) parts.push_back(part);
                    if (parts.size() != length || i + length > words.size()) continue;
                    bool same = true;
                    for (std::size_t k = 0; k < length; ++k) same = same && words[i + k].word == parts[k];
                    if (!same) continue;
                    std::vector<std::size_t> at;
                    for (std::size_t k = 0; k < length; ++k) at.push_back(i + k);
                    found.emplace_back(name, std::move(at));
                    matched = true;
                    break;
                }
            }
            if (matched) {
                i += length;
                break;
            }
        }
        if (!matched) ++i;
    }
    return found;
}

CaseScore score(const std::string& input, const std::string& expected, const std::string& tidied,
                const SpokenCommandOptions& options) {
    CaseScore result;
    const std::vector<MarkedWord> said = markedWords(input);
    const std::vector<MarkedWord> want = markedWords(expected);
    const std::vector<MarkedWord> got = markedWords(tidied);

    const auto pairs = alignment(want, got);
    result.words = Tally{pairs.size(), want.size()};
    std::vector<bool> wantAligned(want.size(), false), gotAligned(got.size(), false);
    for (const auto& [i, j] : pairs) {
        wantAligned[i] = gotAligned[j] = true;
        if (!want[i].marks.empty() || !got[j].marks.empty()) result.marks.add(want[i].marks == got[j].marks);
    }
    for (std::size_t i = 0; i < want.size(); ++i)
        if (!wantAligned[i] && !want[i].marks.empty()) result.marks.add(false);
    for (std::size_t j = 0; j < got.size(); ++j)
        if (!gotAligned[j] && !got[j].marks.empty()) result.marks.add(false);

    const std::vector<bool> readerKeeps = keptIn(said, want);
    const std::vector<bool> cleanupKeeps = keptIn(said, got);
    for (const auto& [name, at] : commandPhrases(said, options)) {
        bool readerKeptAll = true, cleanupKeptAll = true;
        for (std::size_t k : at) {
            readerKeptAll = readerKeptAll && readerKeeps[k];
            cleanupKeptAll = cleanupKeptAll && cleanupKeeps[k];
        }
        result.commands.push_back(CommandUse{name, !readerKeptAll, readerKeptAll == cleanupKeptAll});
    }
    return result;
}

// Commands obeyed and plain uses kept, over some cases.
struct UseTally {
    Tally obeyed;
    Tally kept;
    void add(const CommandUse& use) { (use.command ? obeyed : kept).add(use.handledAlike); }
};

TEST(TidyEvaluationScore, CountsWordsMarksAndCommandsApart) {
    const SpokenCommandOptions options = DictationCleanupContext::commandOptions();
    // The word "period" kept where the reader obeys it: every word kept, the
    // command missed, the full stop lost.
    const CaseScore keptWord =
        score("we ran out of time period they will finish", "We ran out of time. They will finish.",
              "We ran out of time period they will finish.", options);
    EXPECT_EQ(keptWord.words.text(), "8/8");
    EXPECT_EQ(keptWord.marks.text(), "1/2");
    ASSERT_EQ(keptWord.commands.size(), 1u);
    EXPECT_TRUE(keptWord.commands[0].command);
    EXPECT_FALSE(keptWord.commands[0].handledAlike);
    // The noun taken for a stop: a word lost, a mark too many.
    const CaseScore lostWord =
        score("the test period went well", "The test period went well.", "The test. Went well.", options);
    EXPECT_EQ(lostWord.words.text(), "4/5");
    EXPECT_EQ(lostWord.marks.text(), "1/2");
    ASSERT_EQ(lostWord.commands.size(), 1u);
    EXPECT_FALSE(lostWord.commands[0].command);
    EXPECT_FALSE(lostWord.commands[0].handledAlike);
    // A scratch obeyed as the reader obeys it; a line break is a mark.
    const CaseScore obeyed =
        score("hi new line bring milk scratch that bring bread", "Hi\nBring bread.", "Hi\nBring bread.", options);
    EXPECT_EQ(obeyed.words.text(), "3/3");
    EXPECT_EQ(obeyed.marks.text(), "2/2");
    ASSERT_EQ(obeyed.commands.size(), 2u);
    EXPECT_EQ(obeyed.commands[0].name, SpokenCommandName::newLine);
    EXPECT_EQ(obeyed.commands[1].name, SpokenCommandName::scratchThat);
    EXPECT_TRUE(obeyed.commands[1].command && obeyed.commands[1].handledAlike);
}

TEST(TidyEvaluation, GivesWhatACarefulReaderAccepts) {
    const std::vector<EvaluationCase> cases = readCases(QUILLOTTE_TIDY_EVALUATION_FILE);
    EXPECT_GE(cases.size(), 40u);
    // The application's model: pocketsphinx-en-us is a dependency of the build.
    auto model = platform::PocketsphinxNgramModel::shared();
    ASSERT_TRUE(model) << "the recogniser's word model did not load";
    const CommandWordModel::Scope scope(model);
    const SpokenCommandOptions options = DictationCleanupContext::commandOptions();
    Tally exact, words, marks;
    UseTally all;
    std::map<std::string, UseTally> byCommand, byFamily;
    std::string misses;
    std::size_t marked = 0;
    for (const EvaluationCase& c : cases) {
        SCOPED_TRACE(c.name + " (TidyEvaluation.txt:" + std::to_string(c.line) + ")");
        EXPECT_FALSE(c.input.empty());
        const std::string tidied = RuleBasedTidyUp::tidy(c.input, c.kind, DictionaryRules::parse(c.dictionary), options,
                                                         QuestionMarkRule::openingWord);
        const CaseScore s = score(c.input, c.expected, tidied, options);
        exact.add(tidied == c.expected);
        words.add(s.words);
        marks.add(s.marks);
        for (const CommandUse& use : s.commands) {
            all.add(use);
            byCommand[std::string(caseName(use.name))].add(use);
            if (!c.family.empty()) byFamily[c.family].add(use);
        }
        if (c.miss.empty()) {
            EXPECT_EQ(tidied, c.expected);
        } else {
            // A known miss stays one until the clean-up gets it right; then
            // its mark goes.
            ++marked;
            EXPECT_NE(tidied, c.expected) << "now as the careful reader writes it: remove its miss mark";
            misses += fmt::format("  miss {}: words {}, marks {}: {}\n    gives: {}\n", c.name, s.words.text(),
                                  s.marks.text(), c.miss, tidied);
        }
    }
    // How close the clean-up comes to the careful reader, for the record.
    const std::string figure =
        fmt::format("{} cases, {} as a careful reader writes them ({} marked as misses); words kept {}, marks right "
                    "{}, commands obeyed {}, plain uses kept {}",
                    cases.size(), exact.right, marked, words.text(), marks.text(), all.obeyed.text(), all.kept.text());
    RecordProperty("figure", figure);
    std::cout << "TidyEvaluation: " << figure << '\n';
    std::cout << "  command          obeyed  plain kept\n";
    for (const auto& [name, t] : byCommand)
        std::cout << fmt::format("  {:<16} {:>7} {:>11}\n", name, t.obeyed.text(), t.kept.text());
    std::cout << "  family           obeyed  plain kept\n";
    for (const auto& [name, t] : byFamily)
        std::cout << fmt::format("  {:<16} {:>7} {:>11}\n", name, t.obeyed.text(), t.kept.text());
    std::cout << misses;
}

} // namespace
} // namespace quillotte
