#pragma once

#include "DictationCore/Insights/Records/Milestone.h"
#include "DictationUI/Design/ViewEnvironment.h"
#include "DictationUI/Insights/MilestoneMomentBeats.h"

#include "DictationUI/Motion/Animation.h"

#include <QWidget>

#include <functional>
#include <string>

class QAbstractButton;

namespace quillotte {

class AnimatedValue;

// The moment's mark: a softly tinted disc on which the milestone's symbol
// draws itself on once it comes on screen, and, for a large milestone,
// bounces a second time (MilestoneMomentBeats). Hidden from accessibility.
// Main thread.
class MilestoneMomentMark final : public QWidget {
public:
    MilestoneMomentMark(const Milestone& milestone, const ViewEnvironment& environment, QWidget* parent = nullptr);
    ~MilestoneMomentMark() override;

    const std::string& symbolName() const { return symbol_; }
    const MilestoneMomentBeats& beats() const { return beats_; }
    // Seconds since the beats began; 0 until the mark is first shown.
    double elapsed() const;
    bool isDrawn() const { return started_ && beats_.isDrawn(elapsed()); }
    double drawnProgress() const { return started_ ? beats_.drawnProgress(elapsed()) : 0; }
    int secondBeat() const { return started_ ? beats_.secondBeat(elapsed()) : 0; }
    double symbolScale() const { return started_ ? beats_.symbolScale(elapsed()) : 1; }
    // The end state at once: the symbol drawn, no beat left to play.
    void showDrawn();
    // Puts the beats at `seconds` after they began (renders of one frame).
    void seekForTesting(double seconds);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void start();

    std::string symbol_;
    ViewEnvironment environment_;
    MilestoneMomentBeats beats_;
    AnimatedValue* clock_;
    bool started_ = false;
};

// The card that celebrates a milestone reached and not yet acknowledged:
// the milestone's mark (a flame for a streak, a word-spacing symbol for
// words), its title and sentence, a share button and Done, and the guide,
// pleased, under them. The presenter
// removes it; `onShare` opens the share panel for the milestone's card.
// Main thread.
class MilestoneMomentBanner final : public QWidget {
public:
    MilestoneMomentBanner(Milestone milestone, std::function<void()> onShare, std::function<void()> onDone,
                          const ViewEnvironment& environment, QWidget* parent = nullptr);

    const Milestone& milestone() const { return milestone_; }
    QAbstractButton* doneButton() const { return done_; }
    QAbstractButton* shareButton() const { return share_; }
    MilestoneMomentMark* mark() const { return mark_; }

    // Comes in from its top edge as it fades in (only fades under Reduce
    // Motion), with the page's appear spring.
    void enter();
    // Goes back out the same way with the snap spring, then deletes itself.
    void leave();
    // 1 while fully in, 0 when out.
    double presence() const;
    bool isLeaving() const { return leaving_; }
    // Where its coming or going ends, at once.
    void finishMoving();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Milestone milestone_;
    ViewEnvironment environment_;
    QAbstractButton* done_ = nullptr;
    QAbstractButton* share_ = nullptr;
    MilestoneMomentMark* mark_ = nullptr;
    void movePresence(double target, const Animation& animation);

    class AnimatedValue* presence_ = nullptr;
    bool leaving_ = false;
};

} // namespace quillotte
