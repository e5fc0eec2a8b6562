#pragma once

#include "DictationUI/Home/HomePageState.h"
#include "DictationUI/Kit/EnvironmentAware.h"

#include <QWidget>

#include <vector>

class QAbstractButton;

namespace quillotte {

class TextBlock;

// "Today's dictations": the rest of today (today's dictations without the
// one the lead card shows), each row with a Copy button that shows while
// the pointer is on the row and a menu with "Copy this text"; a click on a
// row or on "See all in History" opens History. Main thread.
class HomeTodayDictationsCard final : public QWidget {
public:
    HomeTodayDictationsCard(const HomePageState& state, const HomePageActions& actions,
                            const ViewEnvironment& environment, QWidget* parent = nullptr);

    // The rows, in order; each is a button that opens History.
    const std::vector<QAbstractButton*>& rows() const { return rows_; }
    // The copy button of row i.
    QAbstractButton* copyButton(int index) const { return copies_[std::size_t(index)]; }
    TextBlock* emptyText() const { return empty_; }
    QAbstractButton* seeAllLink() const { return seeAll_; }

private:
    std::vector<QAbstractButton*> rows_;
    std::vector<QAbstractButton*> copies_;
    TextBlock* empty_ = nullptr;
    QAbstractButton* seeAll_ = nullptr;
};

} // namespace quillotte
