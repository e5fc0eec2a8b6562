// quillotte-tidy: prints the rule-based clean-up of the transcript read on
// standard input, exactly as the rule-based clean-up engine would insert it.
//
//   quillotte-tidy [--kind KIND] [--question-rule RULE] [--dictionary FILE] < transcript
//
// KIND is a writing kind (aiPrompt, workChat, personalChat, email, prose,
// codeAndTerminal; default prose), RULE openingWord (default) or
// questionMark, FILE a dictionary with one term or "spoken => written" rule
// a line.

#include "DictationCleanup/Tidy/RuleBasedTidyUp.h"
#include "DictationCore/Cleanup/AppCategory.h"
#include "DictationCore/Cleanup/CleanupContext.h"
#include "DictationCore/Cleanup/QuestionMarkRule.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace {

void usage() {
    std::cerr << "usage: quillotte-tidy [--kind KIND] [--question-rule openingWord|questionMark] "
                 "[--dictionary FILE] < transcript\n"
                 "kinds:";
    for (auto kind : quillotte::allCases<quillotte::AppCategory>()) std::cerr << ' ' << quillotte::rawValue(kind);
    std::cerr << '\n';
}

template <class E>
std::optional<E> caseNamed(std::string_view name) {
    for (auto value : quillotte::allCases<E>())
        if (quillotte::caseName(value) == name) return value;
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    quillotte::CleanupContext context;
    context.appCategory = quillotte::AppCategory::prose;
    context.questionMarkRule = quillotte::QuestionMarkRule::openingWord;

    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            usage();
            return 0;
        }
        if (i + 1 >= argc) {
            usage();
            return 2;
        }
        const std::string_view value = argv[++i];
        if (arg == "--kind") {
            const auto kind = caseNamed<quillotte::AppCategory>(value);
            if (!kind) {
                std::cerr << "quillotte-tidy: unknown kind \"" << value << "\"\n";
                usage();
                return 2;
            }
            context.appCategory = *kind;
        } else if (arg == "--question-rule") {
            const auto rule = caseNamed<quillotte::QuestionMarkRule>(value);
            if (!rule) {
                std::cerr << "quillotte-tidy: unknown question rule \"" << value << "\"\n";
                return 2;
            }
            context.questionMarkRule = *rule;
        } else if (arg == "--dictionary") {
            std::ifstream file{std::string(value)};
            if (!file) {
                std::cerr << "quillotte-tidy: cannot read " << value << '\n';
                return 1;
            }
            for (std::string line; std::getline(file, line);) context.dictionaryTerms.push_back(line);
        } else {
            usage();
            return 2;
        }
    }

    const std::string transcript{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    std::cout << quillotte::RuleBasedTidyUp::tidy(transcript, context) << '\n';
    return 0;
}
