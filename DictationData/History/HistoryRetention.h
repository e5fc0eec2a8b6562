#pragma once

#include "DictationData/Records/PurgeReport.h"

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Settings/RetentionPreset.h"
#include "DictationCore/Support/AnyError.h"
#include "DictationCore/Support/Enumeration.h"

#include <tl/expected.hpp>

#include <array>
#include <memory>
#include <string>

namespace quillotte {

class HistoryStore;

// The history retention as the application applies it: at start-up, when
// the setting changes, and from the pane's "apply now".
namespace HistoryRetention {

enum class Occasion { startUp, settingChanged, applyNow };

// Brings the roll-ups up to date first (so that the figures of the
// dictations about to go stay in them until the next rebuild, which makes
// every day again from the dictations left), then applies the preset
// counting back from `now`, and logs the report, or the failure with its code.
Task<tl::expected<PurgeReport, AnyError>> apply(std::shared_ptr<HistoryStore> store, RetentionPreset preset, Date now,
                                                Occasion occasion, std::string deviceName = "Mac");

} // namespace HistoryRetention

template <>
struct EnumTable<HistoryRetention::Occasion> {
    using O = HistoryRetention::Occasion;
    static constexpr std::array entries{EnumEntry{O::startUp, "startUp"}, EnumEntry{O::settingChanged, "settingChanged"},
                                        EnumEntry{O::applyNow, "applyNow"}};
};

} // namespace quillotte
