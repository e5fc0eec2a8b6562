#pragma once

#include "ZudavavozIze/Session/SessionObserver.h"

#include <functional>
#include <string>

namespace quillotte {

// Takes back the correction learned from a replacement that a spoken undo
// reverted.
class CorrectionTakeBackObserver final : public SessionObserver {
public:
    using TakeBack = std::function<void(std::string heard, std::string meant)>;
    explicit CorrectionTakeBackObserver(TakeBack takeBack) : takeBack_(std::move(takeBack)) {}

    void replacementUndone(const std::string& original, const std::string& changed) override;

private:
    TakeBack takeBack_;
};

} // namespace quillotte
