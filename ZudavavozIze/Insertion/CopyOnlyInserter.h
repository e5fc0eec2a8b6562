#pragma once

#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Insertion/TextInserter.h"
#include "Platform/Pasteboard/Pasteboard.h"
#include "Platform/Workspace/Workspace.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

// The chain's last resort: leaves the text on the clipboard as ordinary
// copied text (no markers, nothing restored) for the user to paste. Always
// available. The clipboard is touched on the main executor; the pasteboard,
// the executor and the clock outlive the inserter.
class CopyOnlyInserter final : public TextInserter {
public:
    // The desktop's mark of a secret on the clipboard, which clipboard
    // managers (KDE's Klipper and others) keep out of their history.
    static constexpr std::string_view passwordManagerHintType = "x-kde-passwordManagerHint";
    // A secret left on the clipboard is taken off again this long after it
    // was copied, or this long after it was pasted, whichever comes first.
    static constexpr Duration secretLifetime = seconds(30);
    static constexpr Duration afterPaste = seconds(1);
    // Fetches this soon after the copy are clipboard managers looking at
    // the new content, not a paste.
    static constexpr Duration managerGlance = seconds(1);

    // Without a clock a secret is marked but never taken off. With a
    // workspace, a fetch counts as the paste of a secret only while the
    // application in front is the one that was in front when it was copied:
    // where the clipboard cannot tell who reads (Wayland's data control),
    // that keeps a read from the background, while the user is elsewhere,
    // from taking the secret off.
    CopyOnlyInserter(platform::Pasteboard& pasteboard, Executor& main,
                     InsertionStrategy strategy = InsertionStrategy::copyOnly, ContinuousClock* clock = nullptr,
                     platform::Workspace* workspace = nullptr)
        : pasteboard_(pasteboard), main_(main), strategy_(strategy), clock_(clock), workspace_(workspace) {}

    InsertionStrategy strategy() const override { return strategy_; }
    Task<InsertionAvailability> availability() override;
    // Errors: pasteboardUnavailable when the clipboard refuses the text.
    Task<tl::expected<void, InsertionError>> insert(std::string text) override;
    // The same for a text meant for a password field: marked as a secret,
    // and taken off once pasted (a fetch by the application in front, see
    // Pasteboard::pasteCount) or after secretLifetime, as long as the
    // clipboard still holds it then (a later copy of anyone's stays). Taking
    // it off gives back what the clipboard held before, or leaves it empty;
    // for a secret copied over one of ours, what it held before that one.
    // `whenGone` runs on the main executor once the secret has left the
    // clipboard, taken off or replaced.
    Task<tl::expected<void, InsertionError>> insertSecret(std::string text, std::function<void()> whenGone = {});

private:
    // The secret written last and what the clipboard held before it, until
    // its clean-up has ended; main executor only. A secret copied over it
    // gives back what it saved.
    struct LastSecret {
        std::string text;
        std::vector<platform::PasteboardItem> before;
        std::uint64_t number = 0;
    };
    struct Secrets {
        std::optional<LastSecret> last;
        std::uint64_t number = 0;
    };

    static Task<void> clearSecretLater(platform::Pasteboard* pasteboard, Executor* main, ContinuousClock* clock,
                                       platform::Workspace* workspace, std::optional<std::string> meantFor,
                                       std::int64_t written, std::vector<platform::PasteboardItem> before,
                                       std::string secret, std::function<void()> whenGone,
                                       std::weak_ptr<Secrets> secrets, std::uint64_t number);

    platform::Pasteboard& pasteboard_;
    Executor& main_;
    InsertionStrategy strategy_;
    ContinuousClock* clock_;
    platform::Workspace* workspace_;
    // Shared with the clean-ups, which may outlive the inserter.
    std::shared_ptr<Secrets> secrets_ = std::make_shared<Secrets>();
};

} // namespace quillotte
