#pragma once

#include "DictationCore/Concurrency/Subscription.h"
#include "DictationUI/Design/ViewEnvironment.h"
#include "DictationUI/Pill/PillModel.h"

#include <QSizeF>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace quillotte {

class AnimatedValue;

class PillContentView;
class PillListMarker;
class PillNoticeView;
class PillTextStrip;

// The pill panel's root view: from top to bottom the notice card, the live
// text strip and the capsule, with the list marker over them. It redraws
// from the model, reports the size its content wants (the panel follows it
// both ways) and whether it takes mouse clicks, through callbacks: it never
// calls the application. Main thread.
class PillHostView final : public QWidget {
public:
    struct Callbacks {
        // The content's size with its padding, in points.
        std::function<void(QSizeF)> onContentSize;
        std::function<void(bool)> onAcceptsMouseChanged;
        // After every layout and every frame that moves a shape.
        std::function<void()> onShapeChanged;
    };
    static constexpr double padding = 8;
    static constexpr double noticeSpacing = 8;
    static constexpr double listMarkerRise = 8;

    explicit PillHostView(std::shared_ptr<PillModel> model, QWidget* parent = nullptr);
    ~PillHostView() override;

    void setCallbacks(Callbacks callbacks);
    void setEnvironment(const ViewEnvironment& environment);
    const ViewEnvironment& environment() const { return environment_; }

    // The size the content wants, padding included.
    QSizeF contentSize() const;
    bool acceptsMouse() const;
    // The shapes drawn, in this view's coordinates: where a window without
    // a compositor must show pixels.
    QRegion drawnRegion() const;

    PillContentView* content() const { return content_; }
    PillTextStrip* strip() const { return strip_; }
    PillNoticeView* notice() const { return notice_; }
    PillListMarker* listMarker() const { return marker_; }
    double noticeOpacity() const;
    double stripOpacity() const;
    // Ends every running motion (renders and tests).
    void finishAnimations();

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refreshContent();
    void refreshStrip();
    void refreshNotice();
    void relayout();

    std::shared_ptr<PillModel> model_;
    Callbacks callbacks_;
    ViewEnvironment environment_;
    PillNoticeView* notice_;
    PillTextStrip* strip_;
    PillContentView* content_;
    PillListMarker* marker_;
    // How far the notice card and the text strip show (0 to 1): each comes
    // in with the appear spring and leaves with the snap spring, and stays
    // laid out until it has faded.
    AnimatedValue* noticeShown_;
    AnimatedValue* stripShown_;
    std::vector<Subscription> subscriptions_;
    QSizeF reportedSize_;
    bool acceptsMouse_ = false;
    bool reportedAcceptsMouse_ = false;
};

} // namespace quillotte
