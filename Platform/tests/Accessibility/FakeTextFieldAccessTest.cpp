/*
 * Runs the shared text-field contract against the fake in memory. Showing a field builds its
 * state, focuses it through the access and keeps a pointer to it. The backend reads the text and
 * selection from that state directly, so a write through the access is checked against what the
 * field really holds.
 */
#include "Platform/Accessibility/FakeTextFieldAccess.h"
#include "Platform/tests/Accessibility/TextFieldAccessContract.h"

#include "DictationCore/Text/Utf16.h"

#include <cctype>

namespace quillotte::platform {
namespace {

bool sameTitle(std::string_view a, std::string_view b) {
    // The sizes are compared first because this form of std::equal reads as many characters of b
    // as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// One application with one field, in memory; its Edit menu's Copy copies
// the selection.
class FakeBackend {
public:
    static constexpr std::int32_t process = 4242;

    TextFieldAccess& access() { return access_; }
    void show(const ContractField& field) {
        state_ = std::make_shared<FakeTextFieldState>();
        state_->role = field.role;
        state_->value = field.text;
        state_->selection = field.selection;
        access_.focus(state_);
        // Clears the action an earlier show may have left.
        if (!field.editMenu) return access_.setMenuAction(nullptr);
        access_.setMenuAction(
            [this](std::string_view menu, std::string_view item) {
                if (!sameTitle(menu, "Edit") || !sameTitle(item, "Copy")) return false;
                // Runs when the item is pressed, so it takes the selection of that moment: {10, 4}
                // in "copy this word" gives "word".
                copied_ = substringByUtf16Range(state_->value, static_cast<std::size_t>(state_->selection.location),
                                                static_cast<std::size_t>(state_->selection.length));
                return true;
            },
            process);
    }
    std::optional<OwnFieldView> ownView() { return OwnFieldView{state_->value, state_->selection}; }
    void close() {
        // Losing focus says nothing to a field handed out earlier; the flag marks the state itself
        // as gone.
        state_->closed = true;
        access_.focus(nullptr);
    }
    std::int32_t processIdentifier() { return process; }
    std::optional<std::string> copied() { return copied_; }

private:
    FakeTextFieldAccess access_;
    std::shared_ptr<FakeTextFieldState> state_;
    std::optional<std::string> copied_;
};

INSTANTIATE_TYPED_TEST_SUITE_P(FakeTextFieldAccess, TextFieldAccessContract, FakeBackend);

} // namespace
} // namespace quillotte::platform
