#include "ZudavavozIze/Formatting/FormattingCleanupWiring.h"

#include "ZudavavozIze/Formatting/FormattingCleanupEngine.h"

namespace quillotte {

std::shared_ptr<FormattingCleanupWiring>
FormattingCleanupWiring::make(Executor& main, const EngineField& rootEngine, std::shared_ptr<ToneOverrideSlot> slot,
                              std::function<void(std::shared_ptr<CleanupEngine>)> install) {
    return std::shared_ptr<FormattingCleanupWiring>(
        new FormattingCleanupWiring(main, rootEngine, std::move(slot), std::move(install)));
}

void FormattingCleanupWiring::installFormattingCleanup() {
    std::shared_ptr<CleanupEngine> engine = rootEngine_.get();
    // A wrapper around a wrapper would take the slot twice in one clean-up.
    if (std::dynamic_pointer_cast<FormattingCleanupEngine>(engine)) return;
    install_(std::make_shared<FormattingCleanupEngine>(std::move(engine), slot_));
}

void FormattingCleanupWiring::observeFormattingCleanup() {
    std::weak_ptr<FormattingCleanupWiring> weak = weak_from_this();
    // The change handler runs before the new engine lands, so the install
    // waits for a main-executor turn.
    trackObservation([this] { return rootEngine_.get(); },
                     [weak, &main = main_] {
                         main.post([weak] {
                             if (auto self = weak.lock()) {
                                 self->installFormattingCleanup();
                                 self->observeFormattingCleanup();
                             }
                         });
                     });
}

} // namespace quillotte
