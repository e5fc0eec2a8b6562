#pragma once

#include "DictationData/Sync/CloudAccountStatus.h"
#include "DictationData/Sync/SyncActivitySummary.h"
#include "DictationData/Sync/SyncBlockReason.h"
#include "DictationData/Sync/SyncDecision.h"
#include "DictationData/Sync/SyncStatus.h"

#include "DictationCore/Calendar/Date.h"

#include <string>
#include <string_view>

namespace quillotte {

// The sentence, symbol and last-sync date the settings show for sync, from
// the gate's decision, the account and the mirror's activity. The locale
// (ICU or POSIX identifier) words the relative date.
namespace SyncStatusLine {

// A blocked decision speaks of its reason; else the account; an available
// account speaks of the activity.
SyncStatus status(const SyncDecision& decision, CloudAccountStatus account, const SyncActivitySummary& summary,
                  SyncDeviceKind device, Date now, std::string_view locale);
// Syncing now; else the last success (which hides a later failure); else the
// last failure; else the first sync to come.
SyncStatus activityStatus(const SyncActivitySummary& summary, Date now, std::string_view locale);
std::string reasonSentence(SyncBlockReason reason, SyncDeviceKind device);
// The sentence of a decision alone, with no account or activity.
std::string statusSentence(const SyncDecision& decision, SyncDeviceKind device, Date now, std::string_view locale);

} // namespace SyncStatusLine

} // namespace quillotte
