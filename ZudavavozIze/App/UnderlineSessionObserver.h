#pragma once

#include "ZudavavozIze/Session/SessionObserver.h"
#include "ZudavavozIze/Underline/CaretUnderlineCoordinator.h"

#include <memory>

namespace quillotte {

// Underlines the words a dictation put into a field, while the underline
// lives.
class UnderlineSessionObserver final : public SessionObserver {
public:
    explicit UnderlineSessionObserver(std::weak_ptr<CaretUnderlineCoordinator> underline)
        : underline_(std::move(underline)) {}

    void wordsLanded(const std::string& text, InsertionStrategy strategy,
                     const std::optional<std::string>& bundleIdentifier) override;

private:
    std::weak_ptr<CaretUnderlineCoordinator> underline_;
};

} // namespace quillotte
