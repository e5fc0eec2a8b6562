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
    case Reason::damaged:
    case Reason::notADatabase: // a first page lost reads as no database
        if (!carried) break;
        if (carried->uncounted)
            return fmt::format("Quillotte found its data damaged. It set the file aside as {} and carried the {} records "
                               "that still read into a new one; the rest could not be read.",
                               kept, carried->rows);
        if (carried->unreadable == 0)
            return fmt::format("Quillotte found its data damaged. It set the file aside as {} and carried all {} "
                               "records into a new one.",
                               kept, carried->rows);
        return fmt::format("Quillotte found its data damaged. It set the file aside as {} and carried the {} records "
                           "that still read into a new one; {} could not be read.",
                           kept, carried->rows, carried->unreadable);
    case Reason::foreignContents:
        break;
    }
    return fmt::format("Quillotte could not read its data, so it set the file aside as {} and started afresh.", kept);
}

} // namespace quillotte
