#pragma once

#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Support/Duration.h"
#include "Platform/Input/KeyPoster.h"
#include "Platform/Log/Logger.h"
#include "Platform/Pasteboard/Pasteboard.h"
#include "Platform/Workspace/Workspace.h"
#include "ZudavavozIze/Insertion/AccessibilityGate.h"
#include "ZudavavozIze/Selection/SelectionReading.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillotte {

// Reads the selection of the frontmost application: through accessibility,
// then (for browsers, whose web content rarely exposes it) the X11 PRIMARY
// selection, then by pressing Copy in the application's Edit menu, then by
// pressing Ctrl+C; the two copy ways save the clipboard before and write it
// back after. Refuses deny-listed applications and password fields.
// Runs on the main executor (the clipboard's); the copy waits poll every
// 5 ms for at most `copySettleTimeout`, ignoring cancellation.
class SystemSelectionReader final : public SelectionReading {
public:
    struct Services {
        platform::Workspace& workspace;
        AccessibilityGate gate;
        platform::Pasteboard& pasteboard;
        platform::KeyPoster& keys;
        Executor& main;
        ContinuousClock& clock;
    };

    explicit SystemSelectionReader(Services services, Duration copySettleTimeout = milliseconds(400))
        : s_(services), copySettleTimeout_(copySettleTimeout) {}

    // Browsers, by application identifier, whose selection is read from PRIMARY.
    static bool isBrowser(std::string_view applicationIdentifier);

    Task<std::optional<SelectedText>> readSelection() override;
    // The Ctrl+C way with its own gate; none on any refusal.
    Task<std::optional<std::string>> copySelectionFallback(std::optional<std::string> bundleIdentifier);

private:
    struct Change {
        std::optional<std::string> text;
        std::int64_t count = 0;
    };
    Task<Change> waitForPasteboardChange(std::int64_t noted);
    Task<std::optional<std::string>> editMenuCopy(std::optional<std::int32_t> processIdentifier);

    Services s_;
    Duration copySettleTimeout_;
    platform::Logger log_{"Selection"};
};

} // namespace quillotte
