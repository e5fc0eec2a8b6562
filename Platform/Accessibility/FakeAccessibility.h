#pragma once

#include "Platform/Accessibility/AccessibilityElement.h"

#include <functional>
#include <map>
#include <mutex>

namespace quillotte::platform {

// The accessibility interface of tests: applications with one focused text
// field each, whose answers the test sets. Every message first runs
// `onMessage` (a test can move a clock there, to make answers slow).
class FakeAccessibility final : public Accessibility {
public:
    struct Field {
        std::optional<std::string> subrole = "AXTextField";
        std::optional<TextRange> selection;
        // Answers to stringForRange: the field's text in UTF-16 units, cut
        // at the range; `answerOverride` replaces every answer.
        std::u16string text;
        std::optional<std::optional<std::string>> answerOverride;
        // The one line the field answers for, asked by an index inside it.
        std::optional<TextRange> line;
        std::optional<ScreenRect> lineBounds;
        std::optional<ScreenRect> wholeBounds;
    };

    bool isProcessTrusted() override;
    std::unique_ptr<AccessibilityElement> applicationElement(std::int32_t processIdentifier, Duration timeout) override;
    // Observers are told of the changes the test makes below, on the
    // test's thread, at once.
    std::unique_ptr<AccessibilityObserver> makeObserver(std::int32_t processIdentifier,
                                                        std::function<void(AccessibilityNotification)> callback) override;

    void setTrusted(bool trusted);
    // An application whose focused element is `field`; none: no focus.
    void setApplication(std::int32_t pid, std::optional<Field> field);
    void setOnMessage(std::function<void(std::string_view message)> onMessage);
    std::vector<std::string> messages() const;
    std::vector<TextRange> rangesAsked() const;

    // The user edits the application's focused field: new text and caret,
    // told as a value and a selection change.
    void editField(std::int32_t pid, std::u16string text, TextRange selection);
    // The user moves the focus to another element of the application.
    void moveFocus(std::int32_t pid);
    // Registering `notification` is refused with this result.
    void refuseNotification(AccessibilityNotification notification, int result);
    // Observers that exist now.
    std::size_t observerCount() const;

private:
    class Element;
    class Observer;
    struct Watch {
        std::int32_t pid;
        std::vector<AccessibilityNotification> notifications;
        std::function<void(AccessibilityNotification)> callback;
    };
    struct State {
        mutable std::mutex mutex;
        bool trusted = true;
        std::map<std::int32_t, std::optional<Field>> applications;
        std::function<void(std::string_view)> onMessage;
        std::vector<std::string> messages;
        std::vector<TextRange> rangesAsked;
        std::map<int, Watch> watches;
        int nextWatch = 0;
        std::map<AccessibilityNotification, int> refusals;
    };
    void tell(std::int32_t pid, AccessibilityNotification notification);
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace quillotte::platform
