// Runs the evaluation transcripts of TidyEvaluation.txt through the
// rule-based engine's tidy-up, as the application's engine would for the
// case's kind: every spoken command on, questions told by how they open, the
// recogniser's word model telling a command from the same words in a
// sentence.
#include "DictationCleanup/Commands/CommandWordModel.h"
#include "DictationCleanup/Delivery/DictationCleanupContext.h"
#include "DictationCleanup/Rules/DictionaryRules.h"
#include "DictationCleanup/Text/CleanupText.h"
#include "DictationCleanup/Tidy/RuleBasedTidyUp.h"
#include "Platform/Speech/PocketsphinxNgramModel.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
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
    std::optional<std::string> gives;
    std::string why;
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
        } else if (field == "gives") {
            current.gives = unescaped(value);
        } else if (field == "why") {
            current.why = value;
        } else {
            ADD_FAILURE() << path << ':' << number << ": unknown field \"" << field << '"';
        }
    }
    return cases;
}

// The words of the careful reader's text, in order, that the clean-up's text
// also has in that order (the longest common run of comparison forms).
std::size_t wordsKept(const std::string& expected, const std::string& tidied) {
    std::vector<std::string> want, got;
    for (std::string& w : CleanupText::normalizedWords(expected))
        if (!w.empty()) want.push_back(std::move(w));
    for (std::string& w : CleanupText::normalizedWords(tidied))
        if (!w.empty()) got.push_back(std::move(w));
    std::vector<std::size_t> row(got.size() + 1, 0);
    for (const std::string& w : want) {
        std::size_t diagonal = 0;
        for (std::size_t k = 1; k <= got.size(); ++k) {
            const std::size_t above = row[k];
            row[k] = w == got[k - 1] ? diagonal + 1 : std::max(row[k], row[k - 1]);
            diagonal = above;
        }
    }
    return row[got.size()];
}

std::size_t wordCount(const std::string& text) {
    std::size_t n = 0;
    for (const std::string& w : CleanupText::normalizedWords(text)) n += w.empty() ? 0 : 1;
    return n;
}

TEST(TidyEvaluation, GivesWhatACarefulReaderAccepts) {
    const std::vector<EvaluationCase> cases = readCases(QUILLOTTE_TIDY_EVALUATION_FILE);
    EXPECT_GE(cases.size(), 40u);
    // The application's model: pocketsphinx-en-us is a dependency of the build.
    auto model = platform::PocketsphinxNgramModel::shared();
    ASSERT_TRUE(model) << "the recogniser's word model did not load";
    const CommandWordModel::Scope scope(model);
    std::size_t kept = 0, wanted = 0, exact = 0;
    for (const EvaluationCase& c : cases) {
        SCOPED_TRACE(c.name + " (TidyEvaluation.txt:" + std::to_string(c.line) + ")");
        const std::string tidied =
            RuleBasedTidyUp::tidy(c.input, c.kind, DictionaryRules::parse(c.dictionary),
                                  DictationCleanupContext::commandOptions(), QuestionMarkRule::openingWord);
        kept += wordsKept(c.expected, tidied);
        wanted += wordCount(c.expected);
        exact += tidied == c.expected ? 1 : 0;
        EXPECT_FALSE(c.input.empty());
        if (c.gives) {
            // A known shortfall: it must still be one, and say why.
            EXPECT_NE(*c.gives, c.expected);
            EXPECT_FALSE(c.why.empty());
            EXPECT_EQ(tidied, *c.gives) << "expected by a careful reader: " << c.expected;
        } else {
            EXPECT_EQ(tidied, c.expected);
        }
    }
    // How close the clean-up comes to the careful reader, for the record.
    const std::string figure = fmt::format("{} cases, {} as a careful reader writes them; words kept {}/{} ({:.1f}%)",
                                           cases.size(), exact, kept, wanted, wanted ? 100.0 * kept / wanted : 0.0);
    RecordProperty("wordsKept", figure);
    std::cout << "TidyEvaluation: " << figure << '\n';
}

} // namespace
} // namespace quillotte
