#pragma once

#include "DictationCore/Insights/Voice/PhraseCount.h"
#include "DictationCore/Insights/Voice/VoiceProfile.h"
#include "DictationUI/Design/ViewEnvironment.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QAbstractButton;

namespace quillotte {

class PersonaMark;
class TextBlock;

// The summary shown on the voice card: its text and who wrote it.
struct VoiceCardSummary {
    std::string text;
    bool isFromModel = false;
    friend bool operator==(const VoiceCardSummary&, const VoiceCardSummary&) = default;
};

// What the voice card says, without a display: the provenance line and its
// symbol, the write button's title, and the spoken header.
namespace YourVoiceCardText {
// The line under the summary: "Written on this computer." (lock.laptopcomputer)
// for a summary the language model wrote, else "Written from your numbers."
// (number), before any summary too.
std::string provenance(const std::optional<VoiceCardSummary>& summary);
std::string provenanceSymbol(const std::optional<VoiceCardSummary>& summary);
// "Write it", or "Write it again" once there is a summary.
std::string writeTitle(const std::optional<VoiceCardSummary>& summary);
// "Your voice: " the persona's title, ". " and the reason.
std::string headerLabel(const VoiceProfile& profile);
// The persona mark's small badge. A persona has one symbol of its own, drawn
// large; the badge is the same microphone on every card.
inline constexpr const char* badgeSymbol = "mic.fill";
} // namespace YourVoiceCardText

// The insights card that says what kind of dictating voice the user has: the
// persona's mark, which bounces each time the card comes on screen, its title
// and reason, then the summary (or the persona's description until one is
// written) with where it came from and the button that asks for a new one.
// While a summary is written a progress row takes the text's place and the
// button waits. It only shows what it is given and reports the press.
// Main thread.
class YourVoiceCard final : public QWidget {
public:
    YourVoiceCard(VoiceProfile profile, std::optional<VoiceCardSummary> summary, bool isGenerating,
                  std::function<void()> onWrite, const ViewEnvironment& environment, QWidget* parent = nullptr);

    PersonaMark* mark() const { return mark_; }
    QAbstractButton* writeButton() const { return write_; }
    // The progress row, shown only while a summary is written.
    QWidget* progressRow() const { return progress_; }
    // The summary's text or the description; none while writing.
    TextBlock* summaryText() const { return summaryText_; }
    std::int64_t bounce() const { return bounce_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::int64_t bounce_ = 0;
    PersonaMark* mark_ = nullptr;
    QAbstractButton* write_ = nullptr;
    QWidget* progress_ = nullptr;
    TextBlock* summaryText_ = nullptr;
};

// The user's most repeated phrase and how often it was said, as a small
// card; without one, a sentence that none has turned up three times yet.
// Main thread.
class CatchphraseCard final : public QWidget {
public:
    explicit CatchphraseCard(std::optional<PhraseCount> phrase, const ViewEnvironment& environment,
                             QWidget* parent = nullptr);

    // "Said once", or "Said " and the count grouped by the locale and " times".
    static std::string countText(std::int64_t count, const std::string& locale);
    // “the phrase”.
    static std::string quoted(const std::string& phrase);
};

} // namespace quillotte
