#pragma once

#include <QLayout>
#include <QRect>

#include <vector>

namespace quillotte {

// Places its items left to right at their natural sizes and wraps to a new
// row when the next would not fit, like words in a paragraph: rows share
// their top edge and are as tall as their tallest item; an item wider than
// the row gets a row of its own and the row's width. No cache: items are
// measured afresh in every pass. Main thread.
class CapsuleFlowLayout final : public QLayout {
public:
    CapsuleFlowLayout(double spacing, double lineSpacing, QWidget* parent = nullptr);
    ~CapsuleFlowLayout() override;

    // The frames of `sizes` inside a width, in order (pure, for tests).
    static std::vector<QRectF> frames(const std::vector<QSizeF>& sizes, double width, double spacing,
                                      double lineSpacing);
    // The size the frames need: the width when it is finite, else the union's.
    static QSizeF sizeThatFits(const std::vector<QSizeF>& sizes, double width, double spacing, double lineSpacing);

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;
    Qt::Orientations expandingDirections() const override { return {}; }

private:
    std::vector<QSizeF> sizes() const;

    double spacing_;
    double lineSpacing_;
    std::vector<QLayoutItem*> items_;
};

// Equal columns as many as fit at `minimumWidth` each (at least one), the
// items filling them in order, each row as tall as its tallest item and
// every item of a row given that height.
class AdaptiveGridLayout final : public QLayout {
public:
    AdaptiveGridLayout(double minimumWidth, double spacing, QWidget* parent = nullptr);
    ~AdaptiveGridLayout() override;

    static int columnsFor(double width, double minimumWidth, double spacing);

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }

private:
    int place(const QRect& rect, bool apply) const;

    double minimumWidth_;
    double spacing_;
    std::vector<QLayoutItem*> items_;
};

} // namespace quillotte
