#include "Platform/Speech/PocketsphinxNgramModel.h"

#include "Platform/Speech/PocketsphinxRecognitionSystem.h"

#include <pocketsphinx.h>
#include <sphinxbase/err.h>
#include <sphinxbase/logmath.h>
#include <sphinxbase/ngram_model.h>

#include <algorithm>
#include <map>
#include <string>

namespace quillotte::platform {

namespace fs = std::filesystem;

std::shared_ptr<PocketsphinxNgramModel> PocketsphinxNgramModel::shared(fs::path modelFolder) {
    if (modelFolder.empty()) modelFolder = PocketsphinxRecognitionSystem::defaultModelFolder();
    const fs::path file = modelFolder / "en-us.lm.bin";
    static std::mutex mutex;
    // Never destroyed: a decoder being freed on a thread of its own may
    // still hold the model when the program ends.
    static auto* const held = new std::map<fs::path, std::shared_ptr<PocketsphinxNgramModel>>;
    std::lock_guard lock(mutex);
    if (auto found = held->find(file); found != held->end()) return found->second;
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return nullptr;
    // Its messages go to standard error; the recogniser's go nowhere either.
    err_set_logfp(nullptr);
    // Read with the recogniser's settings: its weights are set as the model
    // is read (a decoder takes the model as it is; the probabilities asked
    // for leave them out), and its logarithm base must be the decoders' to
    // the last bit, or a model combined with this one is refused.
    cmd_ln_t* config = cmd_ln_init(nullptr, ps_args(), TRUE, nullptr);
    if (!config) return nullptr;
    logmath_t* logmath = logmath_init(cmd_ln_float32_r(config, "-logbase"), 0, 0);
    ngram_model_t* model = logmath ? ngram_model_read(config, file.c_str(), NGRAM_AUTO, logmath) : nullptr;
    cmd_ln_free_r(config);
    if (!model) {
        if (logmath) logmath_free(logmath);
        return nullptr;
    }
    std::shared_ptr<PocketsphinxNgramModel> made(new PocketsphinxNgramModel(model, logmath));
    held->emplace(file, made);
    return made;
}

PocketsphinxNgramModel::PocketsphinxNgramModel(ngram_model_s* model, logmath_s* logmath)
    : model_(model), logmath_(logmath) {}

PocketsphinxNgramModel::~PocketsphinxNgramModel() {
    ngram_model_free(model_);
    logmath_free(logmath_);
}

std::optional<double> PocketsphinxNgramModel::log10Probability(std::string_view word,
                                                               std::span<const std::string_view> history) const {
    const std::string w(word);
    std::string before[2];
    const std::size_t n = std::min<std::size_t>(history.size(), 2);
    // ngram_prob takes the word, then its history nearest first.
    const char* words[3] = {w.c_str(), nullptr, nullptr};
    for (std::size_t k = 0; k < n; ++k) {
        before[k] = std::string(history[history.size() - 1 - k]);
        words[k + 1] = before[k].c_str();
    }
    std::lock_guard lock(mutex_);
    const int32 id = ngram_wid(model_, w.c_str());
    if (id == NGRAM_INVALID_WID || id == ngram_unknown_wid(model_)) return std::nullopt;
    // An unknown word of the history ends it there.
    int32 length = 1;
    for (std::size_t k = 0; k < n; ++k) {
        const int32 h = ngram_wid(model_, words[k + 1]);
        if (h == NGRAM_INVALID_WID || h == ngram_unknown_wid(model_)) break;
        ++length;
    }
    const int32 score = ngram_prob(model_, words, length);
    return logmath_log_to_log10(logmath_, score);
}

} // namespace quillotte::platform
