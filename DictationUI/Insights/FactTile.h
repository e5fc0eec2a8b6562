#pragma once

#include "DictationUI/Insights/FactTileModel.h"

#include <QWidget>

namespace quillotte {

class EditorialCard;
class TextBlock;

// A small card of one fact, drawn from its model: the label, the value and
// the detail when there is one, 4 points apart from the top, in a plain
// card that takes the width it is given and at least 96 points of height.
// One accessibility element. Main thread.
class FactTile final : public QWidget {
public:
    FactTile(FactTileModel model, const ViewEnvironment& environment, QWidget* parent = nullptr);

    const FactTileModel& model() const { return model_; }
    EditorialCard* card() const { return card_; }
    TextBlock* labelText() const { return label_; }
    TextBlock* valueText() const { return value_; }
    // None without a detail.
    TextBlock* detailText() const { return detail_; }

private:
    FactTileModel model_;
    EditorialCard* card_ = nullptr;
    TextBlock* label_ = nullptr;
    TextBlock* value_ = nullptr;
    TextBlock* detail_ = nullptr;
};

} // namespace quillotte
