#pragma once

#include <QScrollArea>

namespace quillotte {

// Shows its content as it is when the content's ideal width fits, and
// otherwise lets it scroll horizontally, indicators hidden, opening at the
// trailing end (the latest week of a heat map first). Takes the content's
// height. Main thread.
class FitOrScroll final : public QScrollArea {
public:
    explicit FitOrScroll(QWidget* content, QWidget* parent = nullptr);

    bool isScrolling() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Lays the content out again at its ideal size.
    void contentChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool opened_ = false;
};

} // namespace quillotte
