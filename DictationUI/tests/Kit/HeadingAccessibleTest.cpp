#include "DictationUI/Kit/HeadingAccessible.h"

#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include <QAccessible>

#include <gtest/gtest.h>

namespace quillotte {
namespace {

// A heading is read in the heading role by its text, also when a screen
// reader had already met the text before it was marked, and it follows a new
// text.
TEST(HeadingAccessible, ATextMarkedAsAHeadingIsReadAsOne) {
    testing::ensureApplication();
    for (const bool metBefore : {false, true}) {
        SCOPED_TRACE(metBefore ? "met before" : "marked first");
        TextBlock title("Speech", TextStyle{});
        if (metBefore) {
            QAccessibleInterface* early = QAccessible::queryAccessibleInterface(&title);
            ASSERT_TRUE(early);
            ASSERT_NE(early->role(), QAccessible::Heading);
        }
        markHeading(title);
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&title);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->role(), QAccessible::Heading);
        EXPECT_EQ(read->text(QAccessible::Name), "Speech");
        EXPECT_TRUE(read->text(QAccessible::Description).isEmpty()) << "the role says it; no word is added";
        title.setText("Trigger");
        EXPECT_EQ(QAccessible::queryAccessibleInterface(&title)->text(QAccessible::Name), "Trigger");
    }
}

} // namespace
} // namespace quillotte
