#pragma once

#include "DictationCore/Cleanup/CleanupEngineAvailability.h"
#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Concurrency/Task.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quillotte {

class AppSettings;

// The Clean-up pane: which engine tidies the words, whether the language
// model really runs (and why not, when its file did not load), and the
// writing tone. Writes settings only. Main thread.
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
    };

    explicit CleanupPane(Services services, QWidget* parent = nullptr);
    ~CleanupPane() override;

    // Set when the availability answer arrives.
    void setAvailability(CleanupEngineAvailability availability);

private:
    void redraw();
    Services s_;
    class Parts;
    std::unique_ptr<Parts> p_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace quillotte
