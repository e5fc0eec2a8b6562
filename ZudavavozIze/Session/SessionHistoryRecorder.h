#pragma once

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Insertion/BlockedInsertionReason.h"
#include "DictationCore/Insertion/LastDictationRecord.h"
#include "DictationCore/Settings/RetentionPreset.h"
#include "DictationCore/Support/Duration.h"
#include "Platform/Log/Logger.h"
#include "ZudavavozIze/Session/ActiveSession.h"
#include "ZudavavozIze/Session/DictationDraft.h"
#include "ZudavavozIze/Session/HistoryWriting.h"
#include "ZudavavozIze/Session/SessionSignposter.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace quillotte {

// The history rows of the dictations: what a row says of one, held before
// its delivery and written after it off the main executor, and which row
// the last dictation is while its texts are kept. Without a store no row is
// made. Main executor only.
class SessionHistoryRecorder {
public:
    // What the row needs beyond the session itself.
    struct Moment {
        Date createdAt;
        // From the trigger going down to the row.
        Duration held{};
        std::string speechEngineIdentifier;
        // Taken when the session names no clean-up engine of its own.
        std::string cleanupEngineIdentifier;
    };

    // What a row of a dictation meant for a password field holds in place
    // of its texts, which are never stored.
    static constexpr std::string_view passwordFieldMark = "secureTextField";
    // Whether a blocked insertion means the text was meant for a secret field.
    static bool meansPasswordField(const BlockedInsertionReason& reason);

    SessionHistoryRecorder(std::shared_ptr<HistoryWriting> history, Executor& background)
        : history_(std::move(history)), background_(background) {}

    bool isRecording() const { return history_ != nullptr; }
    // None without a store or when the retention keeps no rows; the texts
    // only where the retention keeps them, and never for a password field
    // (the row says that it went to one, in its rejection reason).
    std::optional<DictationDraft> draft(const ActiveSession& session, RetentionPreset retention, const Moment& moment,
                                        bool toPasswordField = false) const;
    void hold(const DictationDraft& draft);
    // Writes the row in the background; it stands for the last dictation
    // from now on when its texts are kept.
    void write(DictationDraft draft, bool keepsTexts, std::string insertedText);
    // The row of the last dictation, while `record` is still that dictation.
    std::optional<Uuid> rowOf(const std::optional<LastDictationRecord>& record) const;

private:
    static Task<void> writeRow(std::shared_ptr<HistoryWriting> history, DictationDraft draft, platform::Logger log,
                               platform::Signposter signposts);

    const std::shared_ptr<HistoryWriting> history_;
    Executor& background_;
    const platform::Logger log_{"Coordinator"};
    const platform::Signposter& signposts_ = sessionSignposter();
    // The last row written with its texts, and the text it inserted.
    std::optional<std::pair<Uuid, std::string>> lastRow_;
};

} // namespace quillotte
