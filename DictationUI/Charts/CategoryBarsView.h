#pragma once

#include "DictationUI/Charts/CategoryBarsModel.h"
#include "DictationUI/Design/DynamicColor.h"
#include "DictationUI/Kit/EnvironmentAware.h"
#include "DictationUI/Kit/FirstAppearance.h"

#include <QWidget>

#include <memory>
#include <vector>

namespace quillotte {

class AnimatedValue;

// Where the user's dictations go: one bar per kind of writing with its name
// before it and its count after it, the leading kind filling its track. On
// first showing the bars grow from a 4-point stub with the gentle spring
// (at full length at once under Reduce Motion); at accessibility text
// sizes each row stacks name, bar and count. Main thread.
class CategoryBarsView final : public QWidget, public EnvironmentAware, public FirstAppearance {
public:
    CategoryBarsView(const std::vector<AppGroupShare>& shares, DynamicColor tint, double nameWidth,
                     QWidget* parent = nullptr);
    ~CategoryBarsView() override;

    // New shares redraw at their lengths without growing again.
    void setShares(const std::vector<AppGroupShare>& shares);
    const CategoryBarsModel& model() const { return model_; }
    bool hasAppeared() const { return hasAppeared_; }
    // The fill's width of row i as drawn now.
    double fillWidth(int row) const;
    // The bar's region of row i in the view.
    QRectF barRegion(int row) const;
    QWidget* rowWidget(int row) const;
    void finishAnimations();
    // Puts the growth at `seconds` after it started.
    void seekAnimationsForTesting(double seconds);
    void showAppeared() override;

    void setEnvironment(const ViewEnvironment& environment) override;
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Row;
    void rebuild();
    void place();
    double rowHeight() const;

    std::vector<AppGroupShare> shares_;
    CategoryBarsModel model_;
    DynamicColor tint_;
    double nameWidth_;
    ViewEnvironment environment_;
    bool hasAppeared_ = false;
    std::unique_ptr<AnimatedValue> growth_;
    std::vector<Row*> rows_;
};

} // namespace quillotte
