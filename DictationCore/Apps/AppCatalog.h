#pragma once

#include "DictationCore/Cleanup/AppCategory.h"
#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

// The built-in table of applications with their display names and the
// writing kind dictation into them takes. Every application it does not know
// is prose.
//
// The table keeps the macOS bundle identifiers it was made with. On Linux an
// application is known by its application id: the desktop-entry id where
// known, else the lower-cased WM_CLASS. Rows whose application also runs on
// Linux are reached through its Linux ids too (`linuxAliases`), and Linux
// applications in the same roles, with no macOS row of their own (terminals,
// mail clients, editors), have rows of their own (`linuxEntries`).
//
// Lookups are exact and case-sensitive: no trimming, no folding, no prefixes.
namespace AppCatalog {

enum class Confidence { verified, unverified };

struct Entry {
    std::string bundleIdentifier;
    std::string displayName;
    AppCategory category = AppCategory::prose;
    Confidence confidence = Confidence::verified;

    friend bool operator==(const Entry& a, const Entry& b);
};

// A Linux application id that names the same application as a macOS row.
struct LinuxAlias {
    std::string_view linuxIdentifier;
    std::string_view bundleIdentifier;
};

// The 34 macOS rows, in table order.
const std::vector<Entry>& entries();
// Linux applications without a macOS row, keyed by their Linux id.
const std::vector<Entry>& linuxEntries();
std::span<const LinuxAlias> linuxAliases();
// The macOS rows marked unverified, in table order.
std::vector<Entry> unverifiedEntries();

// The row of a macOS bundle id or a Linux application id.
std::optional<Entry> entry(std::string_view identifier);
AppCategory category(std::string_view identifier);
std::optional<AppCategory> knownCategory(std::string_view identifier);
std::optional<std::string> displayName(std::string_view identifier);

} // namespace AppCatalog

template <>
struct EnumTable<AppCatalog::Confidence> {
    static constexpr std::array entries{EnumEntry{AppCatalog::Confidence::verified, "verified"},
                                        EnumEntry{AppCatalog::Confidence::unverified, "unverified"}};
};
template <>
struct RawValueTable<AppCatalog::Confidence> : CaseNameRawValues<AppCatalog::Confidence> {};

} // namespace quillotte

template <>
struct std::hash<quillotte::AppCatalog::Entry> {
    std::size_t operator()(const quillotte::AppCatalog::Entry& e) const noexcept;
};
