#include "ZudavavozIze/SettingsWindow/CleanupPaneModel.h"

#include "DictationCore/Settings/EngineDisplayNames.h"
#include "DictationCore/Settings/EngineIdentifiers.h"

#include <algorithm>

namespace quillotte::CleanupPaneModel {

const std::vector<EngineOption>& engineOptions() {
    // The on-device option is a language model run by llama.cpp here: "Apple" and Apple Intelligence would be untrue.
    static const std::vector<EngineOption> options{
        {std::string(appleOnDeviceCleanupIdentifier), "Language model",
         "A language model on this computer tidies the words. Needs its model file."},
        {std::string(ruleBasedCleanupIdentifier), "Rule-based",
         "No model at all. Removes fillers and fixes casing and punctuation."},
    };
    return options;
}

std::string engineName(std::string_view identifier) {
    for (const auto& option : engineOptions())
        if (option.id == identifier) return option.name;
    return std::string(identifier);
}

std::string engineSummary(std::string_view identifier) {
    for (const auto& option : engineOptions())
        if (option.id == identifier) return option.summary;
    return engineOptions().front().summary;
}

std::string kindName(AppCategory kind) {
    switch (kind) {
    case AppCategory::aiPrompt: return "AI prompts";
    case AppCategory::workChat: return "Work messages";
    case AppCategory::personalChat: return "Personal messages";
    case AppCategory::email: return "Email";
    case AppCategory::prose: return "Documents";
    case AppCategory::codeAndTerminal: return "Code and terminal";
    }
    return {};
}

int kindOrder(AppCategory kind) {
    switch (kind) {
    case AppCategory::aiPrompt: return 0;
    case AppCategory::workChat: return 5;
    case AppCategory::personalChat: return 2;
    case AppCategory::email: return 4;
    case AppCategory::prose: return 3;
    case AppCategory::codeAndTerminal: return 1;
    }
    return 0;
}

std::string toneSummary(AppCategory kind) {
    switch (kind) {
    case AppCategory::aiPrompt: return "Keeps commands as commands. No greeting, no sign off, technical terms left alone.";
    case AppCategory::workChat: return "Sentence case, light punctuation, no full stop on a short message.";
    case AppCategory::personalChat: return "Casual, fewer commas, no full stop on a short message.";
    case AppCategory::email: return "Full sentences, paragraph breaks, formal punctuation.";
    case AppCategory::prose: return "Full punctuation. Paragraphs are kept as you said them.";
    case AppCategory::codeAndTerminal: return "Plain ASCII. Straight quotes, plain dashes, identifiers untouched.";
    }
    return {};
}

std::vector<AppCategory> kindsInOrder() {
    std::vector<AppCategory> kinds;
    for (AppCategory kind : allCases<AppCategory>()) kinds.push_back(kind);
    std::sort(kinds.begin(), kinds.end(), [](AppCategory a, AppCategory b) { return kindOrder(a) < kindOrder(b); });
    return kinds;
}

ModelStatus modelStatus(const std::optional<CleanupEngineAvailability>& availability,
                        const std::optional<std::string>& loadProblem) {
    using A = CleanupEngineAvailability;
    // A file that did not load answers as if no file were there; its own reason is what the user can act on.
    if (loadProblem) return {*loadProblem, false, std::nullopt};
    if (!availability) return {"Checking\u2026", false, std::nullopt};
    if (availability->is<A::Available>()) return {"On", true, std::nullopt};
    if (const auto* unavailable = availability->getIf<A::Unavailable>()) return {unavailable->reason, false, std::nullopt};
    // Nothing is downloaded here: the model is a file the user puts in place.
    if (availability->is<A::ModelNotReady>()) return {"No model file", false, std::nullopt};
    // "This Mac" would be untrue on this desktop.
    if (availability->is<A::DeviceNotEligible>()) return {"This computer cannot run it", false, std::nullopt};
    if (availability->is<A::ServerNotRunning>()) return {"No server", false, std::nullopt};
    return {"Off", false, "Open settings"};
}

CleaningUpWith cleaningUpWith(const std::optional<CleanupEngineAvailability>& availability,
                              const std::optional<std::string>& loadProblem) {
    // Here a model that cannot run leaves the words to the rules, so "On this
    // device" would name a model that does not clean up; until the model has
    // answered, which of the two cleans up is not known.
    if (loadProblem) return {std::string(EngineDisplayNames::builtInRules), false};
    if (!availability) return {"Checking\u2026", false};
    if (availability->is<CleanupEngineAvailability::Available>()) return {"On this device", true};
    return {std::string(EngineDisplayNames::builtInRules), false};
}

} // namespace quillotte::CleanupPaneModel
