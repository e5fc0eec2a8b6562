#pragma once

#include "DictationUI/Home/HomePageState.h"
#include "DictationUI/Kit/EnvironmentAware.h"

#include <QWidget>

namespace quillotte {

class EditorialStatCell;
class TextBlock;

// Today's words, dictations and typical speed, and, when the week has
// words, the week's sparkline with the line about its best day. Main thread.
class HomeTodayCard final : public QWidget {
public:
    HomeTodayCard(const HomePageState& state, const ViewEnvironment& environment, QWidget* parent = nullptr);

    EditorialStatCell* cell(int index) const { return cells_[index]; }
    QWidget* weekSection() const { return week_; }
    TextBlock* bestDayText() const { return bestDay_; }

private:
    EditorialStatCell* cells_[3] = {};
    QWidget* week_ = nullptr;
    TextBlock* bestDay_ = nullptr;
};

} // namespace quillotte
