/*
 * Sets up the real desktop around insertion tests: one Qt application for the process, fresh key,
 * accessibility, workspace and clipboard backends for each test, and a text field in a process of
 * its own. A test calls startField first, which returns with the field focused, then inserts and
 * checks the outcome with fieldShows. Waits on the clipboard and on accessibility go through
 * pumpUntil, because this process has to keep serving Qt events while another process asks it for
 * something.
 */
#include "ZudavavozIze/tests/desktop/support/DesktopInsertion.h"

#include "DictationCore/Text/Utf16.h"
#include "Platform/tests/desktop/helpers/support/EventPump.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"
#include "ZudavavozIze/Insertion/PasteboardInserter.h"
#include "ZudavavozIze/tests/desktop/support/WaylandFocusedField.h"

#include <QApplication>
#include <QCoreApplication>
#include <QProcess>

#include <X11/Xlib.h>

namespace quillotte::testing {

void DesktopInsertion::SetUpTestSuite() {
    // Qt allows one application object per process, so a later suite in the same run uses the one
    // already made.
    if (QCoreApplication::instance()) return;
    // Qt keeps referring to argc and argv for as long as the application lives, so they must
    // outlive this function.
    static int argc = 1;
    static char name[] = "quillotte-insertion-tests";
    static char* argv[] = {name, nullptr};
    // A widget application: the pill's desktop tests show real windows too.
    new QApplication(argc, argv);
}

void DesktopInsertion::SetUp() {
    keys = platform::XTestKeyPoster::create();
    // A fatal failure here skips the test body, but TearDown still runs and so has to cope with
    // members that are still null.
    ASSERT_TRUE(keys) << "no X server with XTest: run inside scripts/with-desktop.sh";
    accessibility = platform::AtspiTextFieldAccess::create();
    ASSERT_TRUE(accessibility);
    ASSERT_TRUE(pumpUntil([&] { return accessibility->isTrusted(); }, std::chrono::seconds(10)));
    workspace = platform::X11Workspace::create();
    ASSERT_TRUE(workspace);
    pasteboard = std::make_unique<platform::QtPasteboard>();
}

void DesktopInsertion::TearDown() {
    field.reset();
    // A paste still giving the clipboard back waits on the main executor and
    // the clock: both go with the fixture.
    EXPECT_TRUE(pumpUntil([] { return PasteboardInserter::restoresUnderway() == 0; }))
        << "a paste's clipboard restore never ended";
    // Let queued jobs of the executors run out before they go.
    pumpUntil([] { return false; }, std::chrono::milliseconds(50));
}

bool DesktopInsertion::pumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    // The qualified name picks the free function; unqualified, this member would call itself
    // without end.
    return testing::pumpUntil(condition, timeout);
}

void DesktopInsertion::startField(std::vector<std::string> arguments, const std::string& initialText) {
    // The caller's arguments end up after the text: {"--password"} becomes "--text", "",
    // "--password".
    arguments.insert(arguments.begin(), {"--text", initialText});
    // The old window goes before the new one starts; assigning directly would keep both open for a
    // while, with two fields that could hold the focus.
    field.reset();
    field = FieldWindowProcess::start(arguments, toolkit);
    ASSERT_TRUE(field);
    auto desktop = X11TestDesktop::connect();
    ASSERT_TRUE(desktop);
    // X refuses the input focus to a window that is not viewable, so the window has to be mapped
    // before it is brought to the front.
    ASSERT_TRUE(eventually([&] {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(desktop->display(), field->window(), &attributes) &&
               attributes.map_state == IsViewable;
    }));
    desktop->makeFrontmost(field->window());
    const bool password = std::find(arguments.begin(), arguments.end(), "--password") != arguments.end();
    // A password field is recognised by its role alone and its text is not compared. Another field
    // must already hold initialText.
    ASSERT_TRUE(pumpUntil([&] {
        const auto focused = accessibility->focusedField();
        if (!focused) return false;
        if (password) return focused->role() == platform::FieldRole::password;
        return focused->value() == initialText;
    })) << "the test field never had the accessibility focus";
}

std::optional<std::string> DesktopInsertion::fieldText() {
    // Reads whichever field has the accessibility focus, which need not belong to the window in
    // `field`; none when nothing is focused.
    const auto focused = accessibility->focusedField();
    if (!focused) return std::nullopt;
    return focused->value();
}

std::optional<platform::TextRange> DesktopInsertion::fieldSelection() {
    const auto focused = accessibility->focusedField();
    if (!focused) return std::nullopt;
    return focused->selectedRange();
}

::testing::AssertionResult DesktopInsertion::fieldShows(const std::string& expected) {
    // `expected` must contain a "|": without one, find gives npos, npos + 1 wraps to 0, and "ab"
    // would turn into "abab". With "Hello| world", text is "Hello world" and marked is "Hello#
    // world".
    const std::size_t caret = expected.find('|');
    const std::string text = expected.substr(0, caret) + expected.substr(caret + 1);
    const std::string marked = expected.substr(0, caret) + "#" + expected.substr(caret + 1);
    std::optional<std::string> seen;
    if (!pumpUntil([&] { return (seen = fieldText()) == text; }))
        return ::testing::AssertionFailure() << "the field shows \"" << seen.value_or("<nothing>") << "\", expected \""
                                             << text << "\"";
    // The window's own view is checked only when startField has opened one; otherwise the
    // accessibility reading and the typed marker decide.
    if (field) {
        // Positions count UTF-16 units, not the bytes of the string: for "é|" the caret is at 1
        // although "|" is at byte 2. Equal caret, start and end mean that nothing is selected.
        const auto at = static_cast<std::int64_t>(utf16Length(expected.substr(0, caret)));
        const FieldState expectedState{text, at, at, at};
        std::optional<FieldState> own;
        if (!pumpUntil([&] { return (own = field->state()) == expectedState; }, std::chrono::seconds(10))) {
            if (!own) return ::testing::AssertionFailure() << "the field window does not tell its state";
            return ::testing::AssertionFailure()
                   << "the field window holds \"" << own->text << "\" with the caret at " << own->caret << " (selection "
                   << own->start << "-" << own->end << "), expected the caret at " << expectedState.caret;
        }
    }
    // The "#" stays in the field, so a later call in the same test has to expect it.
    if (!keys->typeText("#")) return ::testing::AssertionFailure() << "could not type the caret marker";
    if (!pumpUntil([&] { return (seen = fieldText()) == marked; }))
        return ::testing::AssertionFailure() << "the caret was not at the end of the insertion: typing gave \""
                                             << seen.value_or("<nothing>") << "\", expected \"" << marked << "\"";
    return ::testing::AssertionSuccess();
}

std::optional<std::string> DesktopInsertion::clipboardSeenByAnotherProcess(const std::string& target) {
    QProcess xclip;
    QStringList arguments{"-o", "-selection", "clipboard"};
    if (!target.empty()) arguments << "-t" << QString::fromStdString(target);
    xclip.start("xclip", arguments);
    // When this process owns the clipboard, xclip gets its answer only while Qt's loop runs; a
    // blocking wait here would leave both waiting for each other.
    if (!pumpUntil([&] { return xclip.state() == QProcess::NotRunning; })) {
        xclip.kill();
        return std::nullopt;
    }
    // xclip fails when the clipboard has no owner or does not offer the target, which gives none
    // rather than an empty string.
    if (xclip.exitCode() != 0) return std::nullopt;
    return xclip.readAllStandardOutput().toStdString();
}

void DesktopInsertion::copyInAnotherProcess(const std::string& text) {
    QProcess xclip;
    // xclip stays in the background as the owner until someone else copies.
    xclip.start("xclip", {"-i", "-selection", "clipboard"});
    ASSERT_TRUE(xclip.waitForStarted());
    xclip.write(text.data(), static_cast<qint64>(text.size()));
    // xclip reads to the end of its input before it takes the clipboard, so the channel must be
    // closed for the wait below to end.
    xclip.closeWriteChannel();
    ASSERT_TRUE(pumpUntil([&] { return xclip.state() == QProcess::NotRunning; }));
    // The other process owning the clipboard is not enough: this process's Qt must have noticed
    // the change too, or a test could still read the earlier contents.
    ASSERT_TRUE(pumpUntil([&] { return pasteboard->string() == text; })) << "xclip's copy never showed";
}

} // namespace quillotte::testing
