/*
 * Runs the shared text field contract over the accessibility bus, once against a Qt window and
 * once against a GTK one. show() starts a field window in a process of its own, puts it in front
 * and waits until the bus reports its field as focused; the contract acts through access() after
 * that. ownView() asks the window's process for its text and selection, so results are checked
 * against the field itself and not against what the bus says.
 */
#include "Platform/Accessibility/AtspiTextFieldAccess.h"
#include "Platform/tests/Accessibility/TextFieldAccessContract.h"
#include "Platform/tests/desktop/helpers/support/FieldWindowProcess.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <stdexcept>

namespace quillotte::platform {
namespace {

using testing::FieldToolkit;
using testing::FieldWindowProcess;

// A field window of another process (Qt or GTK) on the test desktop, reached
// over the accessibility bus.
class AtspiBackend {
public:
    explicit AtspiBackend(FieldToolkit toolkit) : toolkit_(toolkit), access_(AtspiTextFieldAccess::create()) {}

    TextFieldAccess& access() {
        // Thrown, not asserted: gtest's ASSERT macros return without a value, and this method has
        // to return a reference.
        if (!access_) throw std::runtime_error("no accessibility bus: run inside scripts/with-desktop.sh");
        return *access_;
    }

    void show(const ContractField& field) {
        ASSERT_TRUE(access_) << "no accessibility bus: run inside scripts/with-desktop.sh";
        ASSERT_TRUE(testing::eventually([&] { return access_->isTrusted(); }));
        std::vector<std::string> arguments{"--text", field.text};
        // An empty selection is a cursor: location 3 with length 0 gives "--cursor 3", with length
        // 2 "--select 3 2".
        if (field.selection.length > 0)
            arguments.insert(arguments.end(), {"--select", std::to_string(field.selection.location),
                                               std::to_string(field.selection.length)});
        else
            arguments.insert(arguments.end(), {"--cursor", std::to_string(field.selection.location)});
        if (field.role == FieldRole::password) arguments.push_back("--password");
        if (field.role == FieldRole::textArea) arguments.push_back("--multiline");
        if (field.editMenu) arguments.push_back("--edit-menu");
        // The old window goes first. Assignment alone would start the new process while the old
        // one still ran, and two fields could compete for the focus.
        window_.reset();
        window_ = FieldWindowProcess::start(arguments, toolkit_);
        ASSERT_TRUE(window_);
        if (!desktop_) desktop_ = testing::X11TestDesktop::connect();
        ASSERT_TRUE(desktop_);
        // X refuses the input focus to a window that is not viewable, so the window must be mapped
        // before it is brought to the front.
        ASSERT_TRUE(testing::eventually([&] {
            XWindowAttributes attributes{};
            return XGetWindowAttributes(desktop_->display(), window_->window(), &attributes) &&
                   attributes.map_state == IsViewable;
        }));
        desktop_->makeFrontmost(window_->window());
        // The focus reaches the bus after the window maps; until then the
        // field found may be the last test's.
        ASSERT_TRUE(testing::eventually([&] {
            const auto focused = access_->focusedField();
            if (!focused) return false;
            // A password field is recognised by its role alone; its text and selection are not
            // compared.
            if (field.role == FieldRole::password) return focused->role() == FieldRole::password;
            return focused->value() == field.text && focused->selectedRange() == field.selection;
        })) << "the field window's field never had the accessibility focus";
    }

    std::optional<OwnFieldView> ownView() {
        if (!window_) return std::nullopt;
        const auto state = window_->state();
        if (!state) return std::nullopt;
        // The window reports start and end, the contract wants a length: 2 to 5 becomes location
        // 2, length 3.
        return OwnFieldView{state->text, {state->start, state->end - state->start}};
    }

    void close() { window_.reset(); }

    std::int32_t processIdentifier() { return window_ ? window_->pid() : -1; }

    // Another process's view of the clipboard, which the field window serves.
    std::optional<std::string> copied() {
        // The timeout ends a wait for a clipboard owner that does not answer; the status is then
        // not 0 and the result is nullopt, as for other failures of the command.
        FILE* pipe = popen("timeout 5 xclip -o -selection clipboard 2>/dev/null", "r");
        if (!pipe) return std::nullopt;
        std::string text;
        char buffer[256];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
        if (pclose(pipe) != 0) return std::nullopt;
        return text;
    }

private:
    FieldToolkit toolkit_;
    std::unique_ptr<AtspiTextFieldAccess> access_;
    std::unique_ptr<testing::X11TestDesktop> desktop_;
    // Declared last and so destroyed first: the window goes before the display connection.
    std::unique_ptr<FieldWindowProcess> window_;
};

// Qt counts offsets in UTF-16 units, GTK in code points.
struct QtField : AtspiBackend {
    // The typed suite default-constructs its backend, so each toolkit needs a type of its own.
    QtField() : AtspiBackend(FieldToolkit::qt) {}
};
struct GtkField : AtspiBackend {
    GtkField() : AtspiBackend(FieldToolkit::gtk) {}
};
INSTANTIATE_TYPED_TEST_SUITE_P(AtspiTextFieldAccessQt, TextFieldAccessContract, QtField);
INSTANTIATE_TYPED_TEST_SUITE_P(AtspiTextFieldAccessGtk, TextFieldAccessContract, GtkField);

} // namespace
} // namespace quillotte::platform
