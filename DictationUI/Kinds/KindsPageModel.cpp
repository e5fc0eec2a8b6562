/*
 * Loads, saves and deletes the user's kinds through the store and publishes the list, the draft
 * being edited and the last problem as observables. The methods that touch the store return tasks
 * from free coroutines, and a successful save or any delete attempted with a store ends in a
 * reload. The list shown therefore comes from the store, not from local edits.
 */
#include "DictationUI/Kinds/KindsPageModel.h"

#include <fmt/format.h>

namespace quillotte {

// Taking the shared pointer by value keeps the model in the coroutine's frame across each wait; a
// member coroutine would hold only a bare this.
Task<void> kindsReloading(std::shared_ptr<KindsPageModel> model) {
    std::shared_ptr<CustomKindsStore> store = model->store_;
    if (!store) co_return;
    std::optional<std::vector<CustomKindRecord>> read = co_await store->customKinds();
    // A failed read empties the list instead of leaving the old one.
    model->kinds_.set(read ? std::move(*read) : std::vector<CustomKindRecord>{});
    if (model->didReload_) co_await model->didReload_();
}

Task<void> kindsSaving(std::shared_ptr<KindsPageModel> model, CustomKindDraft draft) {
    std::shared_ptr<CustomKindsStore> store = model->store_;
    if (!store) {
        model->problem_.set(std::string(KindsPageModel::noStoreText));
        co_return;
    }
    std::optional<std::string> refused = co_await store->saveCustomKind(std::move(draft));
    // No value means the save succeeded. An empty string is still a refusal and gets the general
    // text; a refusal skips the reload.
    if (refused) {
        model->problem_.set(refused->empty() ? std::string(KindsPageModel::otherFailure) : *refused);
        co_return;
    }
    co_await kindsReloading(model);
}

Task<void> kindsDeleting(std::shared_ptr<KindsPageModel> model, Uuid identifier) {
    std::shared_ptr<CustomKindsStore> store = model->store_;
    if (!store) co_return;
    bool deleted = co_await store->deleteCustomKind(identifier);
    (void)deleted; // the reload shows what is really stored either way
    co_await kindsReloading(model);
}

std::shared_ptr<KindsPageModel> KindsPageModel::make(std::shared_ptr<CustomKindsStore> store,
                                                     std::function<Task<void>()> didReload) {
    // The constructor is private, so std::make_shared could not call it. shared_from_this() in the
    // operations needs a shared owner.
    return std::shared_ptr<KindsPageModel>(new KindsPageModel(std::move(store), std::move(didReload)));
}

KindsPageModel::KindsPageModel(std::shared_ptr<CustomKindsStore> store, std::function<Task<void>()> didReload)
    : store_(std::move(store)), didReload_(std::move(didReload)) {}

KindMarkKind KindsPageModel::mark(const CustomKindRecord& record) {
    std::string letter = record.normalizedInitialLetter();
    // A stored category that is not recognized, or none, gives a plain letter mark instead of a
    // badge.
    if (auto category = appCategoryFromStoredRawValue(record.markCategoryRawValue))
        return KindMarkKind::borrowed(*category, std::move(letter));
    return KindMarkKind::letter(std::move(letter));
}

std::string KindsPageModel::ruleCountText(std::size_t count) {
    if (count == 0) return "No rules yet";
    if (count == 1) return "1 rule";
    return fmt::format("{} rules", count);
}

Task<void> KindsPageModel::load() {
    if (hasLoaded_) return []() -> Task<void> { co_return; }();
    // Set before the read starts, so a second showing during the first read does not start
    // another. A failed read counts as loaded too; reload() reads again regardless.
    hasLoaded_ = true;
    return kindsReloading(shared_from_this());
}

Task<void> KindsPageModel::reload() { return kindsReloading(shared_from_this()); }

void KindsPageModel::makeKind() {
    if (!canMakeKinds()) return;
    editing_.set(CustomKindDraft::blank());
}

void KindsPageModel::edit(const CustomKindRecord& record) { editing_.set(CustomKindDraft::from(record)); }

Task<void> KindsPageModel::save(CustomKindDraft draft) { return kindsSaving(shared_from_this(), std::move(draft)); }

Task<void> KindsPageModel::deleteKind(const CustomKindRecord& record) {
    return kindsDeleting(shared_from_this(), record.identifier);
}

} // namespace quillotte
