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
        std::optional<TextRange> line;
        std::optional<ScreenRect> lineBounds;
        std::optional<ScreenRect> wholeBounds;
    };

    bool isProcessTrusted() override;
    std::unique_ptr<AccessibilityElement> applicationElement(std::int32_t processIdentifier, Duration timeout) override;

    void setTrusted(bool trusted);
    // An application whose focused element is `field`; none: no focus.
    void setApplication(std::int32_t pid, std::optional<Field> field);
    void setOnMessage(std::function<void(std::string_view message)> onMessage);
    std::vector<std::string> messages() const;
    std::vector<TextRange> rangesAsked() const;

private:
    class Element;
    struct State {
        mutable std::mutex mutex;
        bool trusted = true;
        std::map<std::int32_t, std::optional<Field>> applications;
        std::function<void(std::string_view)> onMessage;
        std::vector<std::string> messages;
        std::vector<TextRange> rangesAsked;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace quillotte::platform
