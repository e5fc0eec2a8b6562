// The caret reader against a real Qt text field over the accessibility bus.
#include "ZudavavozIze/Session/AccessibilityCaretContextReader.h"

#include "DictationCore/Concurrency/ManualScheduler.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Concurrency/SystemClocks.h"
#include "DictationCore/Insertion/CaretContextPolicy.h"
#include "Platform/Accessibility/AtspiAccessibility.h"
#include "Platform/Input/LinuxKeyboardAccess.h"
#include "Platform/Workspace/X11Workspace.h"
#include "Platform/tests/desktop/helpers/support/FieldWindowProcess.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using namespace std::chrono_literals;

class CaretContextDesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        desktop_ = testing::X11TestDesktop::connect();
        ASSERT_TRUE(desktop_);
        ASSERT_TRUE(accessibility_->isProcessTrusted()) << "the accessibility bus is not running or not enabled";
    }

    // Starts the field window, puts it in front and waits until its field is
    // reachable through the accessibility bus.
    void open(const std::vector<std::string>& arguments) {
        window_ = testing::FieldWindowProcess::start(arguments);
        ASSERT_TRUE(window_);
        desktop_->makeFrontmost(window_->window());
        ASSERT_TRUE(testing::eventually([&] {
            auto app = accessibility_->applicationElement(window_->pid(), seconds(2));
            if (!app) return false;
            app->setMessagingTimeout(seconds(2));
            return app->focusedElement() != nullptr;
        })) << "the field never showed up on the accessibility bus";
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

TEST_F(CaretContextDesktopTest, TextBeforeTheCaret) {
    open({"--text", "Hello world, this is a test", "--cursor", "11"});
    eventuallyReads("Hello world");
}

TEST_F(CaretContextDesktopTest, TextBeforeASelection) {
    open({"--text", "Hello world", "--select", "6", "5"});
    eventuallyReads("Hello ");
}

// Qt counts in UTF-16 units: the emoji is two of them.
TEST_F(CaretContextDesktopTest, OffsetsAreUtf16Units) {
    open({"--text", "a\xF0\x9F\x98\x80" "bc", "--cursor", "3"});
    eventuallyReads("a\xF0\x9F\x98\x80");
}

TEST_F(CaretContextDesktopTest, APasswordFieldIsRefused) {
    open({"--text", "hunter2", "--password"});
    auto app = accessibility_->applicationElement(window_->pid(), seconds(2));
    ASSERT_TRUE(app);
    app->setMessagingTimeout(seconds(2));
    auto field = app->focusedElement();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->subrole(), std::string(platform::secureTextFieldSubrole));
    EXPECT_EQ(reader_.readTextBeforeCaret(window_->pid(), seconds(2)), std::nullopt);
}

TEST_F(CaretContextDesktopTest, TheSessionsAskGoesThroughTheFrontmostApplication) {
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

} // namespace
} // namespace quillotte
