#pragma once

#include "DictationUI/Editorial/EditorialPageLayout.h"
#include "DictationUI/Kit/EnvironmentAware.h"
#include "DictationUI/Kit/LeadingPullLayout.h"

#include <QScrollArea>

namespace quillotte {

// The scrolling page of the editorial windows: one column of content,
// children stacked `spacing` apart on their leading edges, placed by
// EditorialPageLayout, scrolling vertically with its indicators shown.
// The page measures its visible height after every resize and lays itself
// out again with it. Main thread.
class EditorialPage final : public QScrollArea, public EnvironmentAware {
public:
    explicit EditorialPage(EditorialPageLayout layout, QWidget* parent = nullptr);

    void addContent(QWidget* widget);
    // Adds a child that stands `pull` points past the column's leading edge.
    void addPulledContent(QWidget* widget, int pull);
    // Puts `replacement` where `content` stands and deletes `content`.
    void replaceContent(QWidget* content, QWidget* replacement);
    LeadingPullLayout* contentLayout() const { return contentLayout_; }
    QWidget* column() const { return column_; }
    const EditorialPageLayout& pageLayout() const { return layout_; }
    // The last visible height measured; 0 before the first layout.
    double visibleHeight() const { return visibleHeight_; }
    EditorialPageLayout::Placement placement() const;

    void setEnvironment(const ViewEnvironment& environment) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void relayout();

    EditorialPageLayout layout_;
    QWidget* document_;
    QWidget* column_;
    LeadingPullLayout* contentLayout_;
    double visibleHeight_ = 0;
    ViewEnvironment environment_;
};

} // namespace quillotte
