#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <functional>
#include <string_view>

namespace quillotte {

// Why iCloud sync stays off. Raw values are the case names.
enum class SyncBlockReason {
    switchedOff,          // the user's switch is off
    notLeader,            // this process does not own the store
    entitlementMissing,   // the build has no iCloud container entitlement at all
    containerNotEntitled, // the entitlement does not list the wanted container
    schemaMismatch,       // the stored data has another schema version
    storeRefusedSync,     // the mirrored store would not open (set by the opener only)
};

template <>
struct EnumTable<SyncBlockReason> {
    using R = SyncBlockReason;
    static constexpr std::array entries{
        EnumEntry{R::switchedOff, "switchedOff"},
        EnumEntry{R::notLeader, "notLeader"},
        EnumEntry{R::entitlementMissing, "entitlementMissing"},
        EnumEntry{R::containerNotEntitled, "containerNotEntitled"},
        EnumEntry{R::schemaMismatch, "schemaMismatch"},
        EnumEntry{R::storeRefusedSync, "storeRefusedSync"},
    };
};
template <>
struct RawValueTable<SyncBlockReason> : CaseNameRawValues<SyncBlockReason> {};

} // namespace quillotte

template <>
struct std::hash<quillotte::SyncBlockReason> {
    std::size_t operator()(quillotte::SyncBlockReason r) const noexcept {
        return std::hash<std::string_view>{}(quillotte::rawValue(r));
    }
};
