#pragma once

#include "DictationUI/Design/DynamicColor.h"
#include "DictationUI/Kit/EnvironmentAware.h"

#include <QAbstractButton>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>

namespace quillotte {

class AnimatedValue;

// The sizes of the share stamp and the persona mark, without a display.
struct StampMetrics {
    static constexpr double standardDiameter = 60;
    static constexpr double ringWidth = 1.5;
    static constexpr double ringInset = 2;
    static constexpr double wordTracking = 1.4;
    // 0.3 × diameter when the type follows it, else 17.
    static double symbolSize(double diameter, bool typeFollowsDiameter);
    // max(0.16 × diameter, 10) when the type follows it, else 10.
    static double wordSize(double diameter, bool typeFollowsDiameter);
    // Pressed: 0.92 (1 under Reduce Motion); opacity 0.85 pressed, also under Reduce Motion.
    static double pressedScale(bool isPressed, bool reduceMotion);
    static double pressedOpacity(bool isPressed);
};

struct PersonaMetrics {
    double frame = 0;           // 1.04 × size
    double disc = 0;            // size
    double badge = 0;           // 0.36 × size
    double badgeOffset = 0;     // 0.02 × size, right and down
    double primarySymbol = 0;   // 0.44 × size
    double secondarySymbol = 0; // 0.16 × size
    static PersonaMetrics make(double size);
};

// A round button shaped like a postage stamp: a tinted disc with a thin ring
// 2 points inside its rim, the share symbol and the word "share" in small
// capitals. Only the circle takes clicks; a press shrinks it to 0.92 and
// dims it to 0.85, both along the same short spring (under Reduce Motion it
// only dims, at once).
// Spoken as its label, verbatim. Main thread.
class ShareStampButton final : public QAbstractButton, public EnvironmentAware {
public:
    ShareStampButton(DynamicColor tint, std::optional<DynamicColor> markTint, const QString& accessibilityLabel,
                     double diameter, double fillOpacity, double strokeOpacity, bool typeFollowsDiameter,
                     QWidget* parent = nullptr);
    ~ShareStampButton() override;

    double pressScale() const;
    double pressOpacity() const;
    void finishAnimations();
    void seekAnimationsForTesting(double seconds);

    void setEnvironment(const ViewEnvironment& environment) override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;

private:
    void pressChanged();

    DynamicColor tint_;
    DynamicColor markTint_;
    double diameter_;
    double fillOpacity_;
    double strokeOpacity_;
    bool typeFollows_;
    ViewEnvironment environment_;
    std::unique_ptr<AnimatedValue> scale_;
    std::unique_ptr<AnimatedValue> opacity_;
};

// A round emblem: a large symbol on a softly tinted disc with a small second
// symbol on a badge at its lower right. Every change of `bounce` bounces the
// large symbol once (all but instantly under Reduce Motion). Hidden from
// accessibility. Main thread.
class PersonaMark final : public QWidget, public EnvironmentAware {
public:
    PersonaMark(std::string primarySymbol, std::string secondarySymbol, DynamicColor tint, double size,
                std::int64_t bounce, QWidget* parent = nullptr);
    ~PersonaMark() override;

    void setBounce(std::int64_t bounce);
    // The large symbol's scale now: 1 at rest.
    double symbolScale() const;
    bool isBouncing() const;
    const PersonaMetrics& metrics() const { return metrics_; }
    void finishAnimations();

    void setEnvironment(const ViewEnvironment& environment) override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string primary_;
    std::string secondary_;
    DynamicColor tint_;
    PersonaMetrics metrics_;
    std::int64_t bounce_;
    ViewEnvironment environment_;
    std::unique_ptr<AnimatedValue> lift_;
};

} // namespace quillotte
