/*
 * Asks a language model for a voice summary and reads its text answer back into a draft. respond()
 * opens a session, adds the field descriptions to the prompt when the request wants them, awaits
 * the answer and hands it to parseDraft(). A missing model, a session error and an unreadable
 * answer all come back as errors in the result.
 */
#include "ZudavavozIze/Voice/LanguageModelVoiceSummary.h"

#include "DictationCore/Support/DecodingError.h"
#include "Platform/LanguageModel/LanguageModel.h"
#include "Platform/LanguageModel/LanguageModelSession.h"

#include <nlohmann/json.hpp>

namespace quillotte {

LanguageModelVoiceSummary::LanguageModelVoiceSummary(std::shared_ptr<platform::LanguageModel> model)
    : model_(std::move(model)) {}

Task<bool> LanguageModelVoiceSummary::isAvailable() {
    if (!model_) co_return false;
    platform::LanguageModelAvailability availability = co_await model_->availability();
    co_return availability.isAvailable();
}

std::string LanguageModelVoiceSummary::promptWithSchema(std::string_view prompt) {
    std::string text(prompt);
    text += "\n\nAnswer with one JSON object and nothing else. Its keys:\n";
    // parseDraft() looks the fields up by literal keys, so a name changed in the schema has to
    // change there too.
    for (const auto& field : VoiceSummaryDraft::schema)
        text += "- \"" + std::string(field.name) + "\" (a string): " + std::string(field.description) + "\n";
    return text;
}

tl::expected<VoiceSummaryDraft, AnyError> LanguageModelVoiceSummary::parseDraft(std::string_view answer) {
    const auto fail = [](std::string why) {
        return tl::unexpected(AnyError(DecodingError{DecodingError::Kind::dataCorrupted, {}, std::move(why)}));
    };
    // The slice runs from the first opening brace to the last closing one, which drops any words
    // around the object: Sure: {"summary":"x"} Done. leaves {"summary":"x"}.
    const auto open = answer.find('{');
    const auto close = answer.rfind('}');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open)
        return fail("The answer holds no JSON object.");
    // The last argument turns exceptions off: bad input gives a discarded value, which the
    // is_object() check refuses.
    const nlohmann::json json = nlohmann::json::parse(answer.substr(open, close - open + 1), nullptr, false);
    if (!json.is_object()) return fail("The answer's object is not valid JSON.");
    VoiceSummaryDraft draft;
    // Leaves the target untouched when the key is missing or holds something other than a string,
    // so get() is not called on a wrong type.
    const auto field = [&](const char* key, std::string& into) {
        auto it = json.find(key);
        if (it == json.end() || !it->is_string()) return false;
        into = it->get<std::string>();
        return true;
    };
    // Only the summary is required; without the other two the draft keeps its initial values for
    // them.
    if (!field("summary", draft.summary)) return fail("The answer has no summary.");
    (void)field("topAppName", draft.topAppName);
    (void)field("timeOfDay", draft.timeOfDay);
    return draft;
}

Task<tl::expected<VoiceSummaryDraft, AnyError>> LanguageModelVoiceSummary::respond(VoiceSummaryRequest request) {
    if (!model_) co_return tl::unexpected(AnyError(DecodingError{DecodingError::Kind::valueNotFound, {}, "No model."}));
    std::shared_ptr<platform::LanguageModelSession> session = model_->makeSession(request.instructions);
    platform::GenerationOptions options = platform::GenerationOptions::greedy();
    options.maximumResponseTokens = request.maximumResponseTokens;
    std::string prompt = request.includesSchemaInPrompt ? promptWithSchema(request.prompt) : request.prompt;
    tl::expected<std::string, platform::LanguageModelSessionError> answer =
        co_await session->respond(std::move(prompt), options);
    if (!answer) co_return tl::unexpected(AnyError(answer.error()));
    co_return parseDraft(*answer);
}

} // namespace quillotte
