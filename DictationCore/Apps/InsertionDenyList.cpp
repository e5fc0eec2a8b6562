/*
 * Holds the built-in deny list and answers whether an identifier is on it. The entries() table is
 * the source: contains() asks a hash set derived from it on first use, while entry() scans it for
 * the full row. The applications() table is written out separately, grouping identifiers of the
 * same entries by program for display, and nothing here derives one from the other. A change to
 * one table therefore has to be carried into the other by hand.
 */
#include "DictationCore/Apps/InsertionDenyList.h"

#include "DictationCore/Support/Hasher.h"
#include "DictationCore/Text/Normalization.h"

#include <unordered_set>

namespace quillotte::InsertionDenyList {

namespace {

using AppCatalog::Confidence;

const std::unordered_set<std::string_view>& identifiers() {
    static const std::unordered_set<std::string_view> set = [] {
        std::unordered_set<std::string_view> ids;
        // The set stores views, not strings, so the loop has to bind by reference to the rows of
        // the static list. Views taken from a copied row would dangle as soon as the iteration
        // ended.
        for (const Entry& e : entries()) ids.insert(e.bundleIdentifier);
        return ids;
    }();
    return set;
}

} // namespace

// Canonical equivalence applies to comparing whole entries; contains() and entry() match
// identifiers byte for byte.
bool operator==(const Entry& a, const Entry& b) {
    return canonicallyEqual(a.bundleIdentifier, b.bundleIdentifier) && canonicallyEqual(a.displayName, b.displayName) &&
           a.confidence == b.confidence;
}

const std::vector<Entry>& entries() {
    // identifiers() keeps views into these strings, so the list must not change after it is built.
    // An identifier added here is picked up by contains() and entry() without further work.
    static const std::vector<Entry> list = {
        {"com.apple.keychainaccess", "Keychain Access", Confidence::verified},
        {"com.apple.Passwords", "Passwords", Confidence::verified},
        {"com.1password.1password", "1Password", Confidence::unverified},
        {"com.agilebits.onepassword7", "1Password 7", Confidence::unverified},
        {"com.bitwarden.desktop", "Bitwarden", Confidence::unverified}, // also Bitwarden's Flatpak id
        {"com.apple.Terminal", "Terminal", Confidence::verified},
        {"com.googlecode.iterm2", "iTerm", Confidence::unverified},
        {"dev.warp.Warp-Stable", "Warp", Confidence::unverified},
        // Linux stand-ins: the desktop-entry ids and WM_CLASS names of the same kinds of application, since
        // no macOS bundle identifier is ever frontmost here. Linux: password managers and keychains.
        {"org.keepassxc.KeePassXC", "KeePassXC", Confidence::unverified},
        {"keepassxc", "KeePassXC", Confidence::unverified},
        {"1password", "1Password", Confidence::unverified},
        {"bitwarden", "Bitwarden", Confidence::unverified},
        {"org.gnome.seahorse.Application", "Passwords and Keys", Confidence::unverified},
        {"org.kde.kwalletmanager5", "KWalletManager", Confidence::unverified},
        // Linux: terminals.
        {"org.gnome.Terminal", "GNOME Terminal", Confidence::unverified},
        {"org.gnome.Console", "Console", Confidence::unverified},
        {"org.kde.konsole", "Konsole", Confidence::unverified},
        {"xterm", "XTerm", Confidence::unverified},
        {"dev.warp.Warp", "Warp", Confidence::unverified},
    };
    return list;
}

// Each identifier here also occurs in entries(), which is what makes contains() true for it. Warp,
// for example, lists "dev.warp.Warp" before the macOS "dev.warp.Warp-Stable", and both are
// entries.
const std::vector<Application>& applications() {
    // clang-format off
    static const std::vector<Application> list = {
        {"1Password",          {"1password", "com.1password.1password"}},
        {"Bitwarden",          {"com.bitwarden.desktop", "bitwarden"}},
        {"KeePassXC",          {"org.keepassxc.KeePassXC", "keepassxc"}},
        {"Passwords and Keys", {"org.gnome.seahorse.Application"}},
        {"KWalletManager",     {"org.kde.kwalletmanager5"}},
        {"GNOME Terminal",     {"org.gnome.Terminal"}},
        {"Console",            {"org.gnome.Console"}},
        {"Konsole",            {"org.kde.konsole"}},
        {"XTerm",              {"xterm"}},
        {"Warp",               {"dev.warp.Warp", "dev.warp.Warp-Stable"}},
    };
    // clang-format on
    return list;
}

bool contains(std::optional<std::string_view> bundleIdentifier) {
    // The presence test comes first, so an absent identifier gives false and is never
    // dereferenced. Case counts: "xterm" is found, "XTerm" is not.
    return bundleIdentifier && identifiers().contains(*bundleIdentifier);
}

// Finds a row exactly when contains() is true for the same identifier, since both compare the same
// strings exactly. The result is a copy.
std::optional<Entry> entry(std::string_view bundleIdentifier) {
    for (const Entry& e : entries())
        if (e.bundleIdentifier == bundleIdentifier) return e;
    return std::nullopt;
}

} // namespace quillotte::InsertionDenyList

std::size_t std::hash<quillotte::InsertionDenyList::Entry>::operator()(
    const quillotte::InsertionDenyList::Entry& e) const noexcept {
    // Covers the fields operator== compares, so that equal entries hash alike.
    return quillotte::Hasher()
        .combineHash(quillotte::canonicalHash(e.bundleIdentifier))
        .combineHash(quillotte::canonicalHash(e.displayName))
        .combine(quillotte::rawValue(e.confidence))
        .finalize();
}
