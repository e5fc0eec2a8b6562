#pragma once

#include "DictationData/Sync/CloudKitRecordFailure.h"

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

namespace platform {
struct CloudMirroringEvent;
}

// One event of the cloud mirror as the application sees it.
struct SyncEvent {
    enum class Kind { setup, importing, exporting };

    Kind kind = Kind::setup;
    std::optional<Date> endDate; // absent while the operation runs
    bool succeeded = true;       // meaningful once it ended
    std::optional<std::string> failure;
    std::vector<CloudKitRecordFailure> recordFailures;
    std::optional<std::string> unexplainedNote;

    static SyncEvent started(Kind kind);
    static SyncEvent succeededAt(Kind kind, Date endDate);
    static SyncEvent failedAt(Kind kind, Date endDate, std::string failure);
    // Type 1 importing, 2 exporting, anything else setup; the error's
    // description, record failures and note as read from it.
    static SyncEvent fromCloudKitEvent(const platform::CloudMirroringEvent& event);

    friend bool operator==(const SyncEvent& a, const SyncEvent& b);
};

template <>
struct EnumTable<SyncEvent::Kind> {
    using K = SyncEvent::Kind;
    static constexpr std::array entries{EnumEntry{K::setup, "setup"}, EnumEntry{K::importing, "importing"},
                                        EnumEntry{K::exporting, "exporting"}};
};
template <>
struct RawValueTable<SyncEvent::Kind> : CaseNameRawValues<SyncEvent::Kind> {};

} // namespace quillotte
