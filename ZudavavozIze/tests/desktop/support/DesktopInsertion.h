#pragma once

#include "DictationCore/Concurrency/BlockingPool.h"
#include "DictationCore/Concurrency/SharedPool.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Concurrency/SystemClocks.h"
#include "Platform/Accessibility/AtspiTextFieldAccess.h"
#include "Platform/Input/LinuxKeyboardAccess.h"
#include "Platform/Input/XTestKeyPoster.h"
#include "Platform/Pasteboard/QtPasteboard.h"
#include "Platform/Qt/QtMainExecutor.h"
#include "Platform/Workspace/X11Workspace.h"
#include "Platform/tests/desktop/helpers/support/FieldWindowProcess.h"
#include "ZudavavozIze/Insertion/AccessibilityGate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillotte::testing {

// The real backends of insertion in the test desktop, around one Qt or GTK
// text field of another process: a GUI application on the test's main thread
// (the clipboard's and the main executor's), XTest keys, AT-SPI.
class DesktopInsertion : public ::testing::Test {
protected:
    static void SetUpTestSuite();

    void SetUp() override;
    void TearDown() override;

    // Starts the field window, makes it frontmost and waits until its field
    // has the accessibility focus with `initialText`.
    void startField(std::vector<std::string> arguments, const std::string& initialText = "");
    // Runs Qt's loop until `condition` holds or `timeout` passes.
    bool pumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(30));
    // Runs a task on the main executor to its end, serving Qt meanwhile.
    template <class T>
    T run(Task<T> task) {
        auto handle = spawn(main, std::move(task));
        EXPECT_TRUE(pumpUntil([&] { return handle.isFinished(); }, std::chrono::seconds(120)));
        return *handle.finishedValue();
    }
    // The field's text and caret as the accessibility interface reads them.
    std::optional<std::string> fieldText();
    std::optional<platform::TextRange> fieldSelection();
    // Waits until the field holds exactly `expected` without its one "|",
    // as the accessibility interface and the field window itself see it, with
    // the window's own caret where the "|" is; then types "#" and waits for
    // it to land there.
    ::testing::AssertionResult fieldShows(const std::string& expected);
    // Another process's view of the clipboard (xclip), served by Qt
    // meanwhile: its text, or what it holds under `target` ("TARGETS" lists
    // the formats).
    std::optional<std::string> clipboardSeenByAnotherProcess(const std::string& target = {});
    // Another process (xclip) owns the clipboard with this text.
    void copyInAnotherProcess(const std::string& text);

    AccessibilityGate gate() { return AccessibilityGate(*accessibility, keyboard); }

    platform::QtMainExecutor main;
    SharedPool pool{2};
    BlockingPool blocking{"typing"};
    SystemContinuousClock clock;
    platform::LinuxKeyboardAccess keyboard;
    std::unique_ptr<platform::XTestKeyPoster> keys;
    std::unique_ptr<platform::AtspiTextFieldAccess> accessibility;
    std::unique_ptr<platform::X11Workspace> workspace;
    std::unique_ptr<platform::QtPasteboard> pasteboard;
    // The toolkit of the windows startField opens.
    FieldToolkit toolkit = FieldToolkit::qt;
    std::unique_ptr<FieldWindowProcess> field;
};

} // namespace quillotte::testing
