// The clipboard of the Wayland test desktop through data control, with
// wl-clipboard's wl-copy and wl-paste as another application's view of it:
// what we write is what others paste (in each text format they ask for),
// what others copy is what we read, and each change counts once.
#include "Platform/Pasteboard/DataControlPasteboard.h"
#include "Platform/Wayland/WaylandConnection.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"
#include "Platform/tests/wayland/WaylandDesktop.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace quillotte::platform {
namespace {

// What `command` prints, or none when it fails.
std::optional<std::string> output(const std::string& command) {
    // The shell runs the command and only its standard output is read; what it writes to standard
    // error is not part of the result.
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return std::nullopt;
    std::string text;
    std::array<char, 256> buffer{};
    while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) text.append(buffer.data(), n);
    // A non-zero exit gives none even if some text was read, so a failed paste stays distinct from
    // an empty one, which would be "".
    if (::pclose(pipe) != 0) return std::nullopt;
    return text;
}

class DataControlClipboard : public ::testing::Test {
protected:
    // The skip returns from here, and GoogleTest then leaves out the test body, so the tests can
    // use both pointers unchecked.
    void SetUp() override {
        QUILLOTTE_REQUIRE_WAYLAND_DESKTOP();
        connection = WaylandConnection::open();
        ASSERT_TRUE(connection);
        pasteboard = DataControlPasteboard::create(connection);
        ASSERT_TRUE(pasteboard) << "the compositor offers no data control";
    }
    std::shared_ptr<WaylandConnection> connection;
    std::shared_ptr<DataControlPasteboard> pasteboard;
};

TEST_F(DataControlClipboard, WhatWeWriteIsWhatOthersPasteInEachTextFormat) {
    // Counts are compared with this starting value, since the desktop is shared and earlier
    // clipboard changes may already be in it.
    const std::int64_t before = pasteboard->changeCount();
    PasteboardItem item;
    item.set(std::string(Pasteboard::plainTextType), "Grüße, go forward ten meters");
    // A second format in the same item: both go out in one write, so the count rises by one, not
    // two.
    item.set("x-kde-passwordManagerHint", "secret");
    ASSERT_TRUE(pasteboard->writeItems({item}));
    EXPECT_EQ(pasteboard->changeCount(), before + 1);
    EXPECT_EQ(pasteboard->fetchCount(), 0);
    // This thread blocks until wl-paste exits, so the text has to be served from another thread.
    EXPECT_EQ(output("wl-paste --no-newline"), "Grüße, go forward ten meters");
    EXPECT_EQ(output("wl-paste --no-newline --type UTF8_STRING"), "Grüße, go forward ten meters");
    EXPECT_EQ(output("wl-paste --no-newline --type x-kde-passwordManagerHint"), "secret");
    // One fetch for each of the three pastes above.
    EXPECT_EQ(pasteboard->fetchCount(), 3);
    // Our own reads are no fetches, and see what we wrote.
    EXPECT_EQ(pasteboard->string(), "Grüße, go forward ten meters");
    ASSERT_EQ(pasteboard->items().size(), 1u);
    EXPECT_EQ(pasteboard->items()[0].data("x-kde-passwordManagerHint"), "secret");
    EXPECT_EQ(pasteboard->fetchCount(), 3);
    EXPECT_EQ(pasteboard->changeCount(), before + 1);

    pasteboard->clearContents();
    EXPECT_EQ(pasteboard->changeCount(), before + 2);
    // With nothing to paste wl-paste fails, so this checks for no result rather than for empty
    // text.
    EXPECT_FALSE(output("wl-paste --no-newline"));
    EXPECT_TRUE(pasteboard->items().empty());
}

TEST_F(DataControlClipboard, WhatOthersCopyIsWhatWeReadAndTheClipboardIsNoLongerOurs) {
    PasteboardItem item;
    item.set(std::string(Pasteboard::plainTextType), "ours");
    ASSERT_TRUE(pasteboard->writeItems({item}));
    ASSERT_EQ(output("wl-paste --no-newline"), "ours");
    // Read after our own write, so that the difference below is the other application's copy
    // alone.
    const std::int64_t before = pasteboard->changeCount();
    ASSERT_EQ(std::system("wl-copy 'theirs, with ünïcode' >/dev/null 2>&1"), 0);
    // The news of the copy comes from the compositor some time after wl-copy returns, hence the
    // polling.
    ASSERT_TRUE(testing::eventually([&] { return pasteboard->changeCount() != before; }));
    EXPECT_EQ(pasteboard->changeCount(), before + 1);
    // The paste of "ours" was a fetch, yet 0 is expected: the count belongs to the current
    // contents and starts over when another application replaces them.
    EXPECT_EQ(pasteboard->fetchCount(), 0);
    EXPECT_EQ(pasteboard->string(), "theirs, with ünïcode");
    const std::vector<PasteboardItem> items = pasteboard->items();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].data(Pasteboard::plainTextType), "theirs, with ünïcode");

    // The primary selection is separate from the clipboard and is read through its own call.
    ASSERT_EQ(std::system("wl-copy --primary 'highlighted words' >/dev/null 2>&1"), 0);
    EXPECT_TRUE(testing::eventually([&] { return pasteboard->primarySelectionText() == "highlighted words"; }));
}

} // namespace
} // namespace quillotte::platform
