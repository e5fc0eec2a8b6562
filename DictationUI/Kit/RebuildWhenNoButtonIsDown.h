#pragma once

#include <QObject>

#include <functional>

class QTimer;
class QWidget;

namespace quillotte {

// Draws a view anew, though not while one of its buttons is down: drawing
// anew deletes the buttons, and with them a click under way (a mouse button
// held on one, or the short click that a press through the accessibility
// bus plays). A request made then waits until every button of the view is
// up. A child of the view. Main thread.
class RebuildWhenNoButtonIsDown final : public QObject {
public:
    RebuildWhenNoButtonIsDown(QWidget* view, std::function<void()> rebuild);

    // Rebuilds now when no button under the view is down, else once none is.
    void request();

private:
    QWidget* view_;
    std::function<void()> rebuild_;
    QTimer* wait_;
};

} // namespace quillotte
