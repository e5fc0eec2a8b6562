/*
 * Builds a language model and a pronunciation dictionary from planned phrases, and keeps track of
 * whether the model has been seen to work. A build plans, exports JSON training data, then
 * compiles that file into an ARPA model and a dictionary, with each of the two stages under a time
 * limit. The methods that use status_, state_ or buildTask_ hop to env_.executor first and take no
 * lock, so that executor must run one piece of work at a time. The fingerprint and the proven flag
 * outlive the process in state.json, and generation_ lets a finished build notice that a reset
 * overtook it.
 */
#include "DictationSpeech/CustomLanguageModel/CustomLanguageModelManager.h"

#include "DictationCore/Concurrency/Cancellation.h"
#include "DictationCore/Concurrency/DefaultPool.h"
#include "DictationCore/Concurrency/Hop.h"
#include "DictationCore/Concurrency/RunBlocking.h"
#include "DictationCore/Concurrency/RunWithDeadline.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Text/Words/WordTokenizer.h"
#include "Platform/Paths/Paths.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace quillotte {

namespace fs = std::filesystem;

namespace {

// The errors of the built-in compiler, which stands in for the recogniser's
// own: "<domain>:<code>" in the failure log line.
constexpr std::string_view compilerDomain = "quillotte.CustomLanguageModelCompiler";
// These numbers show up in the log, as in "quillotte.CustomLanguageModelCompiler:2" for training
// data without words, so changing one changes what a logged code means.
constexpr long compilerCorruptTrainingData = 1;
constexpr long compilerNoWords = 2;

CustomLanguageModelManager::StageResult failure(AnyError error) {
    return CustomLanguageModelManager::StageResult(tl::unexpect, std::move(error));
}

// The category's name becomes the domain, so a missing file reported through the generic category
// is logged as "generic:2".
AnyError fileError(std::error_code ec) { return AnyError::foreign(ec.category().name(), ec.value(), ec.message()); }

CustomLanguageModelManager::StageResult writeFile(const fs::path& path, const std::string& contents) {
    // A stream reports that it failed but not why, so errno is read afterwards. Clearing it first
    // keeps an older error from being reported as this one, and EIO stands in when nothing set it.
    errno = 0;
    std::ofstream out(path, std::ios::trunc | std::ios::binary);
    if (out) out << contents;
    // Small contents may still sit in the stream's buffer; flushing here lets a write error show
    // while it can still be returned.
    if (out) out.flush();
    if (!out) return failure(fileError(std::error_code(errno ? errno : EIO, std::generic_category())));
    return {};
}

} // namespace

std::string CustomLanguageModelStatus::message() const {
    if (auto* f = std::get_if<Failed>(&value)) return "Could not be built (" + f->reason + "). Quillotte is unaffected.";
    if (is<Empty>()) return "Add a dictionary term first.";
    if (is<Building>()) return "Building\u2026";
    if (is<Unproven>()) return "Built. It starts working on your next dictation.";
    if (is<Ready>()) return "In use.";
    // Off has no text, and displayText turns the empty string into no text at all.
    return "";
}

std::optional<std::string> CustomLanguageModelStatus::displayText(bool isEnabled, bool isSupported) const {
    if (!isEnabled || !isSupported) return std::nullopt;
    std::string m = message();
    if (m.empty()) return std::nullopt;
    return m;
}

PhonemeSymbolSet CustomPronunciationSupport::supportedPhonemes(const platform::SpeechRecognitionSystem& system,
                                                               const std::string& localeIdentifier) {
    PhonemeSymbolSet set;
    set.localeIdentifier = localeIdentifier;
    for (const auto& p : system.supportedPhonemes(localeIdentifier)) set.symbols.insert(p);
    return set;
}

std::shared_ptr<CustomLanguageModelManager> CustomLanguageModelManager::make(Environment environment,
                                                                           std::optional<fs::path> directory,
                                                                           std::string modelIdentifier,
                                                                           Stages stages) {
    return std::shared_ptr<CustomLanguageModelManager>(
        new CustomLanguageModelManager(std::move(environment), std::move(directory), std::move(modelIdentifier),
                                       std::move(stages)));
}

CustomLanguageModelManager::CustomLanguageModelManager(Environment environment, std::optional<fs::path> directory,
                                                       std::string modelIdentifier, Stages stages)
    : env_(std::move(environment)), modelIdentifier_(std::move(modelIdentifier)), stages_(std::move(stages)) {
    // The data folder stands for the application's support folder.
    directory_ = directory ? *directory : platform::Paths::current().data() / "SpeechModel";
    std::ifstream in(*directory_ / "state.json");
    if (in) {
        // With exceptions turned off, damaged JSON gives a discarded value that is no object.
        // Then, as with a missing file or a field of the wrong type, state_ keeps its defaults and
        // no earlier build is known.
        auto json = nlohmann::json::parse(in, nullptr, false);
        if (json.is_object() && json.contains("fingerprint") && json["fingerprint"].is_string() &&
            json.contains("isProven") && json["isProven"].is_boolean())
            state_ = PersistedState{json["fingerprint"].get<std::string>(), json["isProven"].get<bool>()};
    }
    // The default stages capture the pool and not the manager, so a running build does not depend
    // on the manager through them. The pool itself must outlive the stages. A stage that the
    // caller supplied is left as it is, so either one can be replaced alone.
    BlockingPool* blocking = &env_.blocking;
    if (!stages_.exportTrainingData)
        stages_.exportTrainingData = [blocking](std::string locale, std::string identifier, CustomLanguageModelPlan plan,
                                                fs::path trainingURL) {
            return exportTrainingData(*blocking, std::move(locale), std::move(identifier), std::move(plan),
                                      std::move(trainingURL));
        };
    if (!stages_.prepareModel)
        stages_.prepareModel = [blocking](fs::path trainingURL, LanguageModelConfiguration configuration) {
            return prepareModel(*blocking, std::move(trainingURL), std::move(configuration));
        };
}

// Writes a second file and renames it over the first, so a reader finds either the old state or
// the new one, not half of it. If the temporary file cannot be opened, the old file stays and the
// new state lives in memory alone.
void CustomLanguageModelManager::persist() {
    if (!directory_) return;
    std::error_code ec;
    fs::create_directories(*directory_, ec);
    nlohmann::ordered_json json;
    json["fingerprint"] = state_.fingerprint;
    json["isProven"] = state_.isProven;
    const fs::path target = *directory_ / "state.json";
    const fs::path temporary = *directory_ / "state.json.tmp";
    {
        // The enclosing braces close the stream, and so write out its buffer, before the rename
        // puts the file in place.
        std::ofstream out(temporary, std::ios::trunc);
        if (!out) return;
        out << json.dump();
        if (!out) return;
    }
    fs::rename(temporary, target, ec);
}

CustomLanguageModel CustomLanguageModelManager::modelWith(std::optional<double> weight) const {
    // The weight comes from the call and is not read from the files. directory_ must be set: build
    // and cachedModel both check it before they come here.
    return CustomLanguageModel{*directory_ / "custom.lm", *directory_ / "custom.vocab", weight};
}

Task<CustomLanguageModelStatus> CustomLanguageModelManager::currentStatus() {
    // The hop brings the read onto the executor where the other methods change the field.
    co_await hop(env_.executor);
    co_return status_;
}
Task<std::string> CustomLanguageModelManager::currentFingerprint() {
    co_await hop(env_.executor);
    co_return state_.fingerprint;
}
Task<bool> CustomLanguageModelManager::modelIsProven() {
    co_await hop(env_.executor);
    co_return state_.isProven;
}

Task<std::optional<CustomLanguageModel>> CustomLanguageModelManager::build(CustomLanguageModelSources sources,
                                                                           PhonemeSymbolSet phonemes) {
    co_await hop(env_.executor);
    // Planning comes first because the plan's fingerprint decides whether there is anything to
    // build. From here to the assignment of buildTask_, a call that starts a build does not
    // suspend, so two calls cannot both find the field empty.
    CustomLanguageModelPlan plan = CustomLanguageModelPlanner::plan(sources, phonemes);
    if (plan.isEmpty()) {
        status_ = CustomLanguageModelStatus::empty();
        co_return std::nullopt;
    }
    if (!directory_) {
        status_ = CustomLanguageModelStatus::failed("noContainer");
        co_return std::nullopt;
    }
    std::error_code ec;
    // Both tests are needed: state.json can outlive a deleted custom.lm, and a model file can be
    // left from other sources. After a restart this is also where the status is recovered from the
    // stored proven flag.
    if (plan.fingerprint == state_.fingerprint && fs::exists(*directory_ / "custom.lm", ec)) {
        status_ = state_.isProven ? CustomLanguageModelStatus::ready() : CustomLanguageModelStatus::unproven();
        co_return modelWith(sources.weight);
    }
    if (buildTask_) {
        // A call that comes during a build waits for it and returns its result, weight included,
        // so that two compilations do not write the same files. The handle is copied because a
        // reset may clear buildTask_ during the wait.
        TaskHandle<std::optional<CustomLanguageModel>> running = *buildTask_;
        std::optional<CustomLanguageModel> shared = co_await running.value();
        co_return shared;
    }
    status_ = CustomLanguageModelStatus::building();
    state_.isProven = false;
    // Remembered to compare after the wait: if this is 3 and a reset raises generation_ to 4
    // meanwhile, the result is dropped.
    const std::uint64_t generation = generation_;
    // The build runs on the default pool with copies of what it needs, which leaves the executor
    // free for status queries and resets. The clock goes as a pointer and must outlive the build.
    TaskHandle<std::optional<CustomLanguageModel>> task =
        spawn(defaultPool(), runBuild(stages_, &env_.clock, plan, *directory_, sources.localeIdentifier, modelIdentifier_, log_,
                                      sources.weight));
    buildTask_ = task;
    std::optional<CustomLanguageModel> result = co_await task.value();
    // The wait may resume on another thread, and the fields below belong to the executor.
    co_await hop(env_.executor);
    if (generation != generation_) {
        // A reset came while this build ran; its state and status stand.
        // Recording this outcome would clear the field of a build started
        // since (two compilations would then write the same files) and
        // overwrite that build's fingerprint.
        co_return std::nullopt;
    }
    buildTask_.reset();
    if (result) {
        state_.fingerprint = plan.fingerprint;
        state_.isProven = false;
        persist();
        status_ = CustomLanguageModelStatus::unproven();
    } else {
        // An empty fingerprint keeps the next call with the same sources from taking an older
        // custom.lm as current, so that call builds again.
        state_.fingerprint.clear();
        persist();
        // The precise code is already in the log from runBuild; the status carries just this word,
        // shown as "Could not be built (build)."
        status_ = CustomLanguageModelStatus::failed("build");
    }
    co_return result;
}

// Ends the error path: a failure becomes a log line and an empty result, so build sees just
// success or not. It works from its parameters and leaves the manager's fields alone; recording
// the outcome is up to build.
Task<std::optional<CustomLanguageModel>> CustomLanguageModelManager::runBuild(Stages stages, ContinuousClock* clock,
                                                                             CustomLanguageModelPlan plan,
                                                                             fs::path folder, std::string locale,
                                                                             std::string modelIdentifier,
                                                                             platform::Logger log,
                                                                             std::optional<double> weight) {
    Files files{folder};
    Task<StageResult> compilation = compile(std::move(stages), *clock, plan, std::move(files), locale, modelIdentifier);
    StageResult compiled = co_await std::move(compilation);
    if (!compiled) {
        log.error("custom language model failed: %{public}s", CustomLanguageModelError::logCode(compiled.error()));
        co_return std::nullopt;
    }
    log.notice("custom language model built phrases=%{public}ld pronunciations=%{public}ld rejected=%{public}ld",
               long(plan.phrases.size()), long(plan.pronunciations.size()), long(plan.rejectedPronunciations.size()));
    co_return CustomLanguageModel{folder / "custom.lm", folder / "custom.vocab", weight};
}

// Runs the two stages in order, the second reading the file that the first wrote. The first error
// is returned as it is and stops the rest. The clock is a reference, so it must live until the
// coroutine has finished.
Task<CustomLanguageModelManager::StageResult> CustomLanguageModelManager::compile(Stages stages, ContinuousClock& clock,
                                                                                  CustomLanguageModelPlan plan,
                                                                                  Files files, std::string locale,
                                                                                  std::string modelIdentifier) {
    std::error_code ec;
    fs::create_directories(files.directory, ec);
    if (ec) co_return failure(fileError(ec));
    const fs::path trainingURL = files.trainingData();
    Task<StageResult> exporting = stages.exportTrainingData(std::move(locale), std::move(modelIdentifier),
                                                            std::move(plan), trainingURL);
    Task<StageResult> exportingInTime = withTimeLimit(clock, exportTimeLimit, "export", std::move(exporting));
    StageResult exported = co_await std::move(exportingInTime);
    if (!exported) co_return exported;
    // A cancelled build starts no compilation, even when the export ignored
    // its cancellation and finished.
    if (isCancelled()) co_return failure(AnyError(Cancelled{}));
    // The paths must be the ones modelWith hands out, custom.lm and custom.vocab in the same
    // folder, or a finished build would not be found.
    LanguageModelConfiguration configuration{files.languageModel(), files.vocabulary()};
    Task<StageResult> preparing = stages.prepareModel(trainingURL, std::move(configuration));
    Task<StageResult> preparingInTime = withTimeLimit(clock, prepareTimeLimit, "prepare", std::move(preparing));
    StageResult prepared = co_await std::move(preparingInTime);
    co_return prepared;
}

// Folds the outcomes of the race into a StageResult: finishing in time gives success, the
// operation's own error passes through unchanged, and a passed deadline becomes timedOut with the
// stage's name, logged as "timeout:export" or "timeout:prepare". What remains is cancellation.
Task<CustomLanguageModelManager::StageResult> CustomLanguageModelManager::withTimeLimit(ContinuousClock& clock,
                                                                                        Duration limit,
                                                                                        std::string stage,
                                                                                        Task<StageResult> operation) {
    Task<tl::expected<void, DeadlineError<AnyError>>> race = runWithDeadline(clock, limit, std::move(operation));
    tl::expected<void, DeadlineError<AnyError>> outcome = co_await std::move(race);
    if (outcome) co_return StageResult{};
    if (AnyError* own = std::get_if<AnyError>(&outcome.error())) co_return failure(std::move(*own));
    if (std::holds_alternative<TimedOut>(outcome.error()))
        co_return failure(AnyError(CustomLanguageModelError::timedOut(std::move(stage))));
    co_return failure(AnyError(Cancelled{}));
}

// Not coroutines: the blocking work is a lambda, which must not be created
// in the same full-expression as a co_await.
Task<CustomLanguageModelManager::StageResult> CustomLanguageModelManager::exportTrainingData(
    BlockingPool& blocking, std::string locale, std::string modelIdentifier, CustomLanguageModelPlan plan,
    fs::path trainingURL) {
    // The lambda owns its arguments, because it runs on a pool thread possibly after this function
    // has returned. It does not look at its stop token, so once begun the write runs to its end.
    return runBlocking(blocking, [locale = std::move(locale), identifier = std::move(modelIdentifier),
                                  plan = std::move(plan), trainingURL = std::move(trainingURL)](std::stop_token) {
        return writeTrainingData(locale, identifier, plan, trainingURL);
    });
}

Task<CustomLanguageModelManager::StageResult> CustomLanguageModelManager::prepareModel(
    BlockingPool& blocking, fs::path trainingURL, LanguageModelConfiguration configuration) {
    return runBlocking(blocking, [trainingURL = std::move(trainingURL),
                                  configuration = std::move(configuration)](std::stop_token) {
        return compileTrainingData(trainingURL, configuration);
    });
}

// Offers the model of an earlier build without any sources at hand, for instance after a restart.
// An empty fingerprint means that the last build failed or was reset, so a custom.lm that is still
// there is not offered.
Task<std::optional<CustomLanguageModel>> CustomLanguageModelManager::cachedModel(std::optional<double> weight) {
    co_await hop(env_.executor);
    std::error_code ec;
    if (!directory_ || state_.fingerprint.empty() || !fs::exists(*directory_ / "custom.lm", ec)) co_return std::nullopt;
    // Lifts Off alone, so a Building, Failed or Empty status stays visible even though a model is
    // returned.
    if (status_.is<CustomLanguageModelStatus::Off>())
        status_ = state_.isProven ? CustomLanguageModelStatus::ready() : CustomLanguageModelStatus::unproven();
    co_return modelWith(weight);
}

Task<void> CustomLanguageModelManager::reset() {
    co_await hop(env_.executor);
    // Cancelling asks the build to stop but does not wait for it. Clearing the field lets a new
    // build start at once, and the raised generation makes the old one discard its outcome when it
    // resumes.
    if (buildTask_) buildTask_->cancel();
    buildTask_.reset();
    ++generation_;
    state_ = PersistedState{};
    status_ = CustomLanguageModelStatus::off();
    if (!directory_) co_return;
    // The blank state is stored before the files go: should a removal fail, the empty fingerprint
    // already keeps the leftover from being used. Removing a file that is not there counts as no
    // error.
    persist();
    std::error_code ec;
    for (const char* name : {"training-data.bin", "custom.lm", "custom.vocab"}) fs::remove(*directory_ / name, ec);
}

Task<void> CustomLanguageModelManager::markOff() {
    co_await hop(env_.executor);
    // Changes the status and nothing else; fingerprint, proven flag and files stay, so cachedModel
    // can bring the model back.
    status_ = CustomLanguageModelStatus::off();
}

Task<void> CustomLanguageModelManager::markInUse() {
    co_await hop(env_.executor);
    // Use proves a finished, unproven model and no other: during a build, after a failure or when
    // off, the call changes nothing.
    if (!status_.is<CustomLanguageModelStatus::Unproven>()) co_return;
    state_.isProven = true;
    status_ = CustomLanguageModelStatus::ready();
    persist();
    log_.notice("custom language model marked in use after one session");
}

Task<bool> CustomLanguageModelManager::probe(std::string term,
                                             std::function<Task<std::optional<std::string>>()> transcribe) {
    co_await hop(env_.executor);
    // With nothing waiting for proof, the stored answer is returned and transcribe is not called.
    if (!status_.is<CustomLanguageModelStatus::Unproven>()) co_return state_.isProven;
    Task<std::optional<std::string>> transcription = transcribe();
    std::optional<std::string> transcript = co_await std::move(transcription);
    co_await hop(env_.executor);
    // No transcript says nothing about the model, so it stays unproven and can be probed again.
    if (!transcript) co_return false;
    // Other calls ran while the transcript was made: a reset or a new build
    // has its own say about the model, and this probe no longer proves it:
    // marking that model proven would be untrue.
    if (!status_.is<CustomLanguageModelStatus::Unproven>()) co_return state_.isProven;
    const std::string foldedTerm = WordTokenizer::foldedWords(term);
    // Term and transcript are folded the same way before the search. The check for an empty term
    // matters because find places an empty string at 0, which would prove the model with no
    // evidence.
    if (!foldedTerm.empty() && WordTokenizer::foldedWords(*transcript).find(foldedTerm) != std::string::npos) {
        state_.isProven = true;
        status_ = CustomLanguageModelStatus::ready();
        persist();
        co_return true;
    }
    log_.notice("custom language model probe did not find the term");
    // A miss is not held against the model: it stays Unproven, and a later probe or markInUse can
    // still prove it.
    co_return false;
}

namespace {

// Words as the recogniser's dictionary spells them: lower case, letters,
// digits and apostrophes.
std::vector<std::string> lmWords(const std::string& text) {
    // Splits at each byte that is none of these: "Don't re-run" gives "don't", "re" and "run". The
    // model and the dictionary both take their words from here, so their spellings agree.
    std::vector<std::string> words;
    std::string current;
    for (char c : text) {
        // isalnum and tolower are undefined for negative values other than EOF, which a plain char
        // can hold. Bytes from 0x80 up are parts of UTF-8 characters and count as letters, so an
        // accented word is not cut in two.
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '\'' || u >= 0x80) {
            current += char(std::tolower(u));
        } else if (!current.empty()) {
            words.push_back(current);
            current.clear();
        }
    }
    // A word that runs to the end of the text has no separator after it to push it.
    if (!current.empty()) words.push_back(current);
    return words;
}

} // namespace

// The keys written here are the ones compileTrainingData looks for, so the two must change
// together.
CustomLanguageModelManager::StageResult CustomLanguageModelManager::writeTrainingData(
    const std::string& locale, const std::string& modelIdentifier, const CustomLanguageModelPlan& plan,
    const fs::path& trainingURL) {
    nlohmann::ordered_json training;
    training["locale"] = locale;
    training["identifier"] = modelIdentifier;
    training["version"] = "1";
    // Set to an array outright, because with no entries the value would otherwise be null, and
    // compileTrainingData takes anything but an array as corrupt. The same holds for
    // "pronunciations".
    training["phraseCounts"] = nlohmann::ordered_json::array();
    for (const auto& p : plan.phrases) training["phraseCounts"].push_back({{"phrase", p.text}, {"count", p.count}});
    training["pronunciations"] = nlohmann::ordered_json::array();
    for (const auto& p : plan.pronunciations)
        training["pronunciations"].push_back({{"grapheme", p.grapheme}, {"phonemes", p.phonemes}});
    return writeFile(trainingURL, training.dump());
}

// Reads and checks the whole training file before it writes anything, so malformed data leaves the
// two output files untouched. Then it counts words and word pairs, writes the model, and writes
// the dictionary last.
CustomLanguageModelManager::StageResult CustomLanguageModelManager::compileTrainingData(
    const fs::path& trainingURL, const LanguageModelConfiguration& configuration) {
    std::ifstream in(trainingURL);
    if (!in) return failure(fileError(std::error_code(errno ? errno : EIO, std::generic_category())));
    // Broken JSON throws nothing here; it gives a discarded value, which the is_object test below
    // reports as corrupt.
    const auto training = nlohmann::json::parse(in, nullptr, false);
    struct Phrase {
        std::string text;
        double count;
    };
    struct Pronunciation {
        std::string grapheme;
        std::vector<std::string> phonemes;
    };
    std::vector<Phrase> phrases;
    std::vector<Pronunciation> pronunciations;
    const auto corrupt = [] {
        return failure(AnyError::foreign(std::string(compilerDomain), compilerCorruptTrainingData,
                                         "the training data could not be read"));
    };
    if (!training.is_object() || !training.contains("phraseCounts") || !training["phraseCounts"].is_array() ||
        !training.contains("pronunciations") || !training["pronunciations"].is_array())
        return corrupt();
    for (const auto& p : training["phraseCounts"]) {
        if (!p.is_object() || !p.contains("phrase") || !p["phrase"].is_string() || !p.contains("count") ||
            !p["count"].is_number())
            return corrupt();
        phrases.push_back({p["phrase"].get<std::string>(), p["count"].get<double>()});
    }
    for (const auto& p : training["pronunciations"]) {
        if (!p.is_object() || !p.contains("grapheme") || !p["grapheme"].is_string() || !p.contains("phonemes") ||
            !p["phonemes"].is_array())
            return corrupt();
        Pronunciation pronunciation{p["grapheme"].get<std::string>(), {}};
        for (const auto& s : p["phonemes"]) {
            if (!s.is_string()) return corrupt();
            pronunciation.phonemes.push_back(s.get<std::string>());
        }
        pronunciations.push_back(std::move(pronunciation));
    }

    // A bigram back-off model with absolute discounting over the phrases,
    // each counted as often as its count says.
    std::map<std::string, double> unigram;
    // Counts by history, then by the word that follows. "ada lovelace" with count 2 gives 2 each
    // for <s> ada, ada lovelace and lovelace </s>; the unigrams ada, lovelace and </s> get 2 each,
    // and tokens becomes 6.
    std::map<std::string, std::map<std::string, double>> bigram;
    double tokens = 0;
    for (const auto& p : phrases) {
        const auto words = lmWords(p.text);
        // A phrase of punctuation alone has no words and would otherwise count as a sentence that
        // ends where it starts.
        if (words.empty()) continue;
        const double c = p.count;
        // <s> serves as a history and gets no unigram count, which is why it is written and
        // counted separately below.
        std::string previous = "<s>";
        for (const auto& w : words) {
            unigram[w] += c;
            bigram[previous][w] += c;
            previous = w;
            tokens += c;
        }
        unigram["</s>"] += c;
        bigram[previous]["</s>"] += c;
        tokens += c;
    }
    for (const auto& p : pronunciations)
        for (const auto& w : lmWords(p.grapheme))
            if (!unigram.count(w)) {
                // A word known just from its pronunciation gets a count of 1 so that the model
                // contains it; having no pairs, it is reached through back-off. Raising tokens as
                // well keeps it the sum of the unigram counts, on which pUni relies.
                unigram[w] += 1;
                tokens += 1;
            }
    // Without words, tokens and vocabulary would both be 0 and pUni would divide zero by zero.
    if (unigram.empty())
        return failure(AnyError::foreign(std::string(compilerDomain), compilerNoWords, "the training data has no words"));
    const double vocabulary = double(unigram.size());
    // Add-one smoothing, which sums to 1 over the vocabulary. In the example above ada gets (2 +
    // 1) / (6 + 3) = 0.333333. Pass words that unigram already holds: the subscript would insert a
    // missing one, after the vocabulary size was taken.
    const auto pUni = [&](const std::string& w) { return (unigram[w] + 1) / (tokens + vocabulary); };
    const double discount = 0.5;
    std::size_t bigramCount = 0;
    for (const auto& [h, next] : bigram) bigramCount += next.size();
    std::ostringstream arpa;
    arpa.setf(std::ios::fixed);
    arpa.precision(6);
    // The header must agree with the lines that follow: one more unigram than the map holds, for
    // <s>, and one bigram per pair.
    arpa << "\\data\\\nngram 1=" << unigram.size() + 1 << "\nngram 2=" << bigramCount << "\n\n\\1-grams:\n";
    const auto backoff = [&](const std::string& h) {
        auto it = bigram.find(h);
        // A history with no recorded successor backs off in full: a weight of 1, written as its
        // logarithm 0.
        if (it == bigram.end()) return 0.0;
        double total = 0, seenMass = 0;
        for (const auto& [w, c] : it->second) {
            total += c;
            seenMass += pUni(w);
        }
        // The mass that discounting took from the seen pairs, shared over the words not seen after
        // h. For ada in the example it is 0.5 * 1 / 2 = 0.25; lovelace holds 0.333333 of the
        // unigram mass, so the weight is 0.25 / 0.666667 = 0.375, written as -0.425969.
        const double left = discount * double(it->second.size()) / total;
        // The lower bound avoids a division by zero when the seen successors hold all the unigram
        // mass; then there is no unseen word left to back off to.
        return std::log10(left / std::max(1e-9, 1 - seenMass));
    };
    // <s> is never predicted, just followed, so its probability is a token near-zero value and the
    // back-off weight is what counts.
    arpa << "-99.000000 <s> " << backoff("<s>") << "\n";
    for (const auto& [w, c] : unigram) {
        arpa << std::log10(pUni(w)) << " " << w;
        // Nothing follows </s>, so it has no use for a back-off weight.
        if (w != "</s>") arpa << " " << backoff(w);
        arpa << "\n";
    }
    arpa << "\n\\2-grams:\n";
    for (const auto& [h, next] : bigram) {
        double total = 0;
        for (const auto& [w, c] : next) total += c;
        // For ada lovelace this is (2 - 0.5) / 2 = 0.75, written as -0.124939; with the 0.375 *
        // 0.666667 = 0.25 left to back-off, the history sums to 1. A pair's count has to be above
        // the discount for the logarithm to exist.
        for (const auto& [w, c] : next) arpa << std::log10((c - discount) / total) << " " << h << " " << w << "\n";
    }
    arpa << "\n\\end\\\n";
    if (StageResult written = writeFile(configuration.languageModel, arpa.str()); !written) return written;

    std::ostringstream dictionary;
    for (const auto& p : pronunciations) {
        const auto words = lmWords(p.grapheme);
        // A grapheme such as "New York" splits in two and gets no line here, though both of its
        // words are in the model from the count above.
        if (words.size() != 1) continue; // the dictionary takes single words
        dictionary << words.front();
        for (const auto& s : p.phonemes) dictionary << ' ' << s;
        dictionary << '\n';
    }
    return writeFile(configuration.vocabulary, dictionary.str());
}

// Does the same two steps as compile, but directly on the calling thread, with no time limit and
// no cancellation. It blocks until both files are written or a step fails, and returns the first
// error.
CustomLanguageModelManager::StageResult CustomLanguageModelManager::compileFiles(const CustomLanguageModelPlan& plan,
                                                                                 const fs::path& folder,
                                                                                 const std::string& locale,
                                                                                 const std::string& modelIdentifier) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return failure(fileError(ec));
    const Files files{folder};
    if (StageResult exported = writeTrainingData(locale, modelIdentifier, plan, files.trainingData()); !exported)
        return exported;
    return compileTrainingData(files.trainingData(), {files.languageModel(), files.vocabulary()});
}

} // namespace quillotte
