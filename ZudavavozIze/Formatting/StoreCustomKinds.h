#pragma once

#include "DictationData/Personalization/PersonalizationStore.h"
#include "ZudavavozIze/Formatting/CustomKindsReading.h"

#include <memory>

namespace quillotte {

// The own kinds as the personalization store keeps them. Immutable; the
// read runs on the store's executor.
class StoreCustomKinds final : public CustomKindsReading {
public:
    explicit StoreCustomKinds(std::shared_ptr<PersonalizationStore> store) : store_(std::move(store)) {}
    Task<tl::expected<std::vector<CustomKindRecord>, AnyError>> customKinds() override {
        tl::expected<std::vector<CustomKindRecord>, AnyError> kinds = co_await store_->customKinds();
        co_return kinds;
    }

private:
    std::shared_ptr<PersonalizationStore> store_;
};

} // namespace quillotte
