#pragma once

#include "DictationCore/Support/AnyError.h"
#include "Platform/Audio/AudioFormat.h"

#include <tl/expected.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quillotte::platform {

// A compiled custom language model for the recogniser: an n-gram model, a
// pronunciation list for words the stock dictionary lacks, and how strongly
// the custom model counts against the stock one (0...1).
struct CustomLanguageModelFiles {
    std::filesystem::path languageModel;
    std::optional<std::filesystem::path> vocabulary;
    std::optional<double> weight;
    friend bool operator==(const CustomLanguageModelFiles&, const CustomLanguageModelFiles&) = default;
};

// What one recognition session is set up with.
struct RecognizerSetup {
    std::string locale;
    bool volatileResults = false;
    std::optional<CustomLanguageModelFiles> customLanguage;
    // The stable id of the microphone the audio comes from; empty for the
    // default input.
    std::string microphone;
    friend bool operator==(const RecognizerSetup&, const RecognizerSetup&) = default;
};

// One hypothesis: a partial one (not final, may still change) or the final
// one of an utterance, with its place in the session's audio in seconds.
// Texts carry their own spacing: those of an utterance after the session's
// first final result begin with a space, so the final texts joined as they
// are give the session's words.
struct RecognizerResult {
    std::string text;
    bool isFinal = false;
    double start = 0;
    double end = 0;
    friend bool operator==(const RecognizerResult&, const RecognizerResult&) = default;
};

// One recognition session over a loaded model. Every call blocks (decoding);
// use it from one thread at a time, off every executor.
class SpeechRecognizer {
public:
    virtual ~SpeechRecognizer() = default;
    // Phrases to favour in the coming session.
    [[nodiscard]] virtual tl::expected<void, AnyError> setContextualStrings(const std::vector<std::string>& phrases) = 0;
    [[nodiscard]] virtual tl::expected<void, AnyError> begin() = 0;
    // 16-bit samples in the analyzer format; appends what it recognised.
    [[nodiscard]] virtual tl::expected<void, AnyError> process(std::span<const std::int16_t> samples,
                                                                std::vector<RecognizerResult>& results) = 0;
    // Ends the input; appends the final hypothesis of the last utterance.
    [[nodiscard]] virtual tl::expected<void, AnyError> end(std::vector<RecognizerResult>& results) = 0;
};

// The system's speech recogniser: which locales it has, the audio it wants,
// and recognisers over its models. Callable from any thread.
class SpeechRecognitionSystem {
public:
    virtual ~SpeechRecognitionSystem() = default;

    // Why the recogniser cannot run (its model is missing or damaged); none
    // when it can.
    virtual std::optional<std::string> unavailabilityReason() const = 0;
    // The supported locale that answers for `identifier` ("en-US" and "en"
    // give "en_US"), or none.
    virtual std::optional<std::string> supportedLocale(const std::string& identifier) const = 0;
    virtual std::vector<std::string> supportedLocales() const = 0;
    // Locales whose model is installed on this machine.
    virtual std::vector<std::string> installedLocales() const = 0;
    // The audio format recognisers take.
    virtual AudioFormat analyzerFormat() const = 0;
    // The phones a pronunciation may use for the locale; empty when none.
    virtual std::vector<std::string> supportedPhonemes(const std::string& locale) const = 0;
    // The recogniser's own version and the model it runs ("pocketsphinx 5prealpha, model en-us").
    virtual std::string recognizerBuild() const = 0;
    // Whether the recognised text carries punctuation of its own.
    virtual bool writesPunctuation() const = 0;
    // Loads (or takes from the process-wide cache) a model for the setup.
    // Blocks; a model that will not load fails with code 1 of "quillotte.Recognizer".
    [[nodiscard]] virtual tl::expected<std::unique_ptr<SpeechRecognizer>, AnyError> makeRecognizer(
        const RecognizerSetup& setup) = 0;
};

} // namespace quillotte::platform
