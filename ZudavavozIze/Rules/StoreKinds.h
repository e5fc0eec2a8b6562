#pragma once

#include "DictationData/Personalization/PersonalizationStore.h"
#include "DictationUI/Kinds/CustomKindsStore.h"

#include <memory>

namespace quillotte {

// The Kinds page's kinds as the personalization store keeps them; each call
// runs on the store's own thread. A store refusal answers its own message,
// any other failure the page's general one.
class StoreKinds final : public CustomKindsStore {
public:
    explicit StoreKinds(std::shared_ptr<PersonalizationStore> store) : store_(std::move(store)) {}

    Task<std::optional<std::vector<CustomKindRecord>>> customKinds() override;
    Task<std::optional<std::string>> saveCustomKind(CustomKindDraft draft) override;
    Task<bool> deleteCustomKind(Uuid identifier) override;

private:
    std::shared_ptr<PersonalizationStore> store_;
};

} // namespace quillotte
