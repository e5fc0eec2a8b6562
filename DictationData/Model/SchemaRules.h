#pragma once

#include <cstdint>
#include <string_view>

namespace quillotte {

// The identity of the stored data.
namespace SchemaRules {
// Every row written now carries it; the sync gate compares a recorded one with it.
inline constexpr std::int64_t schemaVersion = 1;
// The iCloud container the synced configuration is mirrored into.
inline constexpr std::string_view cloudKitContainerIdentifier = "iCloud.com.zop.quillotte";
// An application group in whose container several processes could share the
// store; the application's own configuration names none.
inline constexpr std::string_view appGroupIdentifier = "com.zop.quillotte";
} // namespace SchemaRules

} // namespace quillotte
