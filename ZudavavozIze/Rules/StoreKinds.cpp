/*
 * Passes the Kinds page's reads, saves and deletions on to the personalization store and reduces
 * its errors to what the page can show. The store must not be null, as nothing here tests it;
 * `makeKindsPage` makes a `StoreKinds` only when it has one.
 */
#include "ZudavavozIze/Rules/StoreKinds.h"

#include "DictationData/Records/StoreError.h"
#include "DictationUI/Kinds/KindsPageModel.h"

namespace quillotte {

namespace {

// No value means the read failed; an empty list means there are no kinds.
Task<std::optional<std::vector<CustomKindRecord>>> reading(std::shared_ptr<PersonalizationStore> store) {
    tl::expected<std::vector<CustomKindRecord>, AnyError> read = co_await store->customKinds();
    if (!read) co_return std::nullopt;
    co_return std::move(*read);
}

// The optional is the error message, so no value means the kind was saved. The identifier the
// store answers is not passed on.
Task<std::optional<std::string>> saving(std::shared_ptr<PersonalizationStore> store, CustomKindDraft draft) {
    PersonalizationStore::KindChange change;
    change.identifier = draft.identifier;
    change.name = std::move(draft.name);
    change.markCategory = draft.markCategory;
    change.initialLetter = std::move(draft.initialLetter);
    change.rules = std::move(draft.rules);
    change.isEnabled = draft.isEnabled;
    tl::expected<Uuid, AnyError> saved = co_await store->saveCustomKind(std::move(change), store->now());
    if (saved) co_return std::nullopt;
    if (auto error = saved.error().as<StoreError>()) co_return error->message();
    co_return std::string(KindsPageModel::otherFailure);
}

// Only success or failure is told, without a reason.
Task<bool> deleting(std::shared_ptr<PersonalizationStore> store, Uuid identifier) {
    tl::expected<void, AnyError> deleted = co_await store->deleteCustomKind(identifier);
    co_return deleted.has_value();
}

} // namespace

Task<std::optional<std::vector<CustomKindRecord>>> StoreKinds::customKinds() { return reading(store_); }

Task<std::optional<std::string>> StoreKinds::saveCustomKind(CustomKindDraft draft) {
    return saving(store_, std::move(draft));
}

Task<bool> StoreKinds::deleteCustomKind(Uuid identifier) { return deleting(store_, identifier); }

} // namespace quillotte
