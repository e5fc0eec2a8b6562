#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quillotte::platform {

// Which compute units run a part of the model. cpuAndGPU is whisper.cpp's
// ordinary placement: the GPU backend where one is built in, the CPU
// otherwise. cpuAndNeuralEngine needs an accelerator device of ggml's own
// (none on these machines).
enum class WhisperComputeUnits { cpuAndGPU, cpuAndNeuralEngine };

// Compute units per model part: the mel front end, the audio encoder, the
// text decoder.
struct WhisperComputeOptions {
    WhisperComputeUnits melCompute = WhisperComputeUnits::cpuAndGPU;
    WhisperComputeUnits audioEncoderCompute = WhisperComputeUnits::cpuAndGPU;
    WhisperComputeUnits textDecoderCompute = WhisperComputeUnits::cpuAndGPU;

    friend bool operator==(const WhisperComputeOptions&, const WhisperComputeOptions&) = default;
};

// One pipeline's set-up. `load` keeps the models loaded for decoding;
// `prewarm` with `load` off only prepares them for their placement and keeps
// nothing. Models come only from the folder: this layer never downloads
// while it creates a pipeline. whisper.cpp reads no hub, repository, token,
// tokenizer folder, replaceable parts or log level, so the record has none.
struct WhisperPipelineConfiguration {
    std::string modelFolder;
    WhisperComputeOptions compute;
    bool verbose = false;
    std::optional<bool> prewarm;
    bool load = true;

    friend bool operator==(const WhisperPipelineConfiguration&, const WhisperPipelineConfiguration&) = default;
};

// The options of one transcription. Absent thresholds are off.
//
// How they reach whisper.cpp: the temperature ladder runs from `temperature`
// in steps of `temperatureIncrementOnFallback` up to 1.0 (whisper.cpp's
// ceiling), and not at all with a fallback count of 0; `topK` is the number
// of candidates sampled on a fallback; `compressionRatioThreshold` is
// whisper.cpp's entropy threshold, its counterpart of the compression
// ratio. whisper.cpp has no window clip time and no first-token threshold:
// both are carried for callers that compare options but change nothing.
// A window never samples more than half the text context (224 tokens for
// every Whisper shape), so `sampleLength` can only lower that.
struct WhisperDecodingOptions {
    bool translate = false;
    std::string language = "en";
    bool detectLanguage = false;
    bool verbose = false;
    float temperature = 0.0f;
    float temperatureIncrementOnFallback = 0.2f;
    int temperatureFallbackCount = 5;
    int sampleLength = 224;
    int topK = 5;
    bool usePrefillPrompt = true;
    bool skipSpecialTokens = true;
    bool withoutTimestamps = false;
    bool wordTimestamps = false;
    std::optional<float> maxInitialTimestamp;
    float windowClipTime = 1.0f;
    std::vector<int> promptTokens;
    std::vector<int> prefixTokens;
    bool suppressBlank = false;
    std::vector<int> suppressTokens;
    std::optional<float> compressionRatioThreshold = 2.4f;
    std::optional<float> logProbThreshold = -1.0f;
    std::optional<float> firstTokenLogProbThreshold = -1.5f;
    std::optional<float> noSpeechThreshold = 0.6f;
    bool chunkingByVoiceActivity = false;
    // Encoder positions to run (each 20 ms of audio); 0: the whole 30 s window.
    int audioContext = 0;
    // Tokens a segment may have; 0: no limit.
    int maximumTokensPerSegment = 0;

    friend bool operator==(const WhisperDecodingOptions&, const WhisperDecodingOptions&) = default;
};

// One decoded segment: its text as the model wrote it, its bounds in seconds
// from the start of the samples, and the no-speech probability of its window.
struct WhisperSegment {
    std::string text;
    float start = 0;
    float end = 0;
    float noSpeechProbability = 0;

    friend bool operator==(const WhisperSegment&, const WhisperSegment&) = default;
};

} // namespace quillotte::platform
