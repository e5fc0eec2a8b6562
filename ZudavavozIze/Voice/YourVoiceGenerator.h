#pragma once

#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Concurrency/Task.h"
#include "Platform/Log/Logger.h"
#include "ZudavavozIze/Voice/VoiceSummaryModel.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

// Writes the voice summary: two or three plain sentences in the second person
// about how the user dictates. Asks the language model for a draft, checks it
// against the facts (no blank text, the top application one of the listed
// names, no invented or joined application names), asks once more when it
// fails, and otherwise (or without a model) writes the template. Never
// fails. An actor on its own serial executor; it keeps nothing between calls.
class YourVoiceGenerator {
public:
    static constexpr std::string_view instructions =
        "You write a two or three sentence description of how someone dictates.\n"
        "\n"
        "Rules:\n"
        "- Use only the facts you are given. Add nothing.\n"
        "- Copy app names exactly as they are written in the list. Never join two names together and never invent "
        "one.\n"
        "- Plain English. Short sentences. No praise, no advice, no marketing.\n"
        "- Write in the second person: \"You dictate...\".";

    // `model` may be null: the template then writes every summary. The executor and model are passed in: the
    // language model here is a file the composition root finds, not a system model every process reaches.
    YourVoiceGenerator(SerialExecutor& executor, std::shared_ptr<VoiceSummaryModel> model);

    // Stamped with `at`.
    Task<VoiceSummary> generate(VoiceSummaryInput input, Date at);
    // One request; none when it failed (logged).
    Task<std::optional<VoiceSummaryDraft>> requestDraft(VoiceSummaryInput input);

    static std::string factsPrompt(const VoiceSummaryInput& input);
    static bool isValid(std::string_view summary, std::string_view topAppName, const std::vector<std::string>& appNames);
    // The words of the text that look like an application name made up or
    // run together with another, as they stand in the text.
    static std::vector<std::string> inventedNames(std::string_view text, const std::vector<std::string>& appNames);
    // Lower case, letters and numbers only.
    static std::string nameKey(std::string_view name);
    static std::string templateSummary(const VoiceSummaryInput& input);

private:
    SerialExecutor& executor_;
    std::shared_ptr<VoiceSummaryModel> model_;
    platform::Logger log_{"YourVoice"};
};

} // namespace quillotte
