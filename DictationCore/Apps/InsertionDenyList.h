#pragma once

#include "DictationCore/Apps/AppCatalog.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

// The applications text is never typed into: password managers, the
// system's keychain and password applications, and terminals. The insertion
// chain blocks them unless the user's per-application override names them;
// the composition root seeds the user's blocking rows from these entries
// once; the selection reader and the commands on the last dictation refuse
// to act in them.
//
// The macOS bundle identifiers are kept (stored settings and synced rows may
// name them) and are followed by the Linux application ids of the same kinds
// of application: the desktop-entry id, and for password managers also the
// lower-cased WM_CLASS that identifies them when no desktop entry is found.
namespace InsertionDenyList {

struct Entry {
    std::string bundleIdentifier;
    std::string displayName;
    AppCatalog::Confidence confidence = AppCatalog::Confidence::unverified;

    friend bool operator==(const Entry& a, const Entry& b);
};

// The built-in entries, macOS first, in a fixed order.
const std::vector<Entry>& entries();

// One application of the entries as the settings list it: its name and
// every identifier of the entries that names it, its Linux ids first (the
// macOS id a synced row may carry goes with them). Applications that exist
// only on macOS (its keychain, password and terminal applications, iTerm,
// 1Password 7) keep their entries but are not listed.
struct Application {
    std::string displayName;
    std::vector<std::string> identifiers;
    friend bool operator==(const Application&, const Application&) = default;
};
// The applications in a fixed order: password managers, then terminals.
const std::vector<Application>& applications();

// Whether the identifier is exactly (case-sensitive, no trimming) one of the
// entries' identifiers. An absent identifier is not.
bool contains(std::optional<std::string_view> bundleIdentifier);

// The entry with exactly this identifier.
std::optional<Entry> entry(std::string_view bundleIdentifier);

} // namespace InsertionDenyList
} // namespace quillotte

template <>
struct std::hash<quillotte::InsertionDenyList::Entry> {
    std::size_t operator()(const quillotte::InsertionDenyList::Entry& e) const noexcept;
};
