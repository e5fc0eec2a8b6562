#pragma once

#include "DictationCore/Cleanup/AppCategory.h"
#include "DictationCore/Cleanup/CleanupEngineAvailability.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

// The texts of the Clean-up pane. Pure; any thread.
namespace CleanupPaneModel {

struct EngineOption {
    std::string id;
    std::string name;
    std::string summary;
};
const std::vector<EngineOption>& engineOptions();
std::string engineName(std::string_view identifier);
std::string engineSummary(std::string_view identifier);

std::string kindName(AppCategory kind);
int kindOrder(AppCategory kind);
std::string toneSummary(AppCategory kind);
// Every kind in the order the lists show them.
std::vector<AppCategory> kindsInOrder();

// The language model's state in words: a model file that did not load is
// said by its reason, before anything the engine answers. A model that is
// switched off offers "Open settings", which goes to where it is switched
// on; no other state offers an action.
struct ModelStatus {
    std::string value;
    bool isGood = false;
    std::optional<std::string> actionTitle;
    friend bool operator==(const ModelStatus&, const ModelStatus&) = default;
};
ModelStatus modelStatus(const std::optional<CleanupEngineAvailability>& availability,
                        const std::optional<std::string>& loadProblem);

// What tidies the words with the language model chosen: the model, on this
// computer, once it answers that it can run; the built-in rules while it
// cannot (no model file, a file that did not load).
struct CleaningUpWith {
    std::string value;
    bool isGood = false;
};
CleaningUpWith cleaningUpWith(const std::optional<CleanupEngineAvailability>& availability,
                              const std::optional<std::string>& loadProblem);

} // namespace CleanupPaneModel

} // namespace quillotte
