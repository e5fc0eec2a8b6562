// The friend's code field, as laid out offscreen.
#include "DictationUI/Teach/VoiceCodeImportView.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include <QFontInfo>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace quillotte {
namespace {

// 13 points in the monospaced design: 13 pixels, as the other views' 13
// points are.
TEST(VoiceCodeImportView, TheCodeFieldIsThirteenPointsMonospaced) {
    testing::ensureApplication();
    VoiceCodeImportView view("", false, {});
    EXPECT_EQ(QFontInfo(view.field()->font()).pixelSize(), 13);
    // The offscreen platform may have no monospaced face to give.
    EXPECT_EQ(view.field()->font().styleHint(), QFont::Monospace);
}

} // namespace
} // namespace quillotte
