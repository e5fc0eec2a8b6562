#include "DictationCore/Apps/ApplicationIdentity.h"

#include "DictationCore/Apps/InsertionDenyList.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

// Debian names XTerm's desktop entry "debian-xterm" (its window class
// "XTerm" finds it); the never-type-into list and the other tables know it
// as "xterm".
TEST(ApplicationIdentity, ADistributionsOwnDesktopEntryStandsForTheProgram) {
    struct Row {
        const char* identifier;
        const char* canonical;
    };
    // clang-format off
    const Row rows[] = {
        {"debian-xterm",       "xterm"},
        {"debian-uxterm",      "xterm"},
        {"uxterm",             "xterm"},
        {"xterm",              "xterm"},
        {"org.gnome.Terminal", "org.gnome.Terminal"},
        {"Debian-xterm",       "Debian-xterm"},
        {"",                   ""},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.identifier);
        EXPECT_EQ(ApplicationIdentity::canonical(row.identifier), row.canonical);
    }
    EXPECT_TRUE(InsertionDenyList::contains(ApplicationIdentity::canonical("debian-xterm")));
}

} // namespace
} // namespace quillotte
