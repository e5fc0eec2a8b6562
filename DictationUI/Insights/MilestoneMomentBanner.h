#pragma once

#include "DictationCore/Insights/Records/Milestone.h"
#include "DictationUI/Design/ViewEnvironment.h"

#include <QWidget>

#include <functional>

class QAbstractButton;

namespace quillotte {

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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Milestone milestone_;
    ViewEnvironment environment_;
    QAbstractButton* done_ = nullptr;
    QAbstractButton* share_ = nullptr;
};

} // namespace quillotte
