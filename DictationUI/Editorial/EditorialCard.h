#pragma once

#include "DictationUI/Design/DynamicColor.h"
#include "DictationUI/Kit/EnvironmentAware.h"
#include "DictationUI/Motion/Animation.h"

#include <QWidget>

#include <optional>

class QPainter;
class QRectF;
class QVBoxLayout;

namespace quillotte {

class AnimatedValue;

namespace InsightsCardStyle {
inline constexpr double cornerRadius = 16;
inline constexpr double padding = 20;
} // namespace InsightsCardStyle

enum class EditorialCardVariant { plain, warm };

// The warm card's wash: the tint at 10 % along the top edge, fading to
// nothing at the bottom.
namespace EditorialCardWash {
inline constexpr double peakOpacity = 0.1;
struct Gradient {
    Rgba top;
    Rgba bottom;
    friend constexpr bool operator==(const Gradient&, const Gradient&) = default;
};
// From the tint at strength × 0.1 (top) to the tint at 0 (bottom).
Gradient gradient(const Rgba& tint, double strength);
// The tint `progress` of the way from `from` to `to` (0 gives `from`).
Rgba blend(const Rgba& from, const Rgba& to, double progress);
// The wash of a card: the gradient at full strength for a warm card, none for a plain one.
std::optional<Gradient> fill(EditorialCardVariant variant, const Rgba& tint);
// Paints the wash layer alone in a card's shape.
void paint(QPainter& painter, const QRectF& rect, EditorialCardVariant variant, const Rgba& tint);
} // namespace EditorialCardWash

// The card of the editorial pages: its content padded by 20 points on a
// faint fill with 16-point corners, filling the width it is offered with the
// content at the leading edge; a warm card adds the wash of its tint. Main
// thread.
class EditorialCard final : public QWidget, public EnvironmentAware {
public:
    explicit EditorialCard(EditorialCardVariant variant, DynamicColor tint, QWidget* parent = nullptr);
    // A warm card in the tint when there is one, else a plain card.
    static EditorialCard* tinted(std::optional<DynamicColor> tint, QWidget* parent = nullptr);

    // The content goes into this layout.
    QVBoxLayout* contentLayout() const { return layout_; }
    void addContent(QWidget* widget);
    EditorialCardVariant variant() const { return variant_; }
    // The tint as drawn now: along a change of tint, between the old one and
    // the card's own.
    Rgba shownTint() const;
    // The wash moves from `from` to the card's own tint along `animation`
    // (a card made anew continues the tint its predecessor showed).
    void animateTintFrom(const Rgba& from, const Animation& animation);
    bool isChangingTint() const;
    void finishTintChange();
    void seekTintChangeForTesting(double seconds);

    void setEnvironment(const ViewEnvironment& environment) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    EditorialCardVariant variant_;
    DynamicColor tint_;
    ViewEnvironment environment_;
    QVBoxLayout* layout_;
    Rgba tintFrom_;
    AnimatedValue* tintChange_;
};

} // namespace quillotte
