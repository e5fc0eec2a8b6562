#pragma once

#include "DictationCore/Concurrency/MainExecutor.h"
#include "DictationCore/Teach/ShortSetMap.h"
#include "DictationUI/Kit/EnvironmentAware.h"
#include "DictationUI/Teach/SoundMapModel.h"
#include "DictationUI/Teach/TakeStripView.h"

#include <QWidget>

#include <functional>
#include <memory>

class QAbstractButton;

namespace quillotte {

class SoundMapView;

// The sound map page of the Voice page: the sound map with the short set's
// strip of takes and a row of three buttons (again, close, deep set; the
// other way round while the map counts no word). Return runs the deep set
// when the map counts words and the short set again when it counts none;
// Escape closes. The strip's bars are drawn at full strength under increased
// contrast, and follow that setting while the page is up. Main thread.
class MacSoundMapPage final : public QWidget, public EnvironmentAware {
public:
    struct Actions {
        std::function<void()> onOpenDeepSet;
        std::function<void()> onAgain;
        std::function<void()> onClose;
    };

    MacSoundMapPage(std::shared_ptr<SoundMapModel> model, const ShortSetMap& strip, MainExecutor& main, Actions actions,
                    QWidget* parent = nullptr);
    void setEnvironment(const ViewEnvironment& environment) override;

    // The strip's content: no bar current, the label of the counts.
    static TakeStripView::Content stripContent(const ShortSetMap& strip);
    // The primary colour at 1.0 under increased contrast, else at 0.75.
    static DynamicColor barTone(const ViewEnvironment& environment);
    TakeStripView* strip() const { return strip_; }
    // The three buttons in row order.
    std::vector<QAbstractButton*> rowButtons() const { return row_; }
    QAbstractButton* deepSetButton() const { return deepSet_; }
    QAbstractButton* againButton() const { return again_; }
    QAbstractButton* closeButton() const { return close_; }
    SoundMapView* map() const { return map_; }

private:
    Actions actions_;
    SoundMapView* map_;
    TakeStripView* strip_;
    std::vector<QAbstractButton*> row_;
    QAbstractButton* deepSet_;
    QAbstractButton* again_;
    QAbstractButton* close_;
};

} // namespace quillotte
