// The set-up on the Wayland test desktop (scripts/with-desktop.sh
// --wayland): the guide card cannot stand beside a window whose place the
// compositor keeps to itself, and a window of its own would be tiled beside
// the set-up, so "Open Settings" shows the help page and no guide card.
#include "Platform/tests/desktop/helpers/support/AccessibleTree.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"
#include "ZudavavozIze/tests/desktop/support/AppProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace quillotte {
namespace {

using testing::AppProcess;
using testing::eventually;

// The titles of the windows sway shows, tiled or floating.
std::vector<std::string> swayWindowTitles() {
    std::vector<std::string> titles;
    FILE* pipe = ::popen("swaymsg -t get_tree", "r");
    if (!pipe) return titles;
    std::string text;
    char buffer[4096];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
    ::pclose(pipe);
    const auto tree = nlohmann::json::parse(text, nullptr, false);
    std::function<void(const nlohmann::json&)> visit = [&](const nlohmann::json& node) {
        const std::string type = node.value("type", "");
        if ((type == "con" || type == "floating_con") && node.contains("name") && node["name"].is_string())
            titles.push_back(node["name"]);
        for (const char* children : {"nodes", "floating_nodes"})
            if (node.contains(children))
                for (const auto& child : node[children]) visit(child);
    };
    if (!tree.is_discarded()) visit(tree);
    return titles;
}

bool shows(const std::vector<std::string>& titles, std::string_view title) {
    for (const auto& t : titles)
        if (t == title) return true;
    return false;
}

TEST(SetupOnWayland, OpenSettingsShowsTheHelpPageAndNoGuideCardBesideTheSetup) {
    const char* compositor = std::getenv("QUILLOTTE_DESKTOP_COMPOSITOR");
    if (!compositor || std::string_view(compositor) != "sway")
        GTEST_SKIP() << "needs scripts/with-desktop.sh --wayland";
    // The set-up resumes past its welcome and stops at the keyboard step,
    // which this session (no portal, no readable keyboard) cannot grant.
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("quillotte-wayland-setup-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home / "config");
    std::ofstream(home / "config" / "defaults.json")
        << R"({"version": 1, "values": {"dictation.onboarding.pendingStepAfterRestart": {"int": 2}}})";
    AppProcess::Options options;
    options.home = home;
    auto app = AppProcess::start(options);
    ASSERT_TRUE(app);
    ASSERT_TRUE(app->waitForLog("setup step inputMonitoring")) << app->log();
    ASSERT_TRUE(eventually([&] {
        return testing::AccessibleTree(app->pid()).press(testing::AccessibleElement::button("Open Settings"));
    })) << ::testing::PrintToString(testing::AccessibleTree(app->pid()).names());
    ASSERT_TRUE(app->waitForLog("no guide card on this session")) << app->log();
    ASSERT_TRUE(eventually([] { return shows(swayWindowTitles(), "Quillotte settings help"); }))
        << ::testing::PrintToString(swayWindowTitles());
    EXPECT_FALSE(shows(swayWindowTitles(), "Quillotte guide")) << "a tiled card beside the set-up";
    EXPECT_EQ(app->terminate(), 0);
    std::error_code error;
    std::filesystem::remove_all(home, error);
}

} // namespace
} // namespace quillotte
