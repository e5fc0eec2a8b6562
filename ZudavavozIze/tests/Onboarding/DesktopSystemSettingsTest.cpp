/*
 * Checks which settings program and page a link opens, what happens when no program can serve it,
 * and how programs are found on a search path. The first test calls commandFor on a table of
 * desktops. The second sends links through open, with a fake launcher and a callback that collects
 * the links handed to the help page. The third runs find over real files in a temporary folder.
 */
#include "ZudavavozIze/Onboarding/DesktopSystemSettings.h"

#include "Platform/Workspace/FakeProcessLauncher.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace quillotte {
namespace {

using Link = SystemSettingsLink;
using Command = DesktopSystemSettings::Command;

TEST(DesktopSystemSettings, EachLinkOpensTheSessionsOwnSettingsPage) {
    const DesktopSystemSettings::Desktop gnome{"/usr/bin/gnome-control-center", std::nullopt, false};
    // With prefersKde set the KDE program is asked first, so the microphone goes to
    // systemsettings. It has no page for privacyAndSecurity, and that link goes on to the GNOME
    // program.
    const DesktopSystemSettings::Desktop both{"/usr/bin/gnome-control-center", "/usr/bin/systemsettings", true};
    // clang-format off
    const struct { const char* name; DesktopSystemSettings::Desktop desktop; Link link; std::optional<Command> command; } rows[] = {
        {"gnomeMicrophone",     gnome, Link::microphone,      Command{"/usr/bin/gnome-control-center", {"sound"}}},
        {"gnomeAccessibility",  gnome, Link::accessibility,   Command{"/usr/bin/gnome-control-center", {"universal-access"}}},
        {"gnomeInputMonitoring",gnome, Link::inputMonitoring, std::nullopt},
        {"kdeSessionMicrophone",both,  Link::microphone,      Command{"/usr/bin/systemsettings", {"kcm_pulseaudio"}}},
        {"kdeHasNoPrivacyPage", both,  Link::privacyAndSecurity, Command{"/usr/bin/gnome-control-center", {"privacy"}}},
        {"nothingInstalled",    {},    Link::accessibility,   std::nullopt},
    };
    // clang-format on
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DesktopSystemSettings::commandFor(row.desktop, row.link), row.command);
    }
}

TEST(DesktopSystemSettings, WithoutASettingsProgramOurHelpPageSaysWhatToDo) {
    auto launcher = std::make_shared<platform::FakeProcessLauncher>();
    std::vector<Link> helped;
    DesktopSystemSettings pages({"/usr/bin/gnome-control-center", std::nullopt, false}, launcher,
                                [&](Link link) { helped.push_back(link); });
    // open returns true for a launch and for the help page alike, so the two lists are what tell
    // them apart.
    EXPECT_TRUE(pages.open(Link::microphone));
    ASSERT_EQ(launcher->launches.size(), 1u);
    EXPECT_EQ(launcher->launches[0].arguments, std::vector<std::string>{"sound"});
    EXPECT_TRUE(pages.open(Link::inputMonitoring));
    EXPECT_EQ(helped, std::vector{Link::inputMonitoring});
    // A settings program that cannot be started falls back to the help page too.
    launcher->failure = 2;
    // This link does have a GNOME page, unlike inputMonitoring above, so it is the failed launch
    // that sends it to help.
    EXPECT_TRUE(pages.open(Link::accessibility));
    EXPECT_EQ(helped.back(), Link::accessibility);
    EXPECT_NE(DesktopSystemSettings::helpText(Link::inputMonitoring).find("input group"), std::string::npos);
}

TEST(DesktopSystemSettings, OnlyExecutablesInAbsoluteFoldersOfThePathCount) {
    char pattern[] = "/tmp/quillotte-path-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path folder(pattern);
    // Each temporary stream is closed at the end of its statement, so the file exists before chmod
    // runs. A new file has no execute bit, and only the first one is given it.
    std::ofstream(folder / "gnome-control-center") << "#!/bin/sh\n";
    std::ofstream(folder / "systemsettings") << "#!/bin/sh\n";
    ::chmod((folder / "gnome-control-center").c_str(), 0755);
    // One relative entry, one real folder and one folder that is not there: the search has to get
    // past the first to reach the second.
    const std::string path = "relative:" + folder.string() + ":/nonexistent";
    const auto desktop = DesktopSystemSettings::find(path.c_str(), "KDE");
    EXPECT_EQ(desktop.gnomeSettings, folder / "gnome-control-center");
    EXPECT_EQ(desktop.kdeSettings, std::nullopt) << "not executable";
    EXPECT_TRUE(desktop.prefersKde);
    // A missing PATH and a missing desktop name give an empty result.
    EXPECT_EQ(DesktopSystemSettings::find(nullptr, nullptr).gnomeSettings, std::nullopt);
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace quillotte
