#pragma once

#include "DictationUI/Home/HomePageState.h"
#include "DictationUI/Kit/EnvironmentAware.h"

#include <QString>
#include <QWidget>

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace quillotte {

class EditorialCard;
class EditorialStatCell;
class TextBlock;

// Today's words, dictations and typical speed, and, when the week has
// words, the week's sparkline with the line about its best day. Main thread.
class HomeTodayCard final : public QWidget {
public:
    HomeTodayCard(const HomePageState& state, const ViewEnvironment& environment, QWidget* parent = nullptr);

    // Brings the card to a new state in place: a changed figure rolls to its
    // new number, and the week's section is made anew only when the week
    // changed.
    void applyState(const HomePageState& state);

    EditorialStatCell* cell(int index) const { return cells_[index]; }
    QWidget* weekSection() const { return week_; }
    TextBlock* bestDayText() const { return bestDay_; }

private:
    struct Figures {
        std::array<QString, 3> numbers;
        std::optional<QString> spokenSpeed;
    };
    static Figures figuresOf(const HomePageState& state, std::string_view locale);
    QWidget* makeWeek(const ViewEnvironment& environment) const;

    ViewEnvironment environment_;
    EditorialCard* card_ = nullptr;
    std::vector<WeekStripDay> weekDays_;
    EditorialStatCell* cells_[3] = {};
    QWidget* week_ = nullptr;
    TextBlock* bestDay_ = nullptr;
};

} // namespace quillotte
