/*
 * Builds small trees of desktop entry files under a temporary folder and checks what
 * DesktopEntryIndex makes of them: which entry a window's class and instance lead to, which
 * entries are listed as applications, and which keys of an entry's text count. Tests on the
 * fixture write their files first and load the index afterwards, as load() reads from two roots in
 * order of precedence, home before system. The parse test hands its text over directly and needs
 * no folder.
 */
#include "Platform/Workspace/DesktopEntryIndex.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace quillotte::platform {
namespace {

class DesktopEntryIndexTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder name, so the tests of one run do not load each
        // other's entries.
        root_ = std::filesystem::temp_directory_path() /
                ("quillotte-entries-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that ended before TearDown may have left a folder of this name, and its entries
        // would be loaded along with the new ones.
        std::filesystem::remove_all(root_);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    void write(const std::string& folder, const std::string& relative, const std::string& text) {
        // `relative` may name a sub-folder: "kde/kate.desktop" in "system" becomes
        // system/applications/kde/kate.desktop under the root. The parent is made first because an
        // ofstream creates no folders and would write nothing, without an error.
        const auto path = root_ / folder / "applications" / relative;
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // load() reads it.
        std::ofstream(path) << text;
    }
    // The roots are passed without "applications", which the index has to add itself. Their order
    // decides which of two entries with the same id is kept.
    DesktopEntryIndex load() { return DesktopEntryIndex::load({root_ / "home", root_ / "system"}); }

    std::filesystem::path root_;
};

TEST_F(DesktopEntryIndexTest, WindowClassFindsTheEntry) {
    write("system", "org.keepassxc.KeePassXC.desktop", "[Desktop Entry]\nName=KeePassXC\nType=Application\n");
    // The identifier comes from the file name: a window of class Code-Insiders is expected to give
    // "code", neither the Name nor the StartupWMClass.
    write("system", "code.desktop", "[Desktop Entry]\nName=Code\nStartupWMClass=Code-Insiders\n");
    write("system", "kde/kate.desktop", "[Desktop Entry]\nName=Kate\n");
    const auto index = load();

    struct Row {
        const char* windowClass;
        const char* instance;
        std::optional<std::string> identifier;
    };
    const Row rows[] = {
        {"KeePassXC", "keepassxc", "org.keepassxc.KeePassXC"}, // last dotted component
        {"code-insiders", "x", "code"},                       // StartupWMClass, any case
        {"Kde-Kate", "", "kde-kate"},                         // sub-folder id, any case
        {"Firefox", "Navigator", std::nullopt},
    };
    for (const Row& row : rows) {
        const auto entry = index.entryForWindowClass(row.windowClass, row.instance);
        // A missing entry is turned into nullopt before the comparison, so the Firefox row passes
        // without reading through an empty result.
        EXPECT_EQ(entry ? std::optional(entry->identifier) : std::nullopt, row.identifier) << row.windowClass;
    }
}

TEST_F(DesktopEntryIndexTest, EarlierFolderWinsAndHiddenEntriesAreSkipped) {
    // Both files have the id "app", so the name tells which folder's entry was kept.
    write("home", "app.desktop", "[Desktop Entry]\nName=Mine\n");
    write("system", "app.desktop", "[Desktop Entry]\nName=System\n");
    write("system", "gone.desktop", "[Desktop Entry]\nName=Gone\nHidden=true\n");
    // The Name key has no [Desktop Entry] line before it, so the file gives no entry at all.
    write("system", "broken.desktop", "no group here\nName=Broken\n");
    const auto index = load();
    ASSERT_TRUE(index.entryForWindowClass("app", ""));
    EXPECT_EQ(index.entryForWindowClass("app", "")->name, "Mine");
    EXPECT_FALSE(index.entryForWindowClass("gone", ""));
    EXPECT_FALSE(index.entryForWindowClass("broken", ""));
}

// The installed applications a user picks from, over a fixture of both
// folders: hidden and NoDisplay entries left out (also where the user's own
// entry hides a system one), links and folders too, each id once.
TEST_F(DesktopEntryIndexTest, ApplicationsAreTheShownEntriesEachIdOnce) {
    write("home", "thunderbird.desktop", "[Desktop Entry]\nType=Application\nName=Thunderbird Mail\n");
    write("system", "thunderbird.desktop", "[Desktop Entry]\nType=Application\nName=Thunderbird\n");
    // The id has to be settled before NoDisplay is looked at. If hidden entries were dropped
    // first, the system's file of the same id would come through and be listed.
    write("home", "org.gnome.Evolution.desktop", "[Desktop Entry]\nType=Application\nName=Evolution\nNoDisplay=true\n");
    write("system", "org.gnome.Evolution.desktop", "[Desktop Entry]\nType=Application\nName=Evolution\n");
    // The translated Name[de] must not replace the plain Name: "Terminal" is expected below.
    write("system", "org.gnome.Terminal.desktop",
          "[Desktop Entry]\nName=Terminal\nName[de]=Terminal DE\nType=Application\n");
    write("system", "debian-xterm.desktop", "[Desktop Entry]\nName=XTerm\nType=Application\n");
    write("system", "mimeinfo-helper.desktop", "[Desktop Entry]\nName=Helper\nType=Application\nNoDisplay=true\n");
    write("system", "gone.desktop", "[Desktop Entry]\nName=Gone\nType=Application\nHidden=true\n");
    write("system", "site.desktop", "[Desktop Entry]\nName=A site\nType=Link\nURL=https://example.org\n");
    write("system", "kde/kate.desktop", "[Desktop Entry]\nName=Kate\nType=Application\n");
    // The text would pass as an entry, so it is the file's extension that keeps it out.
    write("system", "notes.txt", "[Desktop Entry]\nName=Not an entry\n");
    std::map<std::string, std::string> shown;
    std::size_t count = 0;
    for (const auto& app : load().applications()) {
        // emplace keeps the first name of a repeated id while the count still rises: five
        // applications with one id repeated would give a count of 5 and a map of 4.
        shown.emplace(app.identifier, app.name);
        ++count;
    }
    EXPECT_EQ(count, shown.size()) << "an id listed twice";
    EXPECT_EQ(shown, (std::map<std::string, std::string>{{"debian-xterm", "XTerm"},
                                                         {"kde-kate", "Kate"},
                                                         {"org.gnome.Terminal", "Terminal"},
                                                         {"thunderbird", "Thunderbird Mail"}}));
    // NoDisplay entries still name the windows of their program.
    EXPECT_TRUE(load().entryForWindowClass("mimeinfo-helper", ""));
}

TEST(DesktopEntryParse, KeysOutsideTheMainGroupDoNotCount) {
    // Spaces around the equals sign and at the line's end are trimmed, so " Editor " gives
    // "Editor". The second group has a Name and a StartupWMClass too, and neither may reach the
    // result.
    const auto entry = DesktopEntryIndex::parse(
        "a", "[Desktop Entry]\nName = Editor \n[Desktop Action new]\nName=New Window\nStartupWMClass=other\n");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, "Editor");
    EXPECT_EQ(entry->startupWindowClass, "");
}

} // namespace
} // namespace quillotte::platform
