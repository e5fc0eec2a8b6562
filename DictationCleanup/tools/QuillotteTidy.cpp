// quillotte-tidy: prints the clean-up of the transcript read on standard
// input, exactly as the application would have it inserted: the same passes
// before the clean-up (spoken list cues, emoji), the same context, built by
// the same code, the same engine and the same word model for the spoken
// commands.
//
//   quillotte-tidy [--engine ENGINE] [--model FILE.gguf] [--threads N] [--kind KIND]
//                  [--punctuated] [--question-rule RULE] [--dictionary FILE] < transcript
//
// ENGINE is "rule-based" (default) or "apple.on-device", the language-model
// clean-up on this machine, which runs the GGUF model FILE (by default
// model.gguf in the LanguageModels folder of the data folder). When the model
// cannot run or its answer is refused, the tool says why on standard error,
// prints the rule-based clean-up of the transcript, as the application would
// insert, and exits with status 1. N is the number of threads the model runs
// on (by default half the cores, at most 4).
//
// KIND is a writing kind (aiPrompt, workChat, personalChat, email, prose,
// codeAndTerminal; default prose). --punctuated says the transcript comes from
// a speech engine that writes its own marks, whose question marks the
// clean-up then trusts; without it the transcript is taken as the default
// recogniser writes it, without marks, and questions are told by how they
// open, as the application does. RULE (openingWord or questionMark) sets the
// question rule of the context instead; the rule-based engine tells questions
// by how they open whatever the context says. FILE is a dictionary with one
// term or "spoken => written" rule a line.

#include "DictationCleanup/Commands/CommandWordModel.h"
#include "DictationCleanup/Delivery/DictationCleanupContext.h"
#include "DictationCleanup/Delivery/DictationTextPreparation.h"
#include "DictationCleanup/Delivery/FinalTranscript.h"
#include "DictationCleanup/ModelCleanup/AppleOnDeviceCleanupEngine.h"
#include "DictationCleanup/Tidy/RuleBasedCleanupEngine.h"
#include "DictationCore/Cleanup/AppCategory.h"
#include "DictationCore/Cleanup/CleanupContext.h"
#include "DictationCore/Cleanup/QuestionMarkRule.h"
#include "DictationCore/Concurrency/BlockingPool.h"
#include "DictationCore/Concurrency/DefaultPool.h"
#include "DictationCore/Concurrency/SharedPool.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Concurrency/Strand.h"
#include "DictationCore/Concurrency/SystemClocks.h"
#include "Platform/LanguageModel/LanguageModelLocation.h"
#include "Platform/LanguageModel/LlamaLanguageModel.h"
#include "Platform/Paths/Paths.h"
#include "Platform/Speech/PocketsphinxNgramModel.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>

namespace {

void usage(std::ostream& out) {
    out << "usage: quillotte-tidy [--engine rule-based|apple.on-device] [--model FILE.gguf] [--threads N] [--kind "
           "KIND] "
           "[--punctuated] [--question-rule openingWord|questionMark] [--dictionary FILE] < transcript\n"
           "kinds:";
    for (auto kind : quillotte::allCases<quillotte::AppCategory>()) out << ' ' << quillotte::rawValue(kind);
    out << '\n';
}

// A bad command line: says what is wrong, then the usage; the exit status.
int usageError(std::string_view problem) {
    std::cerr << "quillotte-tidy: " << problem << '\n';
    usage(std::cerr);
    return 2;
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The whole argument as a number of at least 1.
std::optional<int> positiveNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1) return std::nullopt;
    return value;
}

template <class E>
std::optional<E> caseNamed(std::string_view name) {
    for (auto value : quillotte::allCases<E>())
        if (quillotte::caseName(value) == name) return value;
    return std::nullopt;
}

template <class T>
quillotte::Task<void> deliver(quillotte::Task<T> task, std::promise<T>* promise) {
    T value = co_await std::move(task);
    promise->set_value(std::move(value));
}

// Runs a task on `executor` and blocks this thread until it ends.
template <class T>
T wait(quillotte::Executor& executor, quillotte::Task<T> task) {
    std::promise<T> promise;
    std::future<T> future = promise.get_future();
    quillotte::spawnDetached(executor, deliver(std::move(task), &promise));
    return future.get();
}

// The language-model clean-up on this machine, or none when it gave no text
// (the reason is on standard error).
std::optional<std::string> cleanUpOnDevice(const std::string& transcript, const quillotte::CleanupContext& context,
                                           const std::filesystem::path& modelFile, int threads) {
    quillotte::SharedPool pool(2);
    quillotte::DefaultPoolScope poolScope(pool);
    quillotte::Strand strand(pool);
    quillotte::SystemContinuousClock clock;
    quillotte::BlockingPool blocking("language-model");
    auto model = quillotte::platform::LlamaLanguageModel::make({modelFile, 4096, threads, &blocking, {}});
    quillotte::AppleOnDeviceCleanupEngine::Configuration configuration;
    configuration.model = model;
    configuration.executor = &strand;
    configuration.clock = &clock;
    configuration.commandOptions = quillotte::DictationCleanupContext::commandOptions();
    auto engine = quillotte::AppleOnDeviceCleanupEngine::make(std::move(configuration));

    const quillotte::platform::LanguageModelAvailability available = wait(pool, model->availability());
    if (const auto* unavailable = available.unavailableCase()) {
        std::cerr << "quillotte-tidy: the on-device model cannot run: " << unavailable->detail << "\n";
        return std::nullopt;
    }
    tl::expected<std::string, quillotte::CleanupFailure> cleaned = wait(pool, engine->cleanUp(transcript, context));
    if (!cleaned) {
        std::cerr << "quillotte-tidy: the on-device clean-up failed (" << cleaned.error().logName() << ")\n";
        return std::nullopt;
    }
    return *cleaned;
}

// The application's rule-based engine: its switches, its pool.
std::string cleanUpByRules(const std::string& transcript, const quillotte::CleanupContext& context) {
    quillotte::SharedPool pool(1);
    quillotte::DefaultPoolScope poolScope(pool);
    auto engine =
        std::make_shared<quillotte::RuleBasedCleanupEngine>(quillotte::DictationCleanupContext::commandOptions());
    tl::expected<std::string, quillotte::CleanupFailure> cleaned = wait(pool, engine->cleanUp(transcript, context));
    return cleaned.value_or(std::string());
}

} // namespace

int main(int argc, char** argv) {
    quillotte::DictationCleanupContext::Input input;
    std::optional<quillotte::QuestionMarkRule> questionRule;
    std::string engine = "rule-based";
    std::optional<std::filesystem::path> modelFile;
    int threads = 0;

    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            usage(std::cout);
            return 0;
        }
        if (arg == "--punctuated") {
            input.transcriptHasPunctuation = true;
            continue;
        }
        const bool takesValue = arg == "--engine" || arg == "--model" || arg == "--threads" || arg == "--kind" ||
                                arg == "--question-rule" || arg == "--dictionary";
        if (!takesValue) {
            if (arg.starts_with("-")) return usageError("unknown option " + quoted(arg));
            return usageError("unexpected argument " + quoted(arg) + "; the transcript is read on standard input");
        }
        if (i + 1 >= argc) return usageError(std::string(arg) + " needs a value");
        const std::string_view value = argv[++i];
        if (arg == "--engine") {
            if (value != "rule-based" && value != quillotte::AppleOnDeviceCleanupEngine::engineIdentifier)
                return usageError("unknown engine " + quoted(value));
            engine = value;
        } else if (arg == "--model") {
            modelFile = std::filesystem::path(std::string(value));
        } else if (arg == "--threads") {
            const std::optional<int> number = positiveNumber(value);
            if (!number) return usageError("--threads takes a number of at least 1, not " + quoted(value));
            threads = *number;
        } else if (arg == "--kind") {
            const auto kind = caseNamed<quillotte::AppCategory>(value);
            if (!kind) return usageError("unknown kind " + quoted(value));
            input.kind = *kind;
        } else if (arg == "--question-rule") {
            const auto rule = caseNamed<quillotte::QuestionMarkRule>(value);
            if (!rule) return usageError("unknown question rule " + quoted(value));
            questionRule = *rule;
        } else {
            const std::filesystem::path path{std::string(value)};
            std::error_code error;
            if (std::filesystem::is_directory(path, error)) {
                std::cerr << "quillotte-tidy: " << value << " is a folder, not a dictionary file\n";
                return 1;
            }
            std::ifstream file{path};
            if (!file) {
                std::cerr << "quillotte-tidy: cannot read " << value << '\n';
                return 1;
            }
            for (std::string line; std::getline(file, line);) input.dictionaryTerms.push_back(line);
            if (file.bad()) {
                std::cerr << "quillotte-tidy: cannot read " << value << '\n';
                return 1;
            }
        }
    }

    quillotte::CleanupContext context = quillotte::DictationCleanupContext::make(std::move(input));
    if (questionRule) context.questionMarkRule = *questionRule;
    quillotte::CommandWordModel::use(quillotte::platform::PocketsphinxNgramModel::shared());
    const std::string heard{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    // The tool has no replacements or snippets of the user's.
    const std::string transcript = quillotte::FinalTranscript::prepare(heard, {}, {}).text;
    // What the session does with the clean-up's text before it is typed:
    // a raw transcript (the clean-up failed) gets the rules' tidy-up there.
    const auto inserted = [&context](std::string text, bool isRaw) {
        quillotte::DictationTextPreparation::Input prepared;
        prepared.text = std::move(text);
        prepared.isRaw = isRaw;
        prepared.context = context;
        return quillotte::DictationTextPreparation::prepare(prepared).text;
    };
    if (engine != "rule-based") {
        namespace lm = quillotte::platform;
        if (!modelFile)
            modelFile = lm::LanguageModelLocation::file(quillotte::platform::Paths::current().data(),
                                                        lm::LanguageModelLocation::fileSetting.defaultValue);
        if (const std::optional<std::string> cleaned = cleanUpOnDevice(transcript, context, *modelFile, threads)) {
            std::cout << inserted(*cleaned, false) << '\n';
            return 0;
        }
        std::cerr << "quillotte-tidy: printing the rule-based clean-up instead\n";
        std::cout << inserted(transcript, true) << '\n';
        return 1;
    }
    std::cout << inserted(cleanUpByRules(transcript, context), false) << '\n';
    return 0;
}
