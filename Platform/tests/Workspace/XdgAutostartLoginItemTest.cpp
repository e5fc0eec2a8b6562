/*
 * Checks the login entry in two steps: first the quoting of the Exec argument alone, then an
 * entry's life on disk, from registering through a refused path to removal.
 */
#include "Platform/Workspace/XdgAutostartLoginItem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace quillotte::platform {
namespace {

namespace fs = std::filesystem;

TEST(XdgAutostartLoginItem, ExecArgumentsAreQuotedAndEscapedAsDesktopEntriesAsk) {
    // Two layers of escaping meet in the expected text: quoting puts a backslash before $ and the
    // quote mark, and the entry's string format doubles that backslash, so $x becomes \\$x in the
    // file. A percent sign is doubled without needing quotes, and a path with a line break has no
    // valid form.
    struct Row {
        const char* name;
        std::string path;
        std::optional<std::string> exec;
    };
    // clang-format off
    const Row rows[] = {
        {"plain",          "/usr/bin/quillotte",          "/usr/bin/quillotte"},
        {"space",          "/opt/my apps/quillotte",      "\"/opt/my apps/quillotte\""},
        {"dollarAndQuote", "/opt/$x\"y/quillotte",        "\"/opt/\\\\$x\\\\\"y/quillotte\""},
        {"percent",        "/opt/100%/quillotte",         "/opt/100%%/quillotte"},
        {"lineBreak",      "/opt/a\nb/quillotte",         std::nullopt},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(XdgAutostartLoginItem::execArgument(row.path), row.exec);
    }
}

TEST(XdgAutostartLoginItem, RegistersAValidEntryAndRemovesIt) {
    // The folder is not made here, so registering has to make it. The process id keeps runs at the
    // same time apart.
    const fs::path folder = fs::temp_directory_path() / ("quillotte-autostart-" + std::to_string(getpid()));
    XdgAutostartLoginItem item(folder);
    EXPECT_FALSE(item.isRegistered());
    ASSERT_TRUE(item.registerExecutable("/opt/my apps/quillotte"));
    EXPECT_TRUE(item.isRegistered());
    EXPECT_EQ(item.entryPath(), folder / "com.zop.quillotte.desktop");
    std::stringstream text;
    text << std::ifstream(item.entryPath()).rdbuf();
    // The line break is part of the search, so nothing may follow the quoted path on its line.
    EXPECT_NE(text.str().find("Exec=\"/opt/my apps/quillotte\"\n"), std::string::npos) << text.str();
    // The desktop's own checker accepts it.
    const std::string check = "desktop-file-validate '" + item.entryPath().string() + "' >/dev/null 2>&1";
    // Without the validator installed this fails as well, as the shell then returns a status other
    // than 0.
    EXPECT_EQ(std::system(check.c_str()), 0) << text.str();

    EXPECT_FALSE(item.registerExecutable("/opt/a\nb/quillotte"));
    EXPECT_TRUE(item.isRegistered()); // the earlier entry is left as it was
    ASSERT_TRUE(item.unregister());
    EXPECT_FALSE(item.isRegistered());
    fs::remove_all(folder);
}

} // namespace
} // namespace quillotte::platform
