// quillotte-transcribe FILE.wav [--engine pocketsphinx|pocketsphinx-dictionary]
//                      [--custom-words FILE]
// quillotte-transcribe FILE.wav --engine whisper --model DIR [--threads N] [--live]
// Runs the file through the capture's conversion and the chosen engine as
// fast as the engine takes it; prints the final text on standard output and
// the real-time factor on standard error. --custom-words builds a custom
// language model from a word list (one term a line, optionally followed by
// a tab and its pronunciation in the recogniser's phones) and gives it to the
// dictation engine. The Whisper engine runs the model folder DIR (its
// ggml-model.bin, checked against the folder's download record) through
// whisper.cpp; --live turns on the words-while-speaking preview.
#include "DictationCore/Concurrency/BlockingPool.h"
#include "DictationCore/Concurrency/DefaultPool.h"
#include "DictationCore/Concurrency/SharedPool.h"
#include "DictationCore/Concurrency/Strand.h"
#include "DictationCore/Concurrency/SystemClocks.h"
#include "DictationCore/Settings/EngineCommandNames.h"
#include "DictationCore/Settings/EngineIdentifiers.h"
#include "DictationSpeech/CustomLanguageModel/CustomLanguageModelManager.h"
#include "DictationSpeech/Support/BlockingWait.h"
#include "DictationSpeech/SystemTranscriber/DictationTranscriberEngine.h"
#include "DictationSpeech/SystemTranscriber/SpeechTranscriberEngine.h"
#include "DictationSpeech/Transcription/FileTranscription.h"
#include "DictationSpeech/Whisper/WhisperEngine.h"
#include "Platform/Accelerate/MatrixProduct.h"
#include "Platform/Defaults/InMemoryUserDefaults.h"
#include "Platform/Speech/PocketsphinxRecognitionSystem.h"
#include "Platform/Whisper/WhisperCppFacility.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

using namespace quillotte;

namespace {

// One text for two uses: --help prints it on standard output with status 0, a bad command line on
// standard error with status 2.
constexpr const char* usageText =
    "usage: quillotte-transcribe FILE.wav [--engine pocketsphinx|pocketsphinx-dictionary] [--custom-words FILE]\n"
    "       quillotte-transcribe FILE.wav --engine whisper --model DIR [--threads N] [--live]\n";

// Returns the exit status, so main can write "return usage(...)". 2 means a bad command line; 1 is
// kept for runs that fail later.
int usage() {
    std::fputs(usageText, stderr);
    return 2;
}

// A bad command line: says what is wrong, then the usage.
int usage(const std::string& problem) {
    std::fprintf(stderr, "quillotte-transcribe: %s\n", problem.c_str());
    return usage();
}

// Loads the model, sets the preview, then runs the file; the preview setting must be in place
// before the first audio arrives. When loading fails, the engine's own account of the failure is
// preferred, and the bare error name is used only if it has none.
Task<tl::expected<FileTranscription::Outcome, std::string>> transcribeWithWhisper(std::shared_ptr<WhisperEngine> engine,
                                                                                  bool live, std::filesystem::path file) {
    auto prepared = co_await engine->prepare("en_US");
    if (!prepared) {
        std::optional<std::string> why = co_await engine->lastLoadFailure();
        co_return tl::unexpected("the Whisper model could not be loaded: " +
                                 why.value_or(std::string(caseName(prepared.error()))));
    }
    co_await engine->setShowsWordsWhileSpeaking(live);
    auto outcome = co_await FileTranscription::run(engine, file, WhisperEngine::preferredFormat());
    co_return outcome;
}

// Runs the whole Whisper road and returns the exit status: 0 with the text printed, 1 with the
// reason on standard error.
int runWhisper(const std::filesystem::path& file, const std::filesystem::path& model, int threads, bool live) {
    // Declared first and so destroyed last: the strands and the engine below are built on this
    // pool and must be gone before it.
    SharedPool pool;
    DefaultPoolScope poolScope(pool);
    BlockingPool blocking("whisper");
    Strand engineActor(pool);
    Strand slotActor(pool);
    Strand previewActor(pool);
    SystemContinuousClock clock;
    // One file, decoded right after the load: the warm-up would only add its own decode.
    auto engine = WhisperEngine::make({engineActor,
                                       slotActor,
                                       previewActor,
                                       blocking,
                                       clock,
                                       platform::WhisperCppFacility::create({threads, true}),
                                       std::make_shared<platform::InMemoryUserDefaults>(),
                                       {},
                                       false},
                                      model);
    // Holds the main thread until the coroutine has finished, so the locals above stay alive for
    // the whole run.
    auto outcome = blockingWait(pool, transcribeWithWhisper(engine, live, file));
    if (!outcome) {
        std::fprintf(stderr, "quillotte-transcribe: %s\n", outcome.error().c_str());
        return 1;
    }
    // Warnings do not fail the run: the text is still printed and the status stays 0.
    for (const std::string& warning : outcome->warnings) std::fprintf(stderr, "quillotte-transcribe: warning: %s\n", warning.c_str());
    std::printf("%s\n", outcome->result.text.c_str());
    std::fprintf(stderr, "real-time factor %.3f (%.2f s of audio in %.2f s)\n", outcome->realTimeFactor(),
                 toSeconds(outcome->audioDuration), toSeconds(outcome->processingTime));
    return 0;
}

// Works through the base engine type, so both pocketsphinx engines share it. The configuration,
// with its locale and any custom model, goes in before prepare, and the format is asked for only
// once prepare has succeeded.
Task<tl::expected<FileTranscription::Outcome, std::string>> transcribe(std::shared_ptr<AppleTranscriberEngine> engine,
                                                                       SpeechEngineConfiguration configuration,
                                                                       std::filesystem::path file) {
    co_await engine->configure(configuration);
    auto prepared = co_await engine->prepare("en_US");
    if (!prepared) co_return tl::unexpected("the engine could not be prepared: " + std::string(caseName(prepared.error())));
    auto format = co_await engine->preferredFormat();
    auto outcome = co_await FileTranscription::run(engine, file, *format);
    co_return outcome;
}

// A private folder of our own for the custom model's files (mkdtemp: no
// name another user could have taken first), removed with them at exit.
class ModelFolder {
public:
    // mkdtemp writes the final name over the X's in place, so the pattern is a modifiable string
    // and holds the real path afterwards. A failure gives nullopt, and then there is no folder to
    // remove.
    static std::optional<ModelFolder> make() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillotte-transcribe-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return std::nullopt;
        return ModelFolder(pattern);
    }
    // Leaves the source's path empty, so one object alone owns the folder. Without this, the
    // temporary that make() returns from would delete the folder while its result was still in
    // use.
    ModelFolder(ModelFolder&& other) noexcept : path_(std::exchange(other.path_, {})) {}
    // Swapping hands this object's old folder to the other one, whose destructor then removes it.
    ModelFolder& operator=(ModelFolder&& other) noexcept {
        std::swap(path_, other.path_);
        return *this;
    }
    ~ModelFolder() {
        std::error_code ec;
        // An empty path marks an object that was moved from and has nothing to remove. Errors are
        // ignored, since a destructor must not throw.
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    // Private, so a path can come only from make(). The destructor deletes the whole tree, and
    // must never be given a folder that was not created here.
    explicit ModelFolder(std::filesystem::path path) : path_(std::move(path)) {}
    std::filesystem::path path_;
};

} // namespace

// Reads the whole command line first, then takes either the Whisper road or the pocketsphinx one.
// The status is 0 for success or --help, 1 for a failed run and 2 for a bad command line. Options
// may stand before or after the file.
int main(int argc, char** argv) {
    platform::stopBlasThreads();
    std::filesystem::path file;
    std::string engineId = SpeechTranscriberEngine::engineIdentifier;
    std::filesystem::path customWords;
    std::filesystem::path model;
    // 0 stands for "not given": --threads accepts only 1 and above, so a user cannot type this
    // value.
    int threads = 0;
    bool live = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // Options with a value are listed once here, so the check below covers them all and the
        // branches can read argv[++i] without running past the end. A new option with a value must
        // be added to this list too. The next argument is taken as it is: "--model --live" names a
        // folder called "--live".
        const bool takesValue = argument == "--engine" || argument == "--model" || argument == "--threads" ||
                                argument == "--custom-words";
        // Handled as soon as it is reached, so later arguments are not looked at; a mistake before
        // it has already ended the program.
        if (argument == "--help" || argument == "-h") {
            std::fputs(usageText, stdout);
            return 0;
        }
        if (takesValue && i + 1 >= argc) return usage(argument + " needs a value");
        if (argument == "--engine") {
            // The engines' plain names, or the identifiers the settings store.
            const std::string typed = argv[++i];
            const auto identifier = EngineCommandNames::speechEngineIdentifier(typed);
            if (!identifier) {
                // The list comes from the same table family as the lookup, joined with ", ", so
                // the message need not be edited when a row is added.
                std::string known;
                for (const auto& row : EngineCommandNames::speechEngines())
                    known += (known.empty() ? "" : ", ") + std::string(row.name);
                return usage("unknown engine " + typed + "; the known ones are " + known);
            }
            engineId = std::string(*identifier);
        } else if (argument == "--model")
            model = argv[++i];
        else if (argument == "--threads") {
            const std::string value = argv[++i];
            // The whole value must be a number. "4x" parses as 4 but stops before the x, so end
            // falls short and it is refused; "0" and "-2" parse and fail the lower bound; a number
            // too large for int sets the error.
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), threads);
            if (error != std::errc() || end != value.data() + value.size() || threads < 1)
                return usage("--threads takes a number of at least 1, not " + value);
        }
        else if (argument == "--live")
            live = true;
        else if (argument == "--custom-words")
            customWords = argv[++i];
        else if (argument.starts_with("-") && argument != "-")
            return usage("unknown option " + argument);
        else if (!file.empty())
            return usage("only one file at a time; " + argument + " is a second one after " + file.string());
        else
            file = argument;
    }
    if (file.empty()) return usage("no file to transcribe");
    std::error_code folderError;
    // On Linux a folder can be opened as an input stream and fail only when read, which would look
    // like an empty word list. The error code keeps a missing path from throwing here; it is
    // reported when the file is opened.
    if (!customWords.empty() && std::filesystem::is_directory(customWords, folderError))
        return usage("--custom-words takes a word list, and " + customWords.string() + " is a folder");
    // Whisper returns from here, so everything below deals with the two pocketsphinx engines only.
    // --model is required on this road alone.
    if (engineId == whisperEngineIdentifier) {
        if (model.empty()) return usage("--engine whisper needs --model DIR");
        return runWhisper(file, model, threads, live);
    }

    SharedPool pool;
    DefaultPoolScope poolScope(pool);
    BlockingPool blocking("recogniser");
    Strand engineActor(pool);
    Strand runnerActor(pool);
    auto system = platform::PocketsphinxRecognitionSystem::make();
    // Asked before any custom model is built, so an unusable recogniser is reported without that
    // work.
    if (auto reason = system->unavailabilityReason()) {
        std::fprintf(stderr, "quillotte-transcribe: the recogniser is unavailable: %s\n", reason->c_str());
        return 1;
    }
    SpeechEngineConfiguration configuration;
    // The same locale is written in the model sources, the phoneme lookup and the prepare call in
    // transcribe. Change them together.
    configuration.locale = "en_US";
    // Outlives the engine, which reads the model's files.
    std::optional<ModelFolder> modelFolder;
    if (!customWords.empty()) {
        std::ifstream in(customWords);
        if (!in) {
            std::fprintf(stderr, "quillotte-transcribe: could not read %s\n", customWords.c_str());
            return 1;
        }
        CustomLanguageModelSources sources;
        sources.localeIdentifier = "en_US";
        std::string line;
        while (std::getline(in, line)) {
            // Only the first tab splits the line: "tomato", a tab and "T AH M" give the term
            // "tomato" with that pronunciation. Without a tab, find returns npos, substr takes the
            // whole line and the pronunciation stays empty. Blank lines and lines that start with
            // a tab have no term and are dropped.
            const auto tab = line.find('\t');
            CustomLanguageModelSources::Term term{line.substr(0, tab), tab == std::string::npos ? "" : line.substr(tab + 1), 10};
            if (!term.text.empty()) sources.terms.push_back(term);
        }
        if (sources.terms.empty()) {
            std::fprintf(stderr, "quillotte-transcribe: %s holds no words\n", customWords.c_str());
            return 1;
        }
        SystemContinuousClock clock;
        Strand managerActor(pool);
        // Stored in the variable outside this block, because the manager, its strand and its clock
        // end with the block while the model's files are still needed for the transcription.
        modelFolder = ModelFolder::make();
        if (!modelFolder) {
            std::fprintf(stderr, "quillotte-transcribe: could not make a folder for the custom language model\n");
            return 1;
        }
        auto manager = CustomLanguageModelManager::make({managerActor, clock, blocking, system}, modelFolder->path(),
                                                        "com.zop.quillotte.custom-lm");
        // Waits for the build to finish, since the engine is configured with its result. This
        // model is the built language model and hides the outer variable of the same name, which
        // holds the --model folder.
        auto model = blockingWait(pool, manager->build(sources, CustomPronunciationSupport::supportedPhonemes(*system, "en_US")));
        if (!model) {
            std::fprintf(stderr, "quillotte-transcribe: the custom language model could not be built\n");
            return 1;
        }
        configuration.customLanguageModel = *model;
    }
    std::shared_ptr<AppleTranscriberEngine> engine;
    // Any identifier other than this one gets the dictation engine. That is right while Whisper
    // has already returned above; another engine added to the command names needs its own branch
    // here.
    if (engineId == SpeechTranscriberEngine::engineIdentifier)
        engine = SpeechTranscriberEngine::make({engineActor, blocking, system});
    else
        engine = DictationTranscriberEngine::make({engineActor, blocking, system});
    // The configuration is complete by now: transcribe takes its own copy, so later changes to it
    // would not reach the engine.
    auto outcome = blockingWait(pool, transcribe(engine, configuration, file));
    if (!outcome) {
        std::fprintf(stderr, "quillotte-transcribe: %s\n", outcome.error().c_str());
        return 1;
    }
    for (const std::string& warning : outcome->warnings) std::fprintf(stderr, "quillotte-transcribe: warning: %s\n", warning.c_str());
    std::printf("%s\n", outcome->result.text.c_str());
    std::fprintf(stderr, "real-time factor %.3f (%.2f s of audio in %.2f s)\n", outcome->realTimeFactor(),
                 toSeconds(outcome->audioDuration), toSeconds(outcome->processingTime));
    return 0;
}
