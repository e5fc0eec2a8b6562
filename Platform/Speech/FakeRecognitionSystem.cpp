/*
 * Plays back scripted recognition results and records the calls that ask for them. The setters,
 * the record and the recognisers all work on the state of one system object under its single
 * mutex, so recognisers made by the same system draw on one script and add to one set of counters.
 * A load passes through the hook, then the configured failures, and only then yields a recogniser.
 * Calls are recorded before a scripted error is returned, so failed calls show up in the record
 * too.
 */
#include "Platform/Speech/FakeRecognitionSystem.h"

#include <algorithm>

namespace quillotte::platform {

// Holds a plain reference to the system that made it, so that system must outlive it.
class FakeRecognitionSystem::Recognizer : public SpeechRecognizer {
public:
    explicit Recognizer(FakeRecognitionSystem& owner) : owner_(owner) {}

    tl::expected<void, AnyError> setContextualStrings(const std::vector<std::string>& phrases) override {
        std::lock_guard lock(owner_.mutex_);
        owner_.record_.contextualStrings.push_back(phrases);
        if (owner_.script_.contextError) return tl::unexpected(*owner_.script_.contextError);
        return {};
    }
    tl::expected<void, AnyError> begin() override {
        std::lock_guard lock(owner_.mutex_);
        ++owner_.record_.beginCalls;
        if (owner_.script_.beginError) return tl::unexpected(*owner_.script_.beginError);
        return {};
    }
    tl::expected<void, AnyError> process(std::span<const std::int16_t> samples,
                                         std::vector<RecognizerResult>& results) override {
        std::lock_guard lock(owner_.mutex_);
        ++owner_.record_.processCalls;
        owner_.record_.sampleCount += samples.size();
        // An error returns before the queue is touched, so the waiting batch stays for a later
        // call.
        if (owner_.script_.processError) return tl::unexpected(*owner_.script_.processError);
        // Batches are used up across all recognisers of this system: with two queued, the third
        // successful call adds nothing and still succeeds.
        if (!owner_.script_.batches.empty()) {
            auto& batch = owner_.script_.batches.front();
            results.insert(results.end(), batch.begin(), batch.end());
            owner_.script_.batches.pop_front();
        }
        return {};
    }
    tl::expected<void, AnyError> end(std::vector<RecognizerResult>& results) override {
        std::lock_guard lock(owner_.mutex_);
        ++owner_.record_.endCalls;
        if (owner_.script_.endError) return tl::unexpected(*owner_.script_.endError);
        // Copied, not consumed: every successful end() appends the same final results again.
        results.insert(results.end(), owner_.script_.finalResults.begin(), owner_.script_.finalResults.end());
        return {};
    }

private:
    FakeRecognitionSystem& owner_;
};

std::optional<std::string> FakeRecognitionSystem::unavailabilityReason() const {
    std::lock_guard lock(mutex_);
    return unavailable_;
}

std::optional<std::string> FakeRecognitionSystem::supportedLocale(const std::string& identifier) const {
    std::lock_guard lock(mutex_);
    // "en-US" is compared as "en_US", and a bare "en" matches the part before the underscore; the
    // first match in list order wins. "en_GB" does not fall back to "en_US", and case must agree.
    std::string wanted = identifier;
    std::replace(wanted.begin(), wanted.end(), '-', '_');
    for (const std::string& locale : supported_) {
        if (locale == wanted || locale.substr(0, locale.find('_')) == wanted) return locale;
    }
    return std::nullopt;
}

std::vector<std::string> FakeRecognitionSystem::supportedLocales() const {
    std::lock_guard lock(mutex_);
    return supported_;
}

std::vector<std::string> FakeRecognitionSystem::installedLocales() const {
    std::lock_guard lock(mutex_);
    return installed_;
}

AudioFormat FakeRecognitionSystem::analyzerFormat() const {
    return AudioFormat{AudioFormat::CommonFormat::int16, 16000, 1, false};
}

std::vector<std::string> FakeRecognitionSystem::supportedPhonemes(const std::string&) const { return {}; }

tl::expected<std::unique_ptr<SpeechRecognizer>, AnyError> FakeRecognitionSystem::makeRecognizer(
    const RecognizerSetup& setup) {
    // The hook is copied under the lock but run without it, since the mutex is not recursive: a
    // hook that calls a setter or record() would otherwise deadlock, and one that blocks would
    // stall every other call. Failures it sets still apply to this load, because they are read
    // after it returns.
    std::function<void()> hook;
    {
        std::lock_guard lock(mutex_);
        hook = beforeLoad_;
    }
    if (hook) hook();
    std::lock_guard lock(mutex_);
    record_.setups.push_back(setup);
    if (loadError_) return tl::unexpected(*loadError_);
    // As the real system: without a usable model nothing loads.
    if (unavailable_) return tl::unexpected(AnyError::foreign("quillotte.Recognizer", 1, *unavailable_));
    return std::unique_ptr<SpeechRecognizer>(new Recognizer(*this));
}

void FakeRecognitionSystem::setBeforeLoad(std::function<void()> hook) {
    std::lock_guard lock(mutex_);
    beforeLoad_ = std::move(hook);
}

// Replaces the whole script, including batches not yet handed out; the record keeps its counts.
void FakeRecognitionSystem::setScript(Script script) {
    std::lock_guard lock(mutex_);
    script_ = std::move(script);
}
void FakeRecognitionSystem::setSupported(std::vector<std::string> locales) {
    std::lock_guard lock(mutex_);
    supported_ = std::move(locales);
}
void FakeRecognitionSystem::setInstalled(std::vector<std::string> locales) {
    std::lock_guard lock(mutex_);
    installed_ = std::move(locales);
}
void FakeRecognitionSystem::setUnavailabilityReason(std::optional<std::string> reason) {
    std::lock_guard lock(mutex_);
    unavailable_ = std::move(reason);
}
void FakeRecognitionSystem::setLoadError(std::optional<AnyError> error) {
    std::lock_guard lock(mutex_);
    loadError_ = std::move(error);
}

FakeRecognitionSystem::Record FakeRecognitionSystem::record() const {
    std::lock_guard lock(mutex_);
    return record_;
}

} // namespace quillotte::platform
