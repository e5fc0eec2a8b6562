#pragma once

#include "DictationCore/Personalization/HalfOpenRange.h"
#include "DictationCore/Support/Duration.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace quillotte {

// When, where and how much of a text field the edit observer re-reads after
// a dictation was inserted, so that the user's own corrections can be
// learned; and the applications where it never looks. The commands on the
// previous dictation refuse to act in the same excluded applications.
//
// Applications are named by identifier: the macOS bundle identifiers are
// kept (stored settings and synced rows may name them), followed by the Linux
// ids of the same applications: the desktop-entry id (Flatpak ids included)
// where known, else the lower-cased WM_CLASS. Sets are built once.
namespace EditWatchPolicy {

// How long an insertion stays watched.
inline constexpr Duration watchDuration = seconds(120);
// The pause after a change in the field before the watched range is re-read.
inline constexpr Duration settleDelay = milliseconds(750);
// Characters read on each side of the inserted text.
inline constexpr std::int64_t contextMargin = 120;
// The longest field whose whole value may be read when reading the range fails.
inline constexpr std::int64_t wholeFieldLimit = 2000;

// Password managers known by their identifiers.
const std::unordered_set<std::string>& passwordManagers();

// The insertion deny list's identifiers together with the password
// managers. Built once.
const std::unordered_set<std::string>& excludedBundleIDs();

// Desktop applications, mostly Electron and Chromium based, whose text is
// exposed only once their accessibility is switched on explicitly.
const std::unordered_set<std::string>& unreliableTextApps();

// False for an absent or empty identifier and for an excluded one.
bool canWatch(std::optional<std::string_view> bundleID);

// Exact, case-sensitive membership in unreliableTextApps.
bool isUnreliableTextApp(std::optional<std::string_view> bundleID);

// The field offsets to re-read around an inserted range: the start clamped
// into the field, `margin` characters on each side, clamped to the field.
// Empty at 0 for a field shorter than 1.
HalfOpenRange watchRange(std::int64_t location, std::int64_t length, std::int64_t fieldLength,
                         std::int64_t margin = contextMargin);

// 1 <= length <= wholeFieldLimit.
bool canReadWholeField(std::int64_t length);

} // namespace EditWatchPolicy
} // namespace quillotte
