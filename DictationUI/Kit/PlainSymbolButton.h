#pragma once

#include "DictationUI/Kit/EnvironmentAware.h"

#include <QAbstractButton>

#include <string>

namespace quillotte {

// The platform's plain button with a symbol for its label: the symbol alone,
// sized for 13-point text, in the primary ink (red when destructive), with no
// frame and no fill. Pressed it dims to 0.6, disabled to 0.4. Main thread.
class PlainSymbolButton final : public QAbstractButton, public EnvironmentAware {
public:
    static constexpr double pointSize = 13;

    PlainSymbolButton(std::string symbol, bool isDestructive, QWidget* parent = nullptr);

    void setEnvironment(const ViewEnvironment& environment) override;
    const std::string& symbol() const { return symbol_; }
    bool isDestructive() const { return destructive_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // Where a line of 13-point text beside it has its baseline, in a button
    // of this height: the symbol stands on that line like a letter.
    static double baselineAt(int height);
    // The opacity the symbol is drawn at.
    double inkOpacity() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string symbol_;
    bool destructive_;
    ViewEnvironment environment_;
};

} // namespace quillotte
