#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace quillotte::testing {

// Where an element is on the screen.
struct ScreenBox {
    int x = 0, y = 0, width = 0, height = 0;
};

// The element an AccessibleTree call looks for: the first one, depth first,
// whose name is `name` (or starts with it). By default only a showing one;
// a text that another process keeps hidden is found with hiddenToo().
struct AccessibleElement {
    std::string name;
    bool prefix = false;
    bool showingOnly = true;
    bool buttonOnly = false;
    // Only an editable one (a field, not the label beside it of that name).
    bool editableOnly = false;
    // Only inside the top-level window of this title, when one is named.
    std::string window;

    AccessibleElement(std::string elementName) : name(std::move(elementName)) {}
    AccessibleElement(const char* elementName) : name(elementName) {}

    // A push button, in the window titled `window` when one is named.
    static AccessibleElement button(std::string name, std::string window = {});
    // An editable field, in the window titled `window` when one is named.
    static AccessibleElement field(std::string name, std::string window = {});
    AccessibleElement& startingWith() {
        prefix = true;
        return *this;
    }
    AccessibleElement& hiddenToo() {
        showingOnly = false;
        return *this;
    }
};

// Another process's widgets as the accessibility bus shows them, worked the
// way assistive technology works them: find an element, press it, focus it,
// set or read its text, or find where it is. No geometry is needed for most,
// so a window still being laid out or moved cannot be missed. Every call
// walks the process's tree afresh on the accessibility thread (elements
// rebuilt in between are found again) and answers whether it found what it
// was asked for; wrap it in eventually() to wait for it. Blocks the caller:
// never from a main executor.
class AccessibleTree {
public:
    explicit AccessibleTree(pid_t pid);

    // The names of the process's elements, showing or not, depth first, at
    // most `limit` elements looked at.
    std::vector<std::string> names(int limit = 5000) const;
    bool has(const AccessibleElement& element) const;
    // Runs the element's first action (a button's press) or, when it offers
    // none, clicks its centre through XTest; false when there is no such
    // element, or the action failed.
    bool press(const AccessibleElement& element) const;
    // Runs the action named `action` of the first showing element that
    // offers one (a row read as one element offers its buttons as actions);
    // false when no element offers it, or the action failed.
    bool perform(const std::string& action) const;
    // Whether a showing element offers an action named `action`.
    bool offers(const std::string& action) const;
    // Gives the element (a field) the keyboard focus.
    bool focus(const AccessibleElement& element) const;
    // Replaces the text of an editable element.
    bool setText(const AccessibleElement& element, const std::string& text) const;
    // The text of a field or a label.
    std::optional<std::string> text(const AccessibleElement& element) const;
    // The element's own name: with startingWith(), the whole of it.
    std::optional<std::string> name(const AccessibleElement& element) const;
    // Whether the element can be used (a menu row or button not greyed out);
    // none when there is no such element.
    std::optional<bool> isEnabled(const AccessibleElement& element) const;
    std::optional<ScreenBox> screenBox(const AccessibleElement& element) const;

private:
    pid_t pid_;
};

} // namespace quillotte::testing
