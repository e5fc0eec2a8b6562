/*
 * Turns a selection and a spoken instruction into one checked replacement text, or into an error
 * that says why there is none. The steps go from cheap to costly: move to the executor, ask
 * whether the model is available, classify the intent, and only then open a session and generate
 * under the time limit. The reply is handed on only after checkReply has accepted it.
 */
#include "DictationCleanup/EditByVoice/ModelEditRewriter.h"

#include "DictationCore/Concurrency/Hop.h"
#include "DictationCore/Concurrency/RunWithDeadline.h"

namespace quillotte {

ModelEditRewriter::ModelEditRewriter(std::shared_ptr<platform::LanguageModel> model, Executor& executor,
                                     ContinuousClock& clock, Duration timeout,
                                     std::shared_ptr<const platform::Thesaurus> thesaurus)
    : model_(std::move(model)), executor_(executor), clock_(clock), timeout_(timeout),
      thesaurus_(std::move(thesaurus)) {}

namespace {

// Session and prompt are taken by value, so the coroutine frame holds both until the generation
// ends, although rewrite has moved its own references away.
Task<tl::expected<std::string, platform::LanguageModelSessionError>> answer(
    std::shared_ptr<platform::LanguageModelSession> session, std::string prompt) {
    auto reply = co_await session->respond(std::move(prompt), platform::GenerationOptions::greedy());
    co_return reply;
}

} // namespace

Task<tl::expected<std::string, EditRewriteError>> ModelEditRewriter::rewrite(std::string selection,
                                                                             std::string instruction) {
    co_await hop(executor_);
    if (!model_) co_return tl::unexpected(EditRewriteError::modelUnavailable());
    const platform::LanguageModelAvailability availability = co_await model_->availability();
    if (!availability.isAvailable()) co_return tl::unexpected(EditRewriteError::modelUnavailable());
    // Decided before a session is made, so an unclear request costs no generation. The result
    // picks both the session's instructions and the form of the prompt, which have to agree.
    const std::optional<bool> intent = EditByVoiceTemplate::classifyIntent(selection, instruction);
    if (!intent) {
        log_.notice("rewrite refused: unclear intent");
        co_return tl::unexpected(EditRewriteError::rejected(EditByVoiceTemplate::Rejection::unclear));
    }
    const bool isInstruction = *intent;
    std::shared_ptr<platform::LanguageModelSession> session = model_->makeSession(
        std::string(isInstruction ? instructionInstructions : replacementInstructions));
    std::string prompt = EditByVoiceTemplate::prompt(selection, instruction, isInstruction);
    auto reply = co_await runWithDeadline(clock_, timeout_, answer(std::move(session), std::move(prompt)));
    if (!reply) {
        if (std::holds_alternative<TimedOut>(reply.error())) {
            log_.notice("rewrite timed out");
            co_return tl::unexpected(EditRewriteError::failed("timedOut"));
        }
        // A session error replaces this name with its case name. The name goes to the log alone;
        // the caller gets generationFailed in both cases.
        std::string name = "Cancelled";
        if (const auto* e = std::get_if<0>(&reply.error())) name = std::string(caseName(*e));
        log_.error("rewrite failed: %{public}s", name);
        co_return tl::unexpected(EditRewriteError::failed("generationFailed"));
    }
    EditByVoiceTemplate::ReplyCheck checked =
        EditByVoiceTemplate::checkReply(*reply, selection, instruction, thesaurus_.get());
    if (checked.rejection) {
        log_.notice("rewrite rejected: %{public}s", caseName(*checked.rejection));
        co_return tl::unexpected(EditRewriteError::rejected(*checked.rejection));
    }
    // The dereference relies on checkReply filling text whenever it sets no rejection.
    co_return std::move(*checked.text);
}

} // namespace quillotte
