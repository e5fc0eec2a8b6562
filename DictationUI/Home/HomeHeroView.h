#pragma once

#include "DictationCore/Pill/WaveformSampleBuffer.h"
#include "DictationUI/Home/HomePageState.h"
#include "DictationUI/Kit/EnvironmentAware.h"

#include <QWidget>

class QAbstractButton;
class QBoxLayout;

namespace quillotte {

class EditorialDivider;
class GoalRing;
class GuideView;
class TextBlock;
class WaveformView;

// The first card of the home page, warm: the headline with its symbol and
// its button, the live waveform with the guide, today's goal ring and
// sentence, the streak, and the kind of the next dictation with Start. Side
// by side from 756 points wide, stacked below. It starts nothing itself:
// its buttons call the page's actions. Main thread.
class HomeHeroView final : public QWidget, public EnvironmentAware {
public:
    static constexpr double wideFrom = 756;

    HomeHeroView(const HomePageState& state, bool isFirstRun, const HomePageActions& actions,
                 const ViewEnvironment& environment, QWidget* parent = nullptr);

    void setWaveform(const WaveformSampleBuffer& buffer);
    // The guide looks pleased (unless it listens or the status shows work)
    // for a moment after each new dictation of the day.
    void setNodding(bool nodding);
    void setEnvironment(const ViewEnvironment& environment) override;
    bool isWide() const { return wide_; }

    TextBlock* titleText() const { return title_; }
    TextBlock* detailText() const { return detail_; }
    TextBlock* sentenceText() const { return sentence_; }
    QAbstractButton* actionButton() const { return action_; }
    QAbstractButton* startButton() const { return start_; }
    WaveformView* waveform() const { return waveform_; }
    GoalRing* goalRing() const { return ring_; }
    QWidget* streakBlock() const { return streak_; }
    GuideView* guide() const { return guide_; }
    // The small guide beside the waveform in the narrow layout.
    GuideView* compactGuide() const { return compactGuide_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(bool wide);
    void refreshWaveform();

    HomeStatus status_;
    bool isListening_ = false;
    ViewEnvironment environment_;
    WaveformSampleBuffer buffer_{14};
    QWidget* card_ = nullptr;
    QWidget* statusColumn_ = nullptr;
    QWidget* numbersColumn_ = nullptr;
    EditorialDivider* divider_ = nullptr;
    QBoxLayout* row_ = nullptr;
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
