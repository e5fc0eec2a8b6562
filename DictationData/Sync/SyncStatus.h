#pragma once

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace quillotte {

// The one line the settings show for iCloud sync.
struct SyncStatus {
    std::string sentence;
    std::string symbolName;
    // The sentence is about a running sync (account available, gate open).
    bool isRunning = false;
    std::optional<Date> lastSynced;

    friend bool operator==(const SyncStatus&, const SyncStatus&) = default;
};

// The device a sentence speaks of.
enum class SyncDeviceKind { mac, phone };

template <>
struct EnumTable<SyncDeviceKind> {
    static constexpr std::array entries{EnumEntry{SyncDeviceKind::mac, "mac"},
                                        EnumEntry{SyncDeviceKind::phone, "phone"}};
};
template <>
struct RawValueTable<SyncDeviceKind> : CaseNameRawValues<SyncDeviceKind> {};

// "this computer", "this phone" (SyncTexts).
std::string_view phrase(SyncDeviceKind kind);

} // namespace quillotte
