#pragma once

#include "Platform/Speech/NgramModel.h"

#include <filesystem>
#include <memory>
#include <mutex>

struct ngram_model_s;
struct logmath_s;

namespace quillotte::platform {

// The recogniser's English n-gram model (pocketsphinx-en-us's
// "en-us.lm.bin", a trigram model), read for its probabilities. The process
// holds one copy per file: every caller of `shared` gets the same model for
// as long as one of them keeps it. Reading it takes a fraction of a second
// and some 30 MB. The model's scoring keeps caches of its own, so calls are
// serialised; any thread.
class PocketsphinxNgramModel final : public NgramModel {
public:
    // The model of the recogniser's folder (PocketsphinxRecognitionSystem's
    // default when empty), or none when its file is missing or will not read.
    static std::shared_ptr<PocketsphinxNgramModel> shared(std::filesystem::path modelFolder = {});

    std::optional<double> log10Probability(std::string_view word,
                                           std::span<const std::string_view> history) const override;

    ~PocketsphinxNgramModel() override;

private:
    PocketsphinxNgramModel(ngram_model_s* model, logmath_s* logmath);
    ngram_model_s* model_;
    logmath_s* logmath_;
    mutable std::mutex mutex_;
};

} // namespace quillotte::platform
