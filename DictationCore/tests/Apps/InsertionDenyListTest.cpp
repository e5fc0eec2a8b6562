/*
 * Fixes the contents of the deny list and the way it is searched and grouped. The expected rows
 * are written out here, so a change to the list needs a matching change in these tests. They only
 * read the list and keep their working sets local, so they can run in any order.
 */
#include "DictationCore/Apps/InsertionDenyList.h"

#include <gtest/gtest.h>

#include <set>

namespace quillotte {
namespace {

using AppCatalog::Confidence;

TEST(InsertionDenyList, KeepsTheMacEntriesFirstInOrder) {
    const std::vector<InsertionDenyList::Entry> mac = {
        {"com.apple.keychainaccess", "Keychain Access", Confidence::verified},
        {"com.apple.Passwords", "Passwords", Confidence::verified},
        {"com.1password.1password", "1Password", Confidence::unverified},
        {"com.agilebits.onepassword7", "1Password 7", Confidence::unverified},
        {"com.bitwarden.desktop", "Bitwarden", Confidence::unverified},
        {"com.apple.Terminal", "Terminal", Confidence::verified},
        {"com.googlecode.iterm2", "iTerm", Confidence::unverified},
        {"dev.warp.Warp-Stable", "Warp", Confidence::unverified},
    };
    const auto& entries = InsertionDenyList::entries();
    // Stops the test before begin() + 8 could pass the end of a shorter list. Being strict, it
    // also demands at least one entry after these eight.
    ASSERT_GT(entries.size(), mac.size());
    EXPECT_EQ(std::vector(entries.begin(), entries.begin() + 8), mac);
}

TEST(InsertionDenyList, IdentifiersAreUnique) {
    std::set<std::string> seen;
    // insert reports false for an identifier already seen, and the message names the duplicate.
    for (const auto& e : InsertionDenyList::entries())
        EXPECT_TRUE(seen.insert(e.bundleIdentifier).second) << e.bundleIdentifier;
}

TEST(InsertionDenyList, ContainsComparesExactly) {
    EXPECT_FALSE(InsertionDenyList::contains(std::nullopt));
    EXPECT_TRUE(InsertionDenyList::contains("com.apple.Terminal"));
    // Case counts, and the next line shows that surrounding space is not trimmed. An absent
    // identifier and an empty one both answer false.
    EXPECT_FALSE(InsertionDenyList::contains("com.apple.terminal"));
    EXPECT_FALSE(InsertionDenyList::contains(" com.apple.Terminal"));
    EXPECT_FALSE(InsertionDenyList::contains(""));
    EXPECT_FALSE(InsertionDenyList::contains("org.gnome.TextEditor"));
}

TEST(InsertionDenyList, NamesLinuxTerminalsAndPasswordManagers) {
    for (const char* id : {"org.keepassxc.KeePassXC", "com.bitwarden.desktop", "1password", "org.gnome.Terminal",
                           "org.kde.konsole", "xterm"}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(InsertionDenyList::contains(id));
    }
    EXPECT_EQ(InsertionDenyList::entry("org.kde.konsole")->displayName, "Konsole");
}

// The settings list one row per application, only applications a Linux
// desktop runs, and every identifier an entry keeps stays in the list.
TEST(InsertionDenyList, ApplicationsListEachLinuxApplicationOnceOverItsEntries) {
    // names catches an application listed twice, listed an identifier claimed by two applications.
    // listed is used again below to find the entries no application covers.
    std::set<std::string> names, listed;
    for (const auto& app : InsertionDenyList::applications()) {
        SCOPED_TRACE(app.displayName);
        EXPECT_TRUE(names.insert(app.displayName).second) << "listed twice";
        // An application without identifiers would otherwise pass, as the inner loop would have
        // nothing to check.
        ASSERT_FALSE(app.identifiers.empty());
        for (const auto& id : app.identifiers) {
            const auto entry = InsertionDenyList::entry(id);
            // Has to be an ASSERT, because the next line dereferences the optional.
            ASSERT_TRUE(entry) << id << " is no entry";
            EXPECT_EQ(entry->displayName, app.displayName) << id;
            EXPECT_TRUE(listed.insert(id).second) << id << " in two applications";
        }
    }
    // Comparing whole sets makes a missing name fail as well as an unexpected one, while the order
    // of the rows does not matter.
    EXPECT_EQ(names,
              (std::set<std::string>{"1Password", "Bitwarden", "KeePassXC", "Passwords and Keys", "KWalletManager",
                                     "GNOME Terminal", "Console", "Konsole", "XTerm", "Warp"}));
    // Entries remain searchable even when no application shows them. Of the eight entries that
    // open the list, the identifiers for 1Password, Bitwarden and Warp are absent from the
    // expected set and so must belong to an application; the other five stay unlisted.
    std::set<std::string> unlisted;
    for (const auto& e : InsertionDenyList::entries())
        if (!listed.contains(e.bundleIdentifier)) unlisted.insert(e.bundleIdentifier);
    EXPECT_EQ(unlisted,
              (std::set<std::string>{"com.apple.keychainaccess", "com.apple.Passwords", "com.agilebits.onepassword7",
                                     "com.apple.Terminal", "com.googlecode.iterm2"}))
        << "only the applications of macOS alone";
}

TEST(InsertionDenyList, EntryLookup) {
    EXPECT_EQ(InsertionDenyList::entry("com.apple.Passwords"),
              (InsertionDenyList::Entry{"com.apple.Passwords", "Passwords", Confidence::verified}));
    // A lookup that differs only in the case of one letter finds nothing, in line with contains.
    EXPECT_EQ(InsertionDenyList::entry("com.apple.passwords"), std::nullopt);
}

TEST(InsertionDenyList, EntryEqualityAndHashCoverAllFields) {
    // The two names differ in bytes, one precomposed and one with a combining accent, yet are
    // canonically equivalent. Since they compare equal their hashes must agree too, or a hashed
    // container could hold both.
    const InsertionDenyList::Entry a{"x", "Caf\u00e9", Confidence::verified};
    const InsertionDenyList::Entry decomposed{"x", "Cafe\u0301", Confidence::verified};
    EXPECT_EQ(a, decomposed);
    EXPECT_EQ(std::hash<InsertionDenyList::Entry>{}(a), std::hash<InsertionDenyList::Entry>{}(decomposed));
    // One field changes at a time, first the confidence and then the identifier, so neither can
    // drop out of the comparison unnoticed.
    EXPECT_NE(a, (InsertionDenyList::Entry{"x", "Caf\u00e9", Confidence::unverified}));
    EXPECT_NE(a, (InsertionDenyList::Entry{"y", "Caf\u00e9", Confidence::verified}));
}

} // namespace
} // namespace quillotte
