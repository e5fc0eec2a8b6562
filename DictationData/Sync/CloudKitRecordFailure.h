#pragma once

#include <optional>
#include <string>

namespace quillotte {

// One record the cloud database refused.
struct CloudKitRecordFailure {
    std::string recordType; // read from the record name; empty when it cannot be
    std::string recordName;
    long code = 0;
    std::string reason;     // the code's name
    std::optional<std::string> serverMessage;

    // "record <type or ?>/<name> refused: <code> <reason>", then " — " and the
    // server's message when there is one.
    std::string description() const;

    friend bool operator==(const CloudKitRecordFailure&, const CloudKitRecordFailure&) = default;
};

} // namespace quillotte
