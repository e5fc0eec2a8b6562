#pragma once

#include "DictationUI/Kit/EnvironmentAware.h"
#include "DictationUI/Onboarding/SetupStepStates.h"
#include "DictationUI/Onboarding/StatusRowBounce.h"

#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

class QProgressBar;

namespace quillotte {

class AnimatedValue;
class TextBlock;

// A square symbol of the step views, drawn in one ink at the body size in
// a frame 20 points wide. Hidden from accessibility.
class SetupSymbol final : public QWidget, public EnvironmentAware {
public:
    enum class Ink { quiet, accent, tertiary };
    SetupSymbol(std::string symbol, Ink ink, double pointSize, QWidget* parent = nullptr);
    void setSymbol(std::string symbol);
    void setPointSize(double pointSize);
    void setEnvironment(const ViewEnvironment& environment) override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string symbol_;
    Ink ink_;
    double pointSize_;
    ViewEnvironment environment_;
};

// The mark of a status row: a white check on a green disc that bounces when
// a grant arrives, or an empty tertiary circle. Hidden from accessibility.
class StatusMark final : public QWidget, public EnvironmentAware {
public:
    explicit StatusMark(bool isGranted, QWidget* parent = nullptr);
    ~StatusMark() override;
    void setGranted(bool granted);
    bool isGranted() const { return bounce_.isGranted; }
    std::int64_t bounceCount() const { return bounce_.bounce; }
    // How far a new mark has faded in (the check or the circle that takes
    // the other's place), 0 to 1; 1 at rest.
    double appearance() const;
    void finishAnimations();
    void setEnvironment(const ViewEnvironment& environment) override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StatusRowBounce bounce_;
    ViewEnvironment environment_;
    AnimatedValue* scale_;
    AnimatedValue* appearance_;
};

// One line that says whether a grant (or the speech model) is there: the
// step's symbol, the mark, and the status text; one accessibility element.
class StatusRow final : public QWidget, public EnvironmentAware {
public:
    explicit StatusRow(StatusRowState state, QWidget* parent = nullptr);
    // A grant that arrives bounces the mark (StatusMark); a new text
    // cross-fades with the old one (at once under Reduce Motion).
    void setState(StatusRowState state);
    const StatusRowState& state() const { return state_; }
    const StatusMark& mark() const { return *mark_; }
    StatusMark& mark() { return *mark_; }
    const TextBlock& text() const { return *text_; }
    TextBlock& text() { return *text_; }
    void setEnvironment(const ViewEnvironment& environment) override;

private:
    void restyle();
    StatusRowState state_;
    ViewEnvironment environment_;
    SetupSymbol* symbol_;
    StatusMark* mark_;
    TextBlock* text_;
};

// The shape the notes share: an icon beside a column of quiet text no wider
// than the note column width.
class SetupNote : public QWidget, public EnvironmentAware {
public:
    void setEnvironment(const ViewEnvironment& environment) override;
    // Brings the note in from above its top edge while it fades in, with the
    // appear motion (only the 0.2 s fade under Reduce Motion), for a note
    // that comes while its step is on screen.
    void playEntrance();
    // Takes the note out the way it came, then deletes it.
    void leave();
    bool isLeaving() const { return isLeaving_; }
    // 0 to 1 while the note comes in or goes; 1 at rest.
    double entrance() const;
    // How far the note is drawn above its place while it moves, as a
    // negative drop in points; 0 at rest and under Reduce Motion.
    double slide() const;
    // Ends the note's motion: a note that comes is at rest, one that goes is gone.
    void finishEntrance();

protected:
    SetupNote(std::string symbol, QWidget* parent);
    void addLine(TextBlock* line);
    void restyleLines();
    ViewEnvironment environment_;
    SetupSymbol* icon_;
    QWidget* column_;
    std::vector<TextBlock*> lines_;
    AnimatedValue* entrance_ = nullptr;

private:
    // Made on the first entrance or leave, at rest on screen.
    AnimatedValue& entranceValue();
    void animate(double target);
    void stepPose();
    bool isLeaving_ = false;
};

// The app restarts once to type into other apps; the countdown while it runs.
class RestartNote final : public SetupNote {
public:
    explicit RestartNote(const RestartNoteState& state, QWidget* parent = nullptr);
    // The note's own line stays as it was made; the countdown follows.
    void setState(const RestartNoteState& state);
    const TextBlock& countdown() const { return *countdown_; }

private:
    TextBlock* countdown_;
};

// What to do when the desktop shows the app as on but the grant does not
// reach the running process.
class StuckNote final : public SetupNote {
public:
    explicit StuckNote(const std::string& note, QWidget* parent = nullptr);
};

// The speech model for the model step: a progress bar and its line while
// it downloads, a status row when it is there or missing, a short line when
// the download stopped.
class SpeechModelStatus final : public QWidget, public EnvironmentAware {
public:
    explicit SpeechModelStatus(const SpeechModelStatusState& state, QWidget* parent = nullptr);
    void setState(const SpeechModelStatusState& state);
    void setEnvironment(const ViewEnvironment& environment) override;
    const SpeechModelStatusState& state() const { return state_; }

private:
    void rebuild();
    SpeechModelStatusState state_;
    ViewEnvironment environment_;
    QProgressBar* bar_ = nullptr;
    TextBlock* line_ = nullptr;
};

} // namespace quillotte
