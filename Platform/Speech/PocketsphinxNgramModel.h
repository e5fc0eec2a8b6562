#pragma once

#include "Platform/Speech/NgramModel.h"

#include <filesystem>
#include <memory>
#include <mutex>

struct ngram_model_s;
struct logmath_s;

namespace quillotte::platform {

// The recogniser's English n-gram model (pocketsphinx-en-us's
// "en-us.lm.bin", a trigram model). The process holds one copy per file,
// read on first use and kept to the end: the recogniser's decoders search
// with it and the clean-up reads its probabilities, so every caller of
// `shared` gets the same model. Reading it takes a fraction of a second and
// some 35 MB. The model's scoring keeps caches of its own and a decoder
// sets its weights, so every use of it, a decoder's as well as
// `log10Probability`, holds `lock()`; any thread.
class PocketsphinxNgramModel final : public NgramModel {
public:
    // The model of the recogniser's folder (PocketsphinxRecognitionSystem's
    // default when empty), or none when its file is missing or will not read.
    static std::shared_ptr<PocketsphinxNgramModel> shared(std::filesystem::path modelFolder = {});

    // The probabilities as read from the file (without the weights a
    // decoder searches with).
    std::optional<double> log10Probability(std::string_view word,
                                           std::span<const std::string_view> history) const override;

    // For the recogniser's decoders: the model itself, read with the
    // decoders' own weights, and the lock their use of it holds.
    ngram_model_s* model() const { return model_; }
    [[nodiscard]] std::unique_lock<std::mutex> lock() const { return std::unique_lock(mutex_); }

    ~PocketsphinxNgramModel() override;

private:
    PocketsphinxNgramModel(ngram_model_s* model, logmath_s* logmath);
    ngram_model_s* model_;
    logmath_s* logmath_;
    mutable std::mutex mutex_;
};

} // namespace quillotte::platform
