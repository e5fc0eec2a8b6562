#include "DictationSpeech/CustomLanguageModel/CustomLanguageModelManager.h"

#include "DictationCore/Concurrency/DefaultPool.h"
#include "DictationCore/Concurrency/Hop.h"
#include "DictationCore/Concurrency/RunBlocking.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Text/Folding.h"
#include "Platform/Paths/Paths.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace quillotte {

namespace fs = std::filesystem;

std::string CustomLanguageModelStatus::message() const {
    if (auto* f = std::get_if<Failed>(&value)) return "Could not be built (" + f->reason + "). Quillotte is unaffected.";
    if (is<Empty>()) return "Add a dictionary term first.";
    if (is<Building>()) return "Building\u2026";
    if (is<Unproven>()) return "Built. It starts working on your next dictation.";
    if (is<Ready>()) return "In use.";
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
                                                                           Compiler compiler) {
    return std::shared_ptr<CustomLanguageModelManager>(
        new CustomLanguageModelManager(std::move(environment), std::move(directory), std::move(modelIdentifier),
                                       std::move(compiler)));
}

CustomLanguageModelManager::CustomLanguageModelManager(Environment environment, std::optional<fs::path> directory,
                                                       std::string modelIdentifier, Compiler compiler)
    : env_(std::move(environment)), modelIdentifier_(std::move(modelIdentifier)), compiler_(std::move(compiler)) {
    directory_ = directory ? *directory : platform::Paths::current().data() / "SpeechModel";
    std::ifstream in(*directory_ / "state.json");
    if (in) {
        auto json = nlohmann::json::parse(in, nullptr, false);
        if (json.is_object() && json.contains("fingerprint") && json["fingerprint"].is_string() &&
            json.contains("isProven") && json["isProven"].is_boolean())
            state_ = PersistedState{json["fingerprint"].get<std::string>(), json["isProven"].get<bool>()};
    }
    if (!compiler_) {
        BlockingPool* blocking = &env_.blocking;
        compiler_ = [blocking](CustomLanguageModelPlan plan, fs::path folder, std::string locale,
                               std::string identifier) -> Task<tl::expected<void, std::string>> {
            return runBlocking(*blocking, [plan = std::move(plan), folder = std::move(folder), locale = std::move(locale),
                                           identifier = std::move(identifier)](std::stop_token) {
                return compileFiles(plan, folder, locale, identifier);
            });
        };
    }
}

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
        std::ofstream out(temporary, std::ios::trunc);
        if (!out) return;
        out << json.dump();
        if (!out) return;
    }
    fs::rename(temporary, target, ec);
}

CustomLanguageModel CustomLanguageModelManager::modelWith(std::optional<double> weight) const {
    return CustomLanguageModel{*directory_ / "custom.lm", *directory_ / "custom.vocab", weight};
}

Task<CustomLanguageModelStatus> CustomLanguageModelManager::currentStatus() {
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
    if (plan.fingerprint == state_.fingerprint && fs::exists(*directory_ / "custom.lm", ec)) {
        status_ = state_.isProven ? CustomLanguageModelStatus::ready() : CustomLanguageModelStatus::unproven();
        co_return modelWith(sources.weight);
    }
    if (buildTask_) {
        TaskHandle<std::optional<CustomLanguageModel>> running = *buildTask_;
        std::optional<CustomLanguageModel> shared = co_await running.value();
        co_return shared;
    }
    status_ = CustomLanguageModelStatus::building();
    state_.isProven = false;
    const std::uint64_t generation = generation_;
    TaskHandle<std::optional<CustomLanguageModel>> task =
        spawn(defaultPool(), runBuild(compiler_, plan, *directory_, sources.localeIdentifier, modelIdentifier_, log_,
                                      sources.weight));
    buildTask_ = task;
    std::optional<CustomLanguageModel> result = co_await task.value();
    co_await hop(env_.executor);
    if (generation != generation_) {
        // A reset came while this build ran; its state and status stand.
        co_return std::nullopt;
    }
    buildTask_.reset();
    if (result) {
        state_.fingerprint = plan.fingerprint;
        state_.isProven = false;
        persist();
        status_ = CustomLanguageModelStatus::unproven();
    } else {
        state_.fingerprint.clear();
        persist();
        status_ = CustomLanguageModelStatus::failed("build");
    }
    co_return result;
}

Task<std::optional<CustomLanguageModel>> CustomLanguageModelManager::runBuild(Compiler compiler, CustomLanguageModelPlan plan,
                                                                             fs::path folder, std::string locale,
                                                                             std::string modelIdentifier,
                                                                             platform::Logger log,
                                                                             std::optional<double> weight) {
    auto compiled = co_await compiler(plan, folder, locale, modelIdentifier);
    if (!compiled) {
        log.error("custom language model failed: %{public}s", compiled.error());
        co_return std::nullopt;
    }
    log.notice("custom language model built phrases=%{public}ld pronunciations=%{public}ld rejected=%{public}ld",
               long(plan.phrases.size()), long(plan.pronunciations.size()), long(plan.rejectedPronunciations.size()));
    co_return CustomLanguageModel{folder / "custom.lm", folder / "custom.vocab", weight};
}

Task<std::optional<CustomLanguageModel>> CustomLanguageModelManager::cachedModel(std::optional<double> weight) {
    co_await hop(env_.executor);
    std::error_code ec;
    if (!directory_ || state_.fingerprint.empty() || !fs::exists(*directory_ / "custom.lm", ec)) co_return std::nullopt;
    if (status_.is<CustomLanguageModelStatus::Off>())
        status_ = state_.isProven ? CustomLanguageModelStatus::ready() : CustomLanguageModelStatus::unproven();
    co_return modelWith(weight);
}

Task<void> CustomLanguageModelManager::reset() {
    co_await hop(env_.executor);
    if (buildTask_) buildTask_->cancel();
    buildTask_.reset();
    ++generation_;
    state_ = PersistedState{};
    status_ = CustomLanguageModelStatus::off();
    if (!directory_) co_return;
    persist();
    std::error_code ec;
    for (const char* name : {"training-data.bin", "custom.lm", "custom.vocab"}) fs::remove(*directory_ / name, ec);
}

Task<void> CustomLanguageModelManager::markOff() {
    co_await hop(env_.executor);
    status_ = CustomLanguageModelStatus::off();
}

Task<void> CustomLanguageModelManager::markInUse() {
    co_await hop(env_.executor);
    if (!status_.is<CustomLanguageModelStatus::Unproven>()) co_return;
    state_.isProven = true;
    status_ = CustomLanguageModelStatus::ready();
    persist();
    log_.notice("custom language model marked in use after one session");
}

namespace {

// Words as the recogniser's dictionary spells them: lower case, letters,
// digits and apostrophes.
std::vector<std::string> lmWords(const std::string& text) {
    std::vector<std::string> words;
    std::string current;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '\'' || u >= 0x80) {
            current += char(std::tolower(u));
        } else if (!current.empty()) {
            words.push_back(current);
            current.clear();
        }
    }
    if (!current.empty()) words.push_back(current);
    return words;
}

} // namespace

tl::expected<void, std::string> CustomLanguageModelManager::compileFiles(const CustomLanguageModelPlan& plan,
                                                                         const fs::path& folder,
                                                                         const std::string& locale,
                                                                         const std::string& modelIdentifier) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return tl::unexpected("export:" + std::to_string(ec.value()));
    // Training data: what the model was built from, for the record.
    nlohmann::ordered_json training;
    training["locale"] = locale;
    training["identifier"] = modelIdentifier;
    training["version"] = "1";
    training["phraseCounts"] = nlohmann::ordered_json::array();
    for (const auto& p : plan.phrases) training["phraseCounts"].push_back({{"phrase", p.text}, {"count", p.count}});
    training["pronunciations"] = nlohmann::ordered_json::array();
    for (const auto& p : plan.pronunciations)
        training["pronunciations"].push_back({{"grapheme", p.grapheme}, {"phonemes", p.phonemes}});
    {
        std::ofstream out(folder / "training-data.bin", std::ios::trunc);
        out << training.dump();
        if (!out) return tl::unexpected(std::string("export:write"));
    }
    // A bigram back-off model with absolute discounting over the phrases,
    // each counted as often as its count says.
    std::map<std::string, double> unigram;
    std::map<std::string, std::map<std::string, double>> bigram;
    double tokens = 0;
    for (const auto& p : plan.phrases) {
        const auto words = lmWords(p.text);
        if (words.empty()) continue;
        const double c = double(p.count);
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
    for (const auto& p : plan.pronunciations)
        for (const auto& w : lmWords(p.grapheme))
            if (!unigram.count(w)) {
                unigram[w] += 1;
                tokens += 1;
            }
    if (unigram.empty()) return tl::unexpected(std::string("empty"));
    const double vocabulary = double(unigram.size());
    const auto pUni = [&](const std::string& w) { return (unigram[w] + 1) / (tokens + vocabulary); };
    const double discount = 0.5;
    std::size_t bigramCount = 0;
    for (const auto& [h, next] : bigram) bigramCount += next.size();
    std::ostringstream arpa;
    arpa.setf(std::ios::fixed);
    arpa.precision(6);
    arpa << "\\data\\\nngram 1=" << unigram.size() + 1 << "\nngram 2=" << bigramCount << "\n\n\\1-grams:\n";
    const auto backoff = [&](const std::string& h) {
        auto it = bigram.find(h);
        if (it == bigram.end()) return 0.0;
        double total = 0, seenMass = 0;
        for (const auto& [w, c] : it->second) {
            total += c;
            seenMass += pUni(w);
        }
        const double left = discount * double(it->second.size()) / total;
        return std::log10(left / std::max(1e-9, 1 - seenMass));
    };
    arpa << "-99.000000 <s> " << backoff("<s>") << "\n";
    for (const auto& [w, c] : unigram) {
        arpa << std::log10(pUni(w)) << " " << w;
        if (w != "</s>") arpa << " " << backoff(w);
        arpa << "\n";
    }
    arpa << "\n\\2-grams:\n";
    for (const auto& [h, next] : bigram) {
        double total = 0;
        for (const auto& [w, c] : next) total += c;
        for (const auto& [w, c] : next) arpa << std::log10((c - discount) / total) << " " << h << " " << w << "\n";
    }
    arpa << "\n\\end\\\n";
    {
        std::ofstream out(folder / "custom.lm", std::ios::trunc);
        out << arpa.str();
        if (!out) return tl::unexpected(std::string("prepare:write"));
    }
    {
        std::ofstream out(folder / "custom.vocab", std::ios::trunc);
        for (const auto& p : plan.pronunciations) {
            const auto words = lmWords(p.grapheme);
            if (words.size() != 1) continue; // the dictionary takes single words
            out << words.front();
            for (const auto& s : p.phonemes) out << ' ' << s;
            out << '\n';
        }
        if (!out) return tl::unexpected(std::string("prepare:write"));
    }
    return {};
}

} // namespace quillotte
