/*
 * Pins the step's text size and note width to the reading scale.
 */
#include "DictationUI/Onboarding/SetupStepLook.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

TEST(SetupStepLook, BodySizeAndNoteWidthFollowTheReadingScale) {
    EXPECT_EQ(SetupStepLook::bodySize(1.0), 14);
    // Plain scaling would give 7, so a floor holds here.
    EXPECT_EQ(SetupStepLook::bodySize(0.5), 11);
    EXPECT_EQ(SetupStepLook::bodySize(2.0), 28);
    EXPECT_DOUBLE_EQ(SetupStepLook::noteColumnWidth(1.0), 591.5);
}

} // namespace
} // namespace quillotte
