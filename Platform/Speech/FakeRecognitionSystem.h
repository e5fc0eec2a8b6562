#pragma once

#include "Platform/Speech/SpeechRecognitionSystem.h"

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>

namespace quillotte::platform {

// The recogniser fake of tests. Locales, availability and failures are set
// by the test; each recogniser it makes hands out the scripted results: one
// batch per process() call, in order, and `finalResults` at end(). What the
// recognisers were given is kept for the test to read. Safe from any thread.
class FakeRecognitionSystem : public SpeechRecognitionSystem {
public:
    struct Script {
        std::deque<std::vector<RecognizerResult>> batches;
        std::vector<RecognizerResult> finalResults;
        std::optional<AnyError> processError;
        std::optional<AnyError> endError;
        std::optional<AnyError> beginError;
        std::optional<AnyError> contextError;
    };
    struct Record {
        std::vector<RecognizerSetup> setups;
        std::vector<std::vector<std::string>> contextualStrings;
        std::size_t sampleCount = 0;
        int processCalls = 0;
        int beginCalls = 0;
        int endCalls = 0;
    };

    static std::shared_ptr<FakeRecognitionSystem> make() { return std::make_shared<FakeRecognitionSystem>(); }

    std::optional<std::string> unavailabilityReason() const override;
    std::optional<std::string> supportedLocale(const std::string& identifier) const override;
    std::vector<std::string> supportedLocales() const override;
    std::vector<std::string> installedLocales() const override;
    AudioFormat analyzerFormat() const override;
    std::vector<std::string> supportedPhonemes(const std::string& locale) const override;
    std::string recognizerBuild() const override { return "fake 1.0, model test"; }
    // As the recogniser of this machine: no marks, unless the test says.
    bool writesPunctuation() const override { return writesPunctuation_.load(); }
    tl::expected<std::unique_ptr<SpeechRecognizer>, AnyError> makeRecognizer(const RecognizerSetup& setup) override;

    // Set before the code under test runs.
    void setScript(Script script);
    void setSupported(std::vector<std::string> locales);
    void setInstalled(std::vector<std::string> locales);
    void setUnavailabilityReason(std::optional<std::string> reason);
    void setLoadError(std::optional<AnyError> error);
    // Runs in every makeRecognizer() call, on the caller's thread, before the
    // recogniser is made: a test can hold a load there.
    void setBeforeLoad(std::function<void()> hook);
    void setWritesPunctuation(bool writes) { writesPunctuation_ = writes; }

    Record record() const;

private:
    class Recognizer;
    mutable std::mutex mutex_;
    Script script_;
    std::vector<std::string> supported_{"en_US"};
    std::vector<std::string> installed_{"en_US"};
    std::optional<std::string> unavailable_;
    std::optional<AnyError> loadError_;
    std::function<void()> beforeLoad_;
    std::atomic<bool> writesPunctuation_{false};
    Record record_;
};

} // namespace quillotte::platform
