#pragma once

#include "DictationCore/Cleanup/CleanupEngineAvailability.h"
#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Concurrency/WallClock.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quillotte {

class AppSettings;
class AppStyleOverrideEditor;
class AppToneSection;
class PersonalizationStore;

// The Clean-up pane: which engine tidies the words, whether the language
// model really runs (and why not, when its file did not load), the writing
// tone, and the applications with a tone of their own. Writes settings, and
// the per-app tones to the personalization store. Main thread.
class CleanupPane final : public QWidget {
public:
    struct Services {
        AppSettings* settings = nullptr;
        Executor* main = nullptr;
        // The language model's availability, asked once each time the pane is built.
        std::function<Task<CleanupEngineAvailability>()> availability;
        // Why the chosen model file did not load; none when it did.
        Observable<std::optional<std::string>>* loadProblem = nullptr;
        std::function<void()> openHistory;
        // Where the per-app tones are kept; none without a store.
        std::shared_ptr<PersonalizationStore> personalization;
        const WallClock* clock = nullptr;
        // The ids of this desktop's installed applications, read as the pane is built.
        std::function<std::vector<std::string>()> installedApplications;
    };

    explicit CleanupPane(Services services, QWidget* parent = nullptr);
    ~CleanupPane() override;

    // Set when the availability answer arrives.
    void setAvailability(CleanupEngineAvailability availability);
    // Brings the "Model" chooser into view and gives it the focus: where the
    // language model is chosen, and so switched on.
    void showEngineChoice();
    AppStyleOverrideEditor& overrides() const { return *overrides_; }
    AppToneSection* perAppSection() const { return perApp_; }

private:
    void redraw();
    Services s_;
    class Parts;
    std::unique_ptr<Parts> p_;
    std::shared_ptr<AppStyleOverrideEditor> overrides_;
    AppToneSection* perApp_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace quillotte
