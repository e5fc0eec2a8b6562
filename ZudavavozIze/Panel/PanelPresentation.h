#pragma once

#include "DictationCore/Concurrency/Observable.h"

namespace quillotte {

// What the panel's content is told of the panel: whether it is (being)
// shown, whether the change animates, and where along the top edge the
// arrow is, as a fraction of the width. Main thread.
struct PanelPresentation {
    Observable<bool> isShown{false};
    Observable<bool> isAnimated{false};
    Observable<double> arrowUnitX{0.5};

    void update(bool shown, bool animated) {
        isAnimated.set(animated);
        isShown.set(shown);
    }
};

} // namespace quillotte
