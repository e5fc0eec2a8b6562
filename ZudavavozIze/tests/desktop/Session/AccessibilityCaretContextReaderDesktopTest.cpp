// The caret reader against real Qt and GTK text fields over the
// accessibility bus. Qt counts offsets there in UTF-16 units, GTK in code
// points; the reader must see UTF-16 units either way.
#include "ZudavavozIze/Session/AccessibilityCaretContextReader.h"

#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Concurrency/SystemClocks.h"
#include "DictationCore/Insertion/CaretContextPolicy.h"
#include "Platform/Accessibility/AtspiAccessibility.h"
#include "Platform/Input/LinuxKeyboardAccess.h"
#include "Platform/Workspace/X11Workspace.h"
#include "Platform/tests/desktop/helpers/support/FieldWindowProcess.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using namespace std::chrono_literals;

// "Café 😀 naïve 日本": two- and three-byte characters and one outside the
// Basic Multilingual Plane (two UTF-16 units, four bytes).
const std::string mixedText = "Caf\xC3\xA9 \xF0\x9F\x98\x80 na\xC3\xAFve \xE6\x97\xA5\xE6\x9C\xAC";

class CaretContextDesktopTest : public ::testing::TestWithParam<testing::FieldToolkit> {
protected:
    void SetUp() override {
        desktop_ = testing::X11TestDesktop::connect();
        ASSERT_TRUE(desktop_);
        ASSERT_TRUE(accessibility_->isProcessTrusted()) << "the accessibility bus is not running or not enabled";
    }

    // Starts the field window, puts it in front and waits until its field is
    // reachable through the accessibility bus.
    void open(const std::vector<std::string>& arguments) {
        window_.reset();
        window_ = testing::FieldWindowProcess::start(arguments, GetParam());
        ASSERT_TRUE(window_);
        desktop_->makeFrontmost(window_->window());
        ASSERT_TRUE(testing::eventually([&] {
            auto app = accessibility_->applicationElement(window_->pid(), seconds(2));
            if (!app) return false;
            app->setMessagingTimeout(seconds(2));
            return app->focusedElement() != nullptr;
        })) << "the field never showed up on the accessibility bus";
    }

    std::unique_ptr<platform::AccessibilityElement> focusedElement() {
        auto app = accessibility_->applicationElement(window_->pid(), seconds(2));
        if (!app) return nullptr;
        app->setMessagingTimeout(seconds(2));
        auto field = app->focusedElement();
        if (field) field->setMessagingTimeout(seconds(2));
        return field;
    }

    // Reading has a fixed 0.15 s budget; a loaded machine may miss it now
    // and then, so a reading is retried until it gives the expected text.
    bool eventuallyReads(const std::optional<std::string>& expected) {
        std::optional<std::string> last;
        const bool ok = testing::eventually([&] {
            last = reader_.readTextBeforeCaret(window_->pid(), CaretContextPolicy::readTimeout);
            return last == expected;
        });
        if (!ok) ADD_FAILURE() << "last reading: " << (last ? "\"" + *last + "\"" : "none");
        return ok;
    }

    ManualScheduler scheduler_;
    SystemContinuousClock clock_;
    BlockingPool blocking_;
    std::shared_ptr<platform::X11Workspace> workspace_ = platform::X11Workspace::create();
    std::shared_ptr<platform::AtspiAccessibility> accessibility_ = std::make_shared<platform::AtspiAccessibility>();
    std::shared_ptr<platform::LinuxKeyboardAccess> keyboard_ = std::make_shared<platform::LinuxKeyboardAccess>();
    AccessibilityCaretContextReader reader_{{workspace_, accessibility_, keyboard_, clock_, blocking_}};
    std::unique_ptr<testing::X11TestDesktop> desktop_;
    std::unique_ptr<testing::FieldWindowProcess> window_;
};

TEST_P(CaretContextDesktopTest, TextBeforeTheCaret) {
    open({"--text", "Hello world, this is a test", "--cursor", "11"});
    eventuallyReads("Hello world");
}

TEST_P(CaretContextDesktopTest, TextBeforeASelection) {
    open({"--text", "Hello world", "--select", "6", "5"});
    eventuallyReads("Hello ");
}

// The emoji is two UTF-16 units.
TEST_P(CaretContextDesktopTest, OffsetsAreUtf16Units) {
    open({"--text", "a\xF0\x9F\x98\x80" "bc", "--cursor", "3"});
    eventuallyReads("a\xF0\x9F\x98\x80");
}

TEST_P(CaretContextDesktopTest, TheCaretOffsetAndTheTextBeforeItAreInUtf16Units) {
    // Caret positions in UTF-16 units, and what lies before each.
    const struct {
        int caret;
        std::string before;
    } cases[] = {
        {0, ""},
        {4, "Caf\xC3\xA9"},
        {7, "Caf\xC3\xA9 \xF0\x9F\x98\x80"},
        {13, "Caf\xC3\xA9 \xF0\x9F\x98\x80 na\xC3\xAFve"},
        {16, mixedText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("caret " + std::to_string(c.caret));
        open({"--text", mixedText, "--cursor", std::to_string(c.caret)});
        const auto own = window_->state();
        ASSERT_TRUE(own);
        ASSERT_EQ(own->caret, c.caret) << "the window put its caret elsewhere";
        eventuallyReads(c.before);
        auto field = focusedElement();
        ASSERT_TRUE(field);
        EXPECT_EQ(field->selectedTextRange(), (platform::TextRange{c.caret, 0}));
    }
}

TEST_P(CaretContextDesktopTest, ASelectionReadsAsItsUtf16RangeAndText) {
    // "😀 naïve" is units 5 to 13.
    open({"--text", mixedText, "--select", "5", "8"});
    const auto own = window_->state();
    ASSERT_TRUE(own);
    ASSERT_EQ(own->start, 5);
    ASSERT_EQ(own->end, 13);
    auto field = focusedElement();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->selectedTextRange(), (platform::TextRange{5, 8}));
    EXPECT_EQ(field->stringForRange({5, 8}), "\xF0\x9F\x98\x80 na\xC3\xAFve");
    EXPECT_EQ(field->stringForRange({13, 3}), " \xE6\x97\xA5\xE6\x9C\xAC");
    // A range that cuts the emoji in two gives U+FFFD for the half where
    // offsets are converted; Qt cuts the text itself and puts in its own "?".
    const auto cut = field->stringForRange({6, 3});
    if (GetParam() == testing::FieldToolkit::gtk) EXPECT_EQ(cut, "\xEF\xBF\xBD n");
    else EXPECT_TRUE(cut && cut->ends_with(" n")) << cut.value_or("<nothing>");
    eventuallyReads("Caf\xC3\xA9 ");
}

TEST_P(CaretContextDesktopTest, LinesAreInUtf16Units) {
    // "Café 😀" is units 0 to 7 and its line break unit 7; the second line,
    // "naïve 日本", units 8 to 16.
    open({"--multiline", "--text", "Caf\xC3\xA9 \xF0\x9F\x98\x80\nna\xC3\xAFve \xE6\x97\xA5\xE6\x9C\xAC", "--cursor", "16"});
    auto field = focusedElement();
    ASSERT_TRUE(field);
    const auto second = field->lineRangeForIndex(9);
    const auto first = field->lineRangeForIndex(5);
    // Qt's multi-line field answers nothing for lines; the reader then
    // measures the whole run.
    if (GetParam() == testing::FieldToolkit::qt && !second && !first) GTEST_SKIP() << "Qt gives no lines here";
    EXPECT_EQ(second, (platform::TextRange{8, 8}));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->location, 0);
    EXPECT_GE(first->length, 7) << "the first line ends after the emoji";
}

TEST_P(CaretContextDesktopTest, TheRectangleUnderTheTextBeforeTheCaretLiesOnScreen) {
    const std::vector<AccessibilityCaretContextReader::Rect> screen{{0, 0, 1280, 800}};
    // The three units before the caret: " 😀" after the emoji, "日本" plus
    // the space before it at the end.
    auto rectBefore = [&](int caret) -> std::optional<AccessibilityCaretContextReader::Rect> {
        open({"--text", mixedText, "--cursor", std::to_string(caret)});
        std::optional<AccessibilityCaretContextReader::Rect> rect;
        testing::eventually([&] {
            rect = reader_.readContext(3, window_->pid(), screen, 800, seconds(2));
            return rect.has_value();
        });
        return rect;
    };
    const auto afterEmoji = rectBefore(7);
    const auto atEnd = rectBefore(16);
    ASSERT_TRUE(afterEmoji);
    ASSERT_TRUE(atEnd);
    EXPECT_TRUE(AccessibilityCaretContextReader::isPlausibleRect(*afterEmoji, screen));
    EXPECT_GT(afterEmoji->width, 0);
    // Same line (an emoji's glyph may stand a little taller), further right.
    EXPECT_NEAR(atEnd->y, afterEmoji->y, afterEmoji->height / 2);
    EXPECT_GT(atEnd->x, afterEmoji->x + afterEmoji->width / 2);
}

TEST_P(CaretContextDesktopTest, APasswordFieldIsRefused) {
    open({"--text", "hunter2", "--password"});
    auto field = focusedElement();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->subrole(), std::string(platform::secureTextFieldSubrole));
    EXPECT_EQ(reader_.readTextBeforeCaret(window_->pid(), seconds(2)), std::nullopt);
}

TEST_P(CaretContextDesktopTest, TheSessionsAskGoesThroughTheFrontmostApplication) {
    open({"--text", "Dear Anna", "--cursor", "9"});
    const auto frontmost = workspace_->frontmostApplication();
    ASSERT_TRUE(frontmost && frontmost->applicationIdentifier);
    EXPECT_EQ(frontmost->processIdentifier, window_->pid());

    auto ask = [&](std::string identifier) {
        auto handle = spawn(scheduler_.main(), reader_.caretContext(identifier, false, std::nullopt));
        EXPECT_TRUE(scheduler_.runUntil([&] { return handle.isFinished(); }, 20s));
        return handle.finishedValue().value_or(std::nullopt);
    };
    EXPECT_TRUE(testing::eventually([&] { return ask(*frontmost->applicationIdentifier) == "Dear Anna"; }));
    EXPECT_EQ(ask("org.example.NotInFront"), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Toolkits, CaretContextDesktopTest,
                         ::testing::Values(testing::FieldToolkit::qt, testing::FieldToolkit::gtk),
                         [](const auto& info) { return std::string(testing::toolkitName(info.param)); });

} // namespace
} // namespace quillotte
