#pragma once

#include <QWidget>

#include <functional>

namespace quillotte {

// Shows its content as it is when the content's ideal width fits, and
// otherwise lets it scroll horizontally (wheel or touchpad), without
// indicators, opening at the trailing end (the latest week of a heat map
// first) and keeping to it while its width changes (a page laid out again
// after it appeared), until the user scrolls elsewhere; from then on the
// place the user scrolled to. Takes the content's height. The content is moved, not blitted, so
// whatever is drawn behind it shows through. Main thread.
class FitOrScroll final : public QWidget {
public:
    explicit FitOrScroll(QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return content_; }
    bool isScrolling() const { return maximumOffset() > 0; }
    // How far the content is scrolled from its leading edge, and the most it can be.
    int offset() const { return offset_; }
    int maximumOffset() const;
    // The user's scrolling: at the trailing end, the content keeps to it again.
    void scrollTo(int offset);
    // Lays the content out again at its ideal size.
    void contentChanged();
    // Told the offset each time the content is placed.
    void setPlacedObserver(std::function<void(int offset)> observer) { placed_ = std::move(observer); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void place(int offset);

    QWidget* content_;
    int offset_ = 0;
    bool followsEnd_ = true;
    std::function<void(int)> placed_;
};

} // namespace quillotte
