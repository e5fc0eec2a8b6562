#pragma once

#include <QWidget>

#include <string>

namespace quillotte {

// A symbol standing alone beside text of `pointSize` points, at the size
// SymbolImage gives for it, in the window text colour at `inkOpacity` (the
// quiet ink of a style, or 1). A drawing: its maker names it or keeps it
// from assistive technologies. Main thread.
class SymbolView final : public QWidget {
public:
    // A symbol stands on the baseline with a fifth of its height below it.
    static constexpr double baselineFraction = 0.8;
    SymbolView(std::string symbol, double pointSize, double inkOpacity = 1, QWidget* parent = nullptr);

    const std::string& symbol() const { return symbol_; }
    double pointSize() const { return pointSize_; }
    double inkOpacity() const { return inkOpacity_; }
    QSize sizeHint() const override { return minimumSize(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string symbol_;
    double pointSize_;
    double inkOpacity_;
};

} // namespace quillotte
