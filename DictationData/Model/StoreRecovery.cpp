#include "DictationData/Model/StoreRecovery.h"

#include <fmt/format.h>

namespace quillotte {

std::string StoreRecovery::message() const {
    const std::string kept = movedTo.filename().string();
    switch (reason) {
    case Reason::newerVersion:
        return fmt::format("Quillotte's data was saved by a newer version, so this one set it aside as {} and "
                           "started afresh. Update Quillotte to get it back.",
                           kept);
    case Reason::notADatabase:
    case Reason::damaged:
    case Reason::foreignContents: break;
    }
    return fmt::format("Quillotte could not read its data, so it set the file aside as {} and started afresh.", kept);
}

} // namespace quillotte
