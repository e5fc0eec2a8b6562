#pragma once

class QWidget;

namespace quillotte {

// A view with an entrance the first time it comes on screen: a ring that
// grows, a grid that fades in column by column. A page that is built anew
// for each state it shows tells the new views that the page was already
// seen, so that they show their values at once where the ones they replace
// stood: a reload never empties a chart for the length of an entrance.
class FirstAppearance {
public:
    virtual ~FirstAppearance() = default;
    // As after the entrance, with nothing left to play.
    virtual void showAppeared() = 0;
};

// `root` and every widget below it that has an entrance.
void showAppeared(QWidget* root);

} // namespace quillotte
