/*
 * Turns a transcript into cleaned text through at most two model attempts. The pre-pass runs once,
 * and its text, the parsed dictionary rules and the filtered mishearings serve both attempts. Each
 * attempt builds a prompt, opens a session, races the answer against a limit and checks it, ending
 * as accepted, rejected or failed. Only a rejection can lead to the second attempt; a failure ends
 * the run at once.
 */
#include "DictationCleanup/ModelCleanup/AppleCleanupRunner.h"

#include "DictationCleanup/ModelCleanup/CleanupFailureMapping.h"
#include "DictationCleanup/ModelCleanup/CleanupPostChecks.h"
#include "DictationCleanup/ModelCleanup/CleanupPromptBuilder.h"
#include "DictationCleanup/ModelCleanup/CleanupTimeLimit.h"
#include "DictationCleanup/Rules/DictionaryRules.h"
#include "DictationCleanup/Text/CleanupText.h"
#include "DictationCore/Text/Trimming.h"

namespace quillotte {
namespace {

using platform::LanguageModelSession;
using platform::LanguageModelSessionError;

// Holds the session by shared pointer in its own coroutine frame, so the session lives until the
// answer is there, even if the caller's copy is gone.
Task<tl::expected<std::string, LanguageModelSessionError>> respondWith(std::shared_ptr<LanguageModelSession> session,
                                                                        std::string prompt,
                                                                        platform::GenerationOptions options) {
    tl::expected<std::string, LanguageModelSessionError> answer = co_await session->respond(std::move(prompt), options);
    co_return answer;
}

// True for a rejection that the text before the cursor may have caused, since that text is all a
// retry leaves out. A report with a stripped echo qualifies whatever its rejection is.
bool allowsRetry(const PostCheckReport& report) {
    return report.echoStripped || report.rejection == PostCheckRejection::length ||
           report.rejection == PostCheckRejection::repeatedAlreadyWritten;
}

// Takes the runner by value: the coroutine may still be suspended when the object run was called
// on is gone. The clock is copied as a bare pointer, so it must be set and outlive the run.
Task<tl::expected<std::string, CleanupFailure>> runWith(AppleCleanupRunner runner, std::string transcript,
                                                        CleanupContext context) {
    const std::vector<DictionaryRule> rules = DictionaryRules::parse(context.dictionaryTerms);
    const PrePassResult prePass = CleanupPrePass::run(transcript, rules, runner.commandOptions);
    context.mishearings = CleanupPrePass::relevantMishearings(context.mishearings, prePass.textForModel);
    // Tested after the pre-pass, because a transcript with words can become blank there. Stopping
    // here spends no model call.
    if (trimmingWhiteSpaceAndNewlines(prePass.textForModel).empty())
        co_return tl::unexpected(CleanupFailure::other("emptyTranscript"));

    // Counts the words left by the pre-pass, the text the model has to work on, not those of the
    // raw transcript.
    const Duration limit =
        runner.scalesTimeoutWithLength
            ? CleanupTimeLimit::timeout(static_cast<long>(CleanupText::words(prePass.textForModel).size()))
            : runner.timeout;
    const Instant start = runner.clock->now();

    tl::expected<AppleCleanupRunner::Attempt, CleanupFailure> first =
        co_await AppleCleanupRunner::attempt(runner, prePass, rules, context, limit);
    if (!first) co_return tl::unexpected(std::move(first.error()));
    if (auto* accepted = std::get_if<AppleCleanupRunner::Attempt::Accepted>(&first->value))
        co_return std::move(accepted->text);

    const PostCheckReport report = std::get<AppleCleanupRunner::Attempt::Rejected>(first->value).report;
    // Both attempts share one limit. With 2500 ms, a first attempt of 1400 ms leaves 1100 ms,
    // enough for a retry limited to 1100 ms; one of 1700 ms leaves 800 ms, under the one-second
    // minimum, and its rejection is returned.
    const Duration remaining = limit - (runner.clock->now() - start);
    const bool retries =
        runner.recoversFromEcho && context.alreadyWritten.has_value() && remaining >= seconds(1) && allowsRetry(report);
    if (!retries) co_return tl::unexpected(CleanupFailure::postCheckRejected(*report.rejection));

    runner.log.notice("clean-up retried without the text before the cursor");
    // Has to come before the second attempt, which would otherwise build its prompt and run its
    // checks with the same earlier text again.
    context.alreadyWritten.reset();
    tl::expected<AppleCleanupRunner::Attempt, CleanupFailure> second =
        co_await AppleCleanupRunner::attempt(runner, prePass, rules, context, remaining);
    // The second outcome is final: its own failure or rejection is reported, not the first one's.
    if (!second) co_return tl::unexpected(std::move(second.error()));
    if (auto* accepted = std::get_if<AppleCleanupRunner::Attempt::Accepted>(&second->value))
        co_return std::move(accepted->text);
    co_return tl::unexpected(CleanupFailure::postCheckRejected(
        *std::get<AppleCleanupRunner::Attempt::Rejected>(second->value).report.rejection));
}

} // namespace

Task<tl::expected<std::string, CleanupFailure>> AppleCleanupRunner::run(std::string transcript,
                                                                        CleanupContext context) const {
    return runWith(*this, std::move(transcript), std::move(context));
}

// Static and with every argument by value, so the suspended coroutine refers to nothing of the
// caller's.
Task<tl::expected<AppleCleanupRunner::Attempt, CleanupFailure>> AppleCleanupRunner::attempt(
    AppleCleanupRunner runner, PrePassResult prePass, std::vector<DictionaryRule> rules, CleanupContext context,
    Duration limit) {
    std::shared_ptr<CleanupTokenCounting> counter = co_await runner.counter();
    tl::expected<CleanupPrompt, CleanupPromptBuilder::BudgetError> prompt =
        co_await CleanupPromptBuilder::build(prePass.textForModel, context, runner.speakerProfile, counter);
    if (!prompt) co_return tl::unexpected(CleanupFailure::contextWindowExceeded());
    runner.log.debug(
        "clean-up requested: %{public}ld tokens, %{public}ld examples, profile %{bool,public}d, pre-pass removed "
        "%{public}ld words",
        static_cast<long>(prompt->measuredTokens), static_cast<long>(prompt->exampleCount),
        prompt->includesSpeakerProfile, static_cast<long>(prePass.analysis.prePassRemovedWordCount));

    // The session comes from the source anew for each attempt, with instructions from this
    // attempt's prompt. The prompt has to be built first.
    std::shared_ptr<LanguageModelSession> session = co_await runner.makeSession(prompt->instructions);
    const Instant requested = runner.clock->now();
    // The limit covers the model call alone. Time spent on the counter, the prompt and the session
    // is not cut off by it, but it does lessen what runWith has left for a retry.
    tl::expected<TimedOutcome<std::string>, LanguageModelSessionError> outcome =
        co_await CleanupTimeLimit::race<std::string, LanguageModelSessionError>(
            limit, *runner.clock, respondWith(session, prompt->prompt, runner.options));
    // A failed call and an expired limit arrive by different ways: the first as the error of the
    // expected, the second as a timed-out value. Both must be ruled out before the result is read.
    if (!outcome)
        co_return tl::unexpected(CleanupFailureMapping::mapSessionError(outcome.error(), runner.mapUnknownError));
    if (outcome->isTimedOut()) {
        runner.log.notice("clean-up timed out, inserting the raw transcript");
        co_return tl::unexpected(CleanupFailure::timedOut());
    }
    const Duration took = runner.clock->now() - requested;
    runner.log.debug("model answered in %{public}ld ms", static_cast<long>(wholeMilliseconds(took)));

    const std::string& answer = *outcome->result();
    // Compares the answer with the pre-passed text, which is what the model was given. Words the
    // pre-pass took out are passed along through its analysis.
    PostCheckReport report = CleanupPostChecks::check(
        prePass.textForModel, answer, prePass.analysis, context.dictionaryTerms, context.mishearings,
        context.questionMarkRule, context.addsPunctuation, context.alreadyWritten, runner.recoversFromEcho, true);
    if (!report.rejection) {
        if (report.echoStripped) runner.log.notice("the model echoed the text before the cursor; the echo was cut");
        if (report.addedEndingCut) runner.log.notice("the model wrote past the speaker's last word; the ending was cut");
        // The rules go over the stripped output, not the raw answer, so that an echo or ending
        // that was cut does not come back.
        co_return Attempt{Attempt::Accepted{DictionaryRules::apply(report.strippedOutput, rules)}};
    }
    runner.log.notice("post-check rejected: %{public}s (%{public}s)", std::string(rawValue(*report.rejection)),
                      report.detail);
    // The report is moved only after the log line above has read its rejection and detail.
    co_return Attempt{Attempt::Rejected{std::move(report)}};
}

CleanupFailure AppleCleanupRunner::mapGenerationError(platform::GenerationError error) {
    return CleanupFailureMapping::mapGenerationError(error);
}

CleanupFailure AppleCleanupRunner::mapLanguageModelError(platform::LanguageModelError error) {
    return CleanupFailureMapping::mapLanguageModelError(error);
}

std::optional<CleanupFailure> AppleCleanupRunner::mapAvailability(const CleanupEngineAvailability& availability) {
    return CleanupFailureMapping::mapAvailability(availability);
}

CleanupFailure AppleCleanupRunner::mapSessionError(const platform::LanguageModelSessionError& error,
                                                   const ErrorMapping& mapUnknownError) {
    return CleanupFailureMapping::mapSessionError(error, mapUnknownError);
}

} // namespace quillotte
