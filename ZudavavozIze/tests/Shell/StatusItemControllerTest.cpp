#include "ZudavavozIze/App/Shell/StatusItemController.h"

#include <gtest/gtest.h>

#include <string>

namespace quillotte {
namespace {

// What a pointer resting on the tray icon shows: what the clicks do, and
// beneath it each notice the user must be told.
TEST(StatusItemController, TheTooltipSaysWhatTheClicksDoWithEachNoticeBeneath) {
    struct Row {
        const char* name;
        std::string notices;
        std::string tooltip;
    };
    // clang-format off
    const Row rows[] = {
        {"allWell",     "",
                        "Quillotte. Click to open, right-click for the menu."},
        {"oneNotice",   "The trigger is not running: no XInput2",
                        "Quillotte. Click to open, right-click for the menu.\nThe trigger is not running: no XInput2"},
        {"twoNotices",  "Let Quillotte read the keyboard first\nThe clean-up model did not load: no file",
                        "Quillotte. Click to open, right-click for the menu.\nLet Quillotte read the keyboard first\n"
                        "The clean-up model did not load: no file"},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(StatusItemController::toolTip(row.notices), row.tooltip);
    }
}

} // namespace
} // namespace quillotte
