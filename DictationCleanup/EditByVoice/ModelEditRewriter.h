#pragma once

#include "DictationCleanup/EditByVoice/EditRewriting.h"
#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Support/Duration.h"
#include "Platform/LanguageModel/LanguageModel.h"
#include "Platform/Log/Logger.h"
#include "Platform/Spelling/Thesaurus.h"

#include <memory>
#include <string_view>

namespace quillotte {

// Rewrites a selection with the on-device language model: decides between a
// replacement word and an instruction, runs one greedy answer in a new
// session under a time limit, and accepts the reply only past the reply
// checks. An actor on `executor`; each call owns its session.
class ModelEditRewriter final : public EditRewriting {
public:
    static constexpr std::string_view instructionInstructions =
        "You rewrite a piece of text the user has selected, following one spoken instruction.\n"
        "\n"
        "Rules:\n"
        "- Output only the rewritten text. No preamble, no explanation, no quotes around it, no code fence.\n"
        "- Do not add facts. Everything in your answer must already be in the selected text or in the instruction.\n"
        "- Write in the same language as the selected text.\n"
        "- Keep the formatting: line breaks, bullets, indentation and code stay as they are.\n"
        "- If the instruction does not apply, return the selected text unchanged.";
    static constexpr std::string_view replacementInstructions =
        "The user has selected one wrong word or short phrase and has spoken the replacement for it.\n"
        "\n"
        "Rules:\n"
        "- Output only the replacement, and nothing else. No preamble, no explanation, no quotes around it, no full "
        "stop of your own.\n"
        "- What the user said IS the replacement. It is not an instruction about the text.\n"
        "- Never return the selected text. It is the thing being replaced.\n"
        "- Keep it to a word or a short phrase. Never write a sentence.\n"
        "- Write in the same language as the selected text, and match its capitalisation.";

    // No model (none configured): every call is modelUnavailable. The
    // thesaurus tells a reworded thing from another thing in its place.
    ModelEditRewriter(std::shared_ptr<platform::LanguageModel> model, Executor& executor, ContinuousClock& clock,
                      Duration timeout = seconds(8), std::shared_ptr<const platform::Thesaurus> thesaurus = nullptr);

    // Errors: modelUnavailable; rejected(unclear) without a model call;
    // rejected(check) for a reply that fails a check; failed("timedOut");
    // failed("generationFailed") for any generation error.
    Task<tl::expected<std::string, EditRewriteError>> rewrite(std::string selection, std::string instruction) override;

private:
    std::shared_ptr<platform::LanguageModel> model_;
    Executor& executor_;
    ContinuousClock& clock_;
    Duration timeout_;
    std::shared_ptr<const platform::Thesaurus> thesaurus_;
    platform::Logger log_{"EditByVoice"};
};

} // namespace quillotte
