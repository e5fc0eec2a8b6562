#pragma once

#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationUI/Kinds/CustomKindDraft.h"
#include "DictationUI/Kinds/CustomKindsStore.h"
#include "DictationUI/Kinds/KindMarkKind.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

// The Kinds page: the seven built-in kinds, the kinds the user made, and the
// editor and alerts over them. Without a store no kind can be made, and the
// page says so. Deleting a kind asks nothing. Made with make(); main executor
// only; each operation keeps the model alive until it ends.
class KindsPageModel : public std::enable_shared_from_this<KindsPageModel> {
public:
    static constexpr std::string_view title = "Kinds";
    static constexpr std::string_view builtInTitle = "The seven Quillotte ships with";
    static constexpr std::string_view ownTitle = "Kinds you made";
    static constexpr std::string_view emptyText = "You have not made a kind yet.";
    static constexpr std::string_view makeKindTitle = "Make a kind";
    static constexpr std::string_view noStoreText =
        "Kinds cannot be saved: the data store did not open. Quit and start Quillotte again to try once more.";
    static constexpr std::string_view failedSaveTitle = "That kind was not saved";
    static constexpr std::string_view otherFailure = "Something went wrong. Try again.";

    // `store` may be absent; `didReload` (may be empty) runs after every
    // reload, so the next-dictation menu reads the same kinds.
    static std::shared_ptr<KindsPageModel> make(std::shared_ptr<CustomKindsStore> store,
                                                std::function<Task<void>()> didReload);

    Observable<std::vector<CustomKindRecord>>& kinds() { return kinds_; }
    Observable<std::optional<CustomKindDraft>>& editing() { return editing_; }
    Observable<std::optional<std::string>>& problem() { return problem_; }
    bool hasLoaded() const { return hasLoaded_; }
    // Without a store a kind made here would be lost with all its typing and the user never told; the button
    // waits for a store and the page says why.
    bool canMakeKinds() const { return store_ != nullptr; }

    static KindMarkKind mark(const CustomKindRecord& record);
    // "No rules yet", "1 rule", "12 rules".
    static std::string ruleCountText(std::size_t count);

    // The first showing reads the store; later ones do nothing.
    Task<void> load();
    Task<void> reload();
    void makeKind();
    void edit(const CustomKindRecord& record);
    void closeEditor() { editing_.set(std::nullopt); }
    // Writes the draft, then reloads; a refusal shows in `problem`.
    Task<void> save(CustomKindDraft draft);
    // Deletes the kind at once, then reloads (also after a failed delete).
    Task<void> deleteKind(const CustomKindRecord& record);
    void dismissProblem() { problem_.set(std::nullopt); }

private:
    KindsPageModel(std::shared_ptr<CustomKindsStore> store, std::function<Task<void>()> didReload);

    friend Task<void> kindsReloading(std::shared_ptr<KindsPageModel>);
    friend Task<void> kindsSaving(std::shared_ptr<KindsPageModel>, CustomKindDraft);
    friend Task<void> kindsDeleting(std::shared_ptr<KindsPageModel>, Uuid);

    std::shared_ptr<CustomKindsStore> store_;
    std::function<Task<void>()> didReload_;
    Observable<std::vector<CustomKindRecord>> kinds_;
    Observable<std::optional<CustomKindDraft>> editing_;
    Observable<std::optional<std::string>> problem_;
    bool hasLoaded_ = false;
};

} // namespace quillotte
