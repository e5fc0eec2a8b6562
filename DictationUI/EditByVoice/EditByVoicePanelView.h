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

    // Asked whether to move less; read by the next change of phase or visibility.
    void setReducesMotion(bool reduces);
    // The status line's quiet ink is opaque under increased contrast, and the
    // card's surface takes its border.
    void setIncreasesContrast(bool increases);
    // The card's surface turns to the plain material.
    void setReducesTransparency(bool reduces);
    QColor statusInk() const;
    // Animates the card in (a spring of 0.35 s) or out (0.25 s), or fades
    // it over 0.2 s when motion is reduced. A view made alone stands shown.
    void setShown(bool shown);
    void setShownAtOnce(bool shown);
    DrawnPose pose() const;
    // The waveform's opacity as drawn now: it fades with a change of phase.
    double waveformOpacity() const;
    bool isAnimatingForTesting() const;
    void seekForTesting(double seconds);
    void finishForTesting();

    QSize sizeHint() const override;
    // The card inside the margin, in the view's coordinates.
    QRect cardRect() const;
    // The card's corners: half its height while it is the header row alone,
    // and the header row's capsule ends under the whole selection.
    double cornerRadius() const;
    // The card's rounded outline as pixels: where a window without a
    // compositor (which would show its clear parts black) is cut to.
    QRegion drawnRegion() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void drawPhaseChange();

    struct Private;
    std::unique_ptr<Private> const d;
};

} // namespace quillotte
