/*
 * Gives two in-memory language models whose answers come from a script function. A model and its
 * sessions share one script object, so replacing the script also changes what sessions made
 * earlier will answer. In a session, respond records the prompt, asks the script for a reply,
 * waits the reply's delay on the given clock and then returns the text or an error. The models
 * hold on to the sessions they make, so prompts and counts can be read back later.
 */
#include "Platform/LanguageModel/FakeLanguageModel.h"

#include "DictationCore/Concurrency/Cancellation.h"
#include "DictationCore/Concurrency/Sleep.h"
#include "DictationCore/Text/Graphemes.h"

namespace quillotte::platform {
namespace {

FakeReplyScript echoTranscript() {
    return [](const std::string&, const std::string& prompt) {
        return FakeReply::text(FakeLanguageModel::transcriptOf(prompt));
    };
}

} // namespace

FakeLanguageModelSession::FakeLanguageModelSession(std::string instructions, ContinuousClock& clock,
                                                   std::shared_ptr<FakeReplyScript> script)
    : instructions_(std::move(instructions)), clock_(clock), script_(std::move(script)) {}

Task<void> FakeLanguageModelSession::prewarm() {
    {
        std::lock_guard lock(mutex_);
        // Counted before the wait, so a prewarm that is still sleeping or was cancelled already
        // shows in prewarmCount.
        ++prewarms_;
    }
    if (prewarmDelay > Duration{}) {
        tl::expected<void, Cancelled> slept = co_await sleep(clock_, prewarmDelay);
        (void)slept;
    }
}

bool FakeLanguageModelSession::isResponding() const {
    std::lock_guard lock(mutex_);
    // The forced flag changes only this report: respond looks at responding_ alone and still
    // answers while the flag is set.
    return forcedResponding_ || responding_ > 0;
}

void FakeLanguageModelSession::setRespondingForTesting(bool responding) {
    std::lock_guard lock(mutex_);
    forcedResponding_ = responding;
}

int FakeLanguageModelSession::prewarmCount() const {
    std::lock_guard lock(mutex_);
    return prewarms_;
}

std::vector<std::string> FakeLanguageModelSession::prompts() const {
    std::lock_guard lock(mutex_);
    return prompts_;
}

std::vector<GenerationOptions> FakeLanguageModelSession::options() const {
    std::lock_guard lock(mutex_);
    return options_;
}

Task<tl::expected<std::string, LanguageModelSessionError>> FakeLanguageModelSession::respond(
    std::string prompt, GenerationOptions options) {
    FakeReply reply;
    {
        std::lock_guard lock(mutex_);
        // A refused request returns before it is recorded, so prompts_ and options_ hold accepted
        // requests only, at matching positions.
        if (responding_ > 0) co_return tl::unexpected(LanguageModelSessionError::generation(GenerationError::concurrentRequests));
        ++responding_;
        prompts_.push_back(prompt);
        options_.push_back(options);
        // The script runs while this session's mutex is held, so it must not call the session's
        // own prompts, options or isResponding: they lock the same non-recursive mutex.
        reply = (*script_)(instructions_, prompt);
    }
    const bool hangs = std::holds_alternative<FakeReply::Hang>(reply.outcome);
    // A hang is a sleep of one day on the clock; even if the clock gets that far, the result below
    // is still cancelled.
    const Duration wait = hangs ? seconds(24 * 3600) : reply.delay;
    bool cancelled = false;
    // Without a delay there is neither a sleep nor a look at cancellation, so the reply is
    // returned even to a cancelled task.
    if (wait > Duration{}) {
        tl::expected<void, Cancelled> slept = co_await sleep(clock_, wait);
        cancelled = !slept || isCancelled();
    }
    {
        std::lock_guard lock(mutex_);
        --responding_;
    }
    // Cancellation is tested first and so wins over a scripted text or error.
    if (cancelled || hangs) co_return tl::unexpected(LanguageModelSessionError::cancelled());
    if (auto* error = std::get_if<LanguageModelSessionError>(&reply.outcome)) co_return tl::unexpected(*error);
    co_return std::get<std::string>(reply.outcome);
}

FakeLanguageModel::FakeLanguageModel(ContinuousClock& clock)
    : clock_(clock), script_(std::make_shared<FakeReplyScript>(echoTranscript())) {}

void FakeLanguageModel::setScript(FakeReplyScript script) {
    std::lock_guard lock(mutex_);
    *script_ = std::move(script);
}

std::string FakeLanguageModel::transcriptOf(const std::string& prompt) {
    // Searches from the end: in "Clean up:\n\nhello" the break is at 9, so the text from 11 on,
    // "hello", is returned. A transcript with a blank line of its own keeps only its last
    // paragraph.
    const std::size_t at = prompt.rfind("\n\n");
    return at == std::string::npos ? prompt : prompt.substr(at + 2);
}

Task<LanguageModelAvailability> FakeLanguageModel::availability() {
    std::lock_guard lock(mutex_);
    ++availabilityCalls_;
    co_return availabilityAnswer;
}

Task<tl::expected<std::int64_t, LanguageModelSessionError>> FakeLanguageModel::tokenCount(std::string text,
                                                                                         TokenCountRole) {
    {
        std::lock_guard lock(mutex_);
        ++tokenCountCalls_;
    }
    if (countingFails) co_return tl::unexpected(LanguageModelSessionError::generation(GenerationError::assetsUnavailable));
    // Adding 3 rounds the division up: 5 characters give 8 / 4 = 2 tokens, and none give 0, before
    // roleOverhead is added.
    co_return static_cast<std::int64_t>((characterCount(text) + 3) / 4) + roleOverhead;
}

std::shared_ptr<LanguageModelSession> FakeLanguageModel::makeSession(std::string instructions) {
    auto session = std::make_shared<FakeLanguageModelSession>(std::move(instructions), clock_, script_);
    // Copied once, so a later change of the model's delay leaves this session as it is.
    session->prewarmDelay = prewarmDelay;
    std::lock_guard lock(mutex_);
    sessions_.push_back(session);
    return session;
}

std::vector<std::shared_ptr<FakeLanguageModelSession>> FakeLanguageModel::sessions() const {
    std::lock_guard lock(mutex_);
    return sessions_;
}

std::vector<std::string> FakeLanguageModel::prompts() const {
    std::vector<std::string> all;
    for (const auto& session : sessions()) {
        // Each call returns a fresh copy, so moving the strings out leaves the session's own
        // record whole.
        for (std::string& prompt : session->prompts()) all.push_back(std::move(prompt));
    }
    return all;
}

int FakeLanguageModel::availabilityCalls() const {
    std::lock_guard lock(mutex_);
    return availabilityCalls_;
}

int FakeLanguageModel::tokenCountCalls() const {
    std::lock_guard lock(mutex_);
    return tokenCountCalls_;
}

FakePrivateCloudLanguageModel::FakePrivateCloudLanguageModel(ContinuousClock& clock)
    : clock_(clock), script_(std::make_shared<FakeReplyScript>(echoTranscript())) {}

void FakePrivateCloudLanguageModel::setScript(FakeReplyScript script) {
    std::lock_guard lock(mutex_);
    *script_ = std::move(script);
}

Task<PrivateCloudAvailability> FakePrivateCloudLanguageModel::availability() { co_return availabilityAnswer; }

Task<tl::expected<std::int64_t, LanguageModelSessionError>> FakePrivateCloudLanguageModel::contextSize() {
    {
        std::lock_guard lock(mutex_);
        ++contextSizeCalls_;
    }
    // The stored answer may itself be an error; the call is counted either way.
    co_return contextSizeAnswer;
}

std::shared_ptr<LanguageModelSession> FakePrivateCloudLanguageModel::makeSession(std::string instructions) {
    auto session = std::make_shared<FakeLanguageModelSession>(std::move(instructions), clock_, script_);
    session->prewarmDelay = prewarmDelay;
    std::lock_guard lock(mutex_);
    sessions_.push_back(session);
    return session;
}

std::vector<std::shared_ptr<FakeLanguageModelSession>> FakePrivateCloudLanguageModel::sessions() const {
    std::lock_guard lock(mutex_);
    return sessions_;
}

int FakePrivateCloudLanguageModel::contextSizeCalls() const {
    std::lock_guard lock(mutex_);
    return contextSizeCalls_;
}

} // namespace quillotte::platform
