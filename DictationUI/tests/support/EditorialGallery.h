#pragma once

#include "DictationUI/Design/ViewEnvironment.h"

#include <QWidget>

namespace quillotte::testing {

struct SampleHistory;

// A page built from the editorial views and the guide, drawn from the
// sample history through the real insights logic: what the screenshots in
// docs/ show. `ring()` is the goal ring, for tests that look for it.
class EditorialGallery final : public QWidget {
public:
    EditorialGallery(const SampleHistory& history, const ViewEnvironment& environment, QWidget* parent = nullptr);
    QWidget* ring() const { return ring_; }
    // Ends every motion that started when the page came on screen.
    void finishAnimations();

private:
    QWidget* ring_ = nullptr;
};

// Five guides, one per expression, and the small flat ones.
QWidget* makeGuideSheet(const ViewEnvironment& environment);

} // namespace quillotte::testing
