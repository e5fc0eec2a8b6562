#pragma once

#include "DictationCore/Pill/PillAppearance.h"
#include "DictationUI/EditByVoice/EditByVoicePanelContent.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace quillotte {

// The edit-by-voice card: the phase's symbol, the waveform while listening
// and rewriting, the start of the selection and the status line, a Revert
// button after a change, and under them the whole selection when asked.
// Drawn on the pill's surface with an 8-point margin around it. Main thread.
class EditByVoicePanelView final : public QWidget {
public:
    explicit EditByVoicePanelView(PillAppearance appearance, QWidget* parent = nullptr);
    ~EditByVoicePanelView() override;

    void setContent(const EditByVoicePanelContent& content);
    const EditByVoicePanelContent& content() const;
    // Called when Revert is pressed.
    void setOnRevert(std::function<void()> revert);
    // Called whenever the card's size changes.
    void setOnSizeChange(std::function<void(QSize)> changed);

    QSize sizeHint() const override;
    // The card inside the margin, in the view's coordinates.
    QRect cardRect() const;
    // The card's rounded outline as pixels: where a window without a
    // compositor (which would show its clear parts black) is cut to.
    QRegion drawnRegion() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Private;
    std::unique_ptr<Private> const d;
};

} // namespace quillotte
