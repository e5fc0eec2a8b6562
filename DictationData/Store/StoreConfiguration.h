#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quillotte {

// How a process asks for the store to be opened.
struct StoreConfiguration {
    enum class Role {
        leader,    // owns the store; the only role that may mirror it
        follower,  // opens the same data, never mirrors
        ephemeral, // the store lives in memory, as long as its container
    };

    Role role = Role::leader;
    bool syncEnabled = false; // the user's iCloud switch as this process sees it
    std::optional<std::string> cloudKitContainerIdentifier;
    std::optional<std::string> appGroupIdentifier;
    std::optional<std::filesystem::path> directoryURL; // carried, not read

    bool isInMemory() const { return role == Role::ephemeral; }

    static const StoreConfiguration& local();    // leader, no sync
    static const StoreConfiguration& inMemory(); // ephemeral, no sync
    // The application's: leader, the switch, the app's CloudKit container, no group.
    static StoreConfiguration app(bool syncEnabled);
    static StoreConfiguration leader(std::string appGroup, bool syncEnabled, std::string containerIdentifier);
    static StoreConfiguration follower(std::string appGroup);

    // Strings compare under canonical equivalence; an absent value equals
    // only an absent value.
    friend bool operator==(const StoreConfiguration& a, const StoreConfiguration& b);
};

template <>
struct EnumTable<StoreConfiguration::Role> {
    using R = StoreConfiguration::Role;
    static constexpr std::array entries{EnumEntry{R::leader, "leader"}, EnumEntry{R::follower, "follower"},
                                        EnumEntry{R::ephemeral, "ephemeral"}};
};
template <>
struct RawValueTable<StoreConfiguration::Role> : CaseNameRawValues<StoreConfiguration::Role> {};

} // namespace quillotte

template <>
struct std::hash<quillotte::StoreConfiguration::Role> {
    std::size_t operator()(quillotte::StoreConfiguration::Role r) const noexcept {
        return std::hash<std::string_view>{}(quillotte::rawValue(r));
    }
};
