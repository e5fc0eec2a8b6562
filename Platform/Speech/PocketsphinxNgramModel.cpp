#include "Platform/Speech/PocketsphinxNgramModel.h"

#include "Platform/Speech/PocketsphinxRecognitionSystem.h"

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
    static std::map<fs::path, std::weak_ptr<PocketsphinxNgramModel>> held;
    std::lock_guard lock(mutex);
    if (auto model = held[file].lock()) return model;
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return nullptr;
    // The same base as the recogniser's, so scores read alike.
    logmath_t* logmath = logmath_init(1.0001, 0, 0);
    if (!logmath) return nullptr;
    // Its messages go to standard error; the recogniser's go nowhere either.
    err_set_logfp(nullptr);
    ngram_model_t* model = ngram_model_read(nullptr, file.c_str(), NGRAM_AUTO, logmath);
    if (!model) {
        logmath_free(logmath);
        return nullptr;
    }
    std::shared_ptr<PocketsphinxNgramModel> made(new PocketsphinxNgramModel(model, logmath));
    held[file] = made;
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
