#pragma once

#include "DictationCore/Pill/WaveformSampleBuffer.h"
#include "DictationUI/Design/DesignConstants.h"
#include "DictationUI/Home/HomePageRules.h"
#include "DictationUI/Home/HomePageState.h"
#include "DictationUI/Kit/EnvironmentAware.h"

#include <QWidget>

#include <optional>
#include <string>
#include <utility>

class QAbstractButton;
class QBoxLayout;

namespace quillotte {

class EditorialCard;
class EditorialDivider;
class GoalRing;
class GuideView;
class HomeSymbolDisc;
class TextBlock;
class WaveformView;

// The first card of the home page, warm: the headline with its symbol and
// its button, the live waveform with the guide, today's goal ring and
// sentence, the streak, and the kind of the next dictation with Start. Side
// by side from 756 points wide, stacked below. It starts nothing itself:
// its buttons call the page's actions. Main thread.
class HomeHeroView final : public QWidget, public EnvironmentAware {
public:
    static constexpr double wideFrom = PathMetrics::splitWidth;
    // Where the symbol's disc meets the title's first baseline, as a share
    // of the disc's height.
    static constexpr double discBaseline = 0.72;
    static constexpr int dividerWidth = 1;

    HomeHeroView(const HomePageState& state, bool isFirstRun, const HomePageActions& actions,
                 const ViewEnvironment& environment, QWidget* parent = nullptr);

    // Brings the hero to a new state in place: the headline's texts, colours
    // and symbol, the waveform, the guide, the ring, today's sentence and the
    // streak; only a text that changed is laid out again. False, with
    // nothing changed, when the new state needs another arrangement (a
    // headline that needs attention or has a button, the guide shown or
    // not, a first run): the hero is then made anew.
    bool applyState(const HomePageState& state, bool isFirstRun, const HomePageActions& actions);
    void setWaveform(const WaveformSampleBuffer& buffer);
    // The guide looks pleased (unless it listens or the status shows work)
    // for a moment after each new dictation of the day.
    void setNodding(bool nodding);
    void setEnvironment(const ViewEnvironment& environment) override;
    bool isWide() const { return wide_; }
    // The status column's width side by side, for the card's content width.
    static int statusColumnWidth(double contentWidth);
    QWidget* statusColumn() const { return statusColumn_; }
    QWidget* numbersColumn() const { return numbersColumn_; }
    QWidget* columnDivider() const;
    // A hero made anew for a new status takes over the tint the one it
    // replaces shows and moves its card to its own over 0.2 s (at once under
    // Reduce Motion), as if the card had stayed.
    void continueTintFrom(const HomeHeroView& previous);
    EditorialCard* card() const { return card_; }

    TextBlock* titleText() const { return title_; }
    TextBlock* detailText() const { return detail_; }
    TextBlock* sentenceText() const { return sentence_; }
    QAbstractButton* actionButton() const { return action_; }
    QAbstractButton* startButton() const { return start_; }
    WaveformView* waveform() const { return waveform_; }
    GoalRing* goalRing() const { return ring_; }
    QWidget* streakBlock() const { return streak_; }
    GuideView* guide() const { return guide_; }
    // The symbol beside the headline, while a new one replaces the old.
    bool isSymbolChangingForTesting() const;
    std::string previousSymbolForTesting() const;
    QColor symbolInkForTesting() const;
    QColor discFillForTesting() const;
    // The small guide beside the waveform in the narrow layout.
    GuideView* compactGuide() const { return compactGuide_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What decides the hero's arrangement.
    struct Shape {
        bool needsAttention = false;
        bool hasDetail = false;
        std::optional<std::pair<std::string, HomeStatus::Action>> action;
        bool hasStart = false;
        bool showsGuide = false;
        bool isFirstRun = false;
        friend bool operator==(const Shape&, const Shape&) = default;
    };
    static Shape shapeOf(const HomePageState& state, bool isFirstRun, const HomePageActions& actions);
    void arrange(bool wide);
    void fitStatusColumn();
    void alignDisc();
    void refreshWaveform();
    // The streak's title, its sentence and whether its flame shows; none
    // before the first dictation.
    struct StreakLines {
        std::string title;
        std::optional<std::string> sentence;
        bool flame = false;
        friend bool operator==(const StreakLines&, const StreakLines&) = default;
    };
    std::optional<StreakLines> streakLinesOf(const HomePageState& state) const;
    QWidget* makeStreak(const HomePageState& state);

    HomeStatus status_;
    bool isListening_ = false;
    ViewEnvironment environment_;
    HomePageActions actions_;
    Shape shape_;
    HomePageRules::GoalProgress progress_;
    std::int64_t ringNumber_ = 0;
    std::optional<StreakLines> streakLines_;
    QWidget* headline_ = nullptr;
    HomeSymbolDisc* disc_ = nullptr;
    QWidget* goal_ = nullptr;
    QBoxLayout* numbers_ = nullptr;
    WaveformSampleBuffer buffer_{14};
    EditorialCard* card_ = nullptr;
    QWidget* statusColumn_ = nullptr;
    QWidget* numbersColumn_ = nullptr;
    EditorialDivider* divider_ = nullptr;
    QBoxLayout* row_ = nullptr;
    QBoxLayout* discColumn_ = nullptr;
    QBoxLayout* titleColumn_ = nullptr;
    TextBlock* title_ = nullptr;
    TextBlock* detail_ = nullptr;
    TextBlock* sentence_ = nullptr;
    QAbstractButton* action_ = nullptr;
    QAbstractButton* start_ = nullptr;
    WaveformView* waveform_ = nullptr;
    GoalRing* ring_ = nullptr;
    QWidget* streak_ = nullptr;
    GuideView* guide_ = nullptr;
    GuideView* compactGuide_ = nullptr;
    bool nodding_ = false;
    bool wide_ = true;
};

} // namespace quillotte
