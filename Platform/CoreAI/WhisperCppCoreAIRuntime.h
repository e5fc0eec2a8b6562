#pragma once

#include "Platform/CoreAI/CoreAIRuntime.h"
#include "Platform/CoreAI/WhisperCppModelCache.h"

#include <filesystem>
#include <memory>

namespace quillotte::platform {

// The inference runtime over whisper.cpp's low-level calls, statically
// linked with the ggml it shares with llama.cpp.
//
// A model asset is a package folder holding "model.bin" (a ggml Whisper
// model) and "function.json", {"main": "encoder"} or {"main": "decoder"},
// which names the half of the model its function "main" runs. Both halves
// of a pair must hold the same weights: whisper.cpp keeps a window's
// encoding inside its own decoding state, where only that model's decoder
// can read it, so packages with the same weights (by SHA-256) share one
// loaded whisper.cpp context.
//
// The encoder ("main" of an encoder package): input "input_features",
// float32 [1, mels, 3000], the log-mel features mel-major; output
// "encoder_hidden_states", int64 [1]: the encoding stays in a whisper.cpp
// state that the output array holds (its residency) until the last copy of
// the array is gone. The decoder: inputs "decoder_input_ids" int32 [1, 1],
// "cache_position" int32 [1] and the encoder's output; output "logits",
// float32 [1, 1, vocabulary]; two states per text layer ("key_cache_N",
// "value_cache_N", float16 [1, text context]). whisper.cpp holds the keys
// and values themselves and drops those at and past the position each run
// is given; the state arrays mark which positions are filled, and a run at
// a position whose earlier positions were not decoded since the cache was
// cleared fails instead of reading stale cells. Encoder and decoder runs
// cannot be cut short: whisper.cpp's single-step calls take no abort hook.
//
// Compute units: cpu runs on the CPU; gpu and neuralEngine run on
// whisper.cpp's GPU backend where one is built in (none here: the CPU).
// Both halves run where the first package loaded asked for.
class WhisperCppCoreAIRuntime final : public CoreAIRuntime {
public:
    struct Options {
        int threads = 0; // 0: the machine's cores, at most 8
        bool flashAttention = true;
        std::filesystem::path cacheFolder; // of the persistent model cache
    };

    static std::shared_ptr<WhisperCppCoreAIRuntime> create(Options options);

    int threads() const { return threads_; }

    bool isSupported() const override { return true; }
    std::shared_ptr<AIModelCache> defaultCache() override { return cache_; }
    // No application groups on Linux: always null.
    std::shared_ptr<AIModelCache> cache(std::string_view appGroup) override;
    tl::expected<std::shared_ptr<AIModel>, AnyError> specialize(const std::filesystem::path& location,
                                                                const SpecializationOptions& options,
                                                                AIModelCache& cache, ModelCachePolicy policy) override;

private:
    WhisperCppCoreAIRuntime(int threads, bool flashAttention, std::shared_ptr<WhisperCppModelCache> cache)
        : threads_(threads), flashAttention_(flashAttention), cache_(std::move(cache)) {}

    int threads_;
    bool flashAttention_;
    std::shared_ptr<WhisperCppModelCache> cache_;
};

} // namespace quillotte::platform
