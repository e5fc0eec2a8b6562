#pragma once

#include "DictationCore/Concurrency/MainExecutor.h"
#include "DictationCore/Teach/ShortSetMap.h"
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
// Escape closes. Main thread.
class MacSoundMapPage final : public QWidget {
public:
    struct Actions {
        std::function<void()> onOpenDeepSet;
        std::function<void()> onAgain;
        std::function<void()> onClose;
    };

    MacSoundMapPage(std::shared_ptr<SoundMapModel> model, const ShortSetMap& strip, MainExecutor& main, Actions actions,
                    bool increaseContrast = false, QWidget* parent = nullptr);

    // The strip's content: no bar current, the label of the counts.
    static TakeStripView::Content stripContent(const ShortSetMap& strip);
    // The three buttons in row order.
    std::vector<QAbstractButton*> rowButtons() const { return row_; }
    QAbstractButton* deepSetButton() const { return deepSet_; }
    QAbstractButton* againButton() const { return again_; }
    QAbstractButton* closeButton() const { return close_; }
    SoundMapView* map() const { return map_; }

private:
    Actions actions_;
    SoundMapView* map_;
    std::vector<QAbstractButton*> row_;
    QAbstractButton* deepSet_;
    QAbstractButton* again_;
    QAbstractButton* close_;
};

} // namespace quillotte
