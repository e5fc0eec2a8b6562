/*
 * Formats a refused record as one line of text, for example "record CD_Snippet/CD_Snippet.A1
 * refused: 23 zoneBusy"; an empty server message is left out just like an absent one.
 */
#include "DictationData/Sync/CloudKitRecordFailure.h"

#include <fmt/format.h>

namespace quillotte {

std::string CloudKitRecordFailure::description() const {
    std::string text =
        fmt::format("record {}/{} refused: {} {}", recordType.empty() ? "?" : recordType, recordName, code, reason);
    if (serverMessage && !serverMessage->empty()) text += " \u2014 " + *serverMessage;
    return text;
}

} // namespace quillotte
