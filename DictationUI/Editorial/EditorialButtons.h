#pragma once

#include "DictationUI/Kit/EnvironmentAware.h"
#include "DictationUI/Motion/Animation.h"

#include <QAbstractButton>

#include <memory>
#include <optional>
#include <string>

namespace quillotte {

class AnimatedValue;

// What a button of the editorial look draws in one state, decided without a
// display: the opacity of the whole and of its fill.
struct EditorialButtonLook {
    double opacity = 1;
    double fillOpacity = 1;
    friend bool operator==(const EditorialButtonLook&, const EditorialButtonLook&) = default;

    // The quiet capsule: pressed 0.6 (pressed wins over disabled), disabled
    // 0.4; its fill the quaternary style at 0.25 away from the pointer and
    // full under it, `hover` in between while the fade runs.
    static EditorialButtonLook quiet(bool isPressed, bool isEnabled, double hover);
    // The prominent button: pressed 0.75, disabled 0.4; its brand fill at 1
    // away from the pointer and 0.88 under it.
    static EditorialButtonLook prominent(bool isPressed, bool isEnabled, double hover);
};

// The quiet button and the prominent button share this: the hover state
// fades in over 0.12 s (at once under Reduce Motion); press and enabled
// changes are not animated.
class EditorialButton : public QAbstractButton, public EnvironmentAware {
public:
    ~EditorialButton() override;
    void setEnvironment(const ViewEnvironment& environment) override;
    bool isHovered() const { return hovered_; }
    // 0 away from the pointer, 1 under it.
    double hoverProgress() const;
    virtual void finishAnimations();
    virtual EditorialButtonLook look() const = 0;
    // The label, shown as it is (an ampersand is no shortcut mark).
    const QString& title() const { return title_; }
    // A new title (and, for the quiet style, symbol) in place.
    void setTitle(const QString& title);

protected:
    EditorialButton(const QString& title, QWidget* parent);
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void setHovered(bool hovered);

    ViewEnvironment environment_;

private:
    QString title_;
    bool hovered_ = false;
    std::unique_ptr<AnimatedValue> hover_;
};

// A small capsule for secondary actions that reads almost like text: the
// title (and symbol) in 12-point semibold, red when destructive; only the
// capsule takes clicks and the pointer's hover. Main thread.
class QuietButton final : public EditorialButton {
public:
    QuietButton(const QString& title, bool isDestructive = false, std::string symbol = {}, QWidget* parent = nullptr);
    ~QuietButton() override;
    bool isDestructive() const { return destructive_; }
    void setSymbol(std::string symbol);
    const std::string& symbol() const { return symbol_; }
    // A new title and symbol together. Along `animation` the old symbol
    // shrinks away as the new one grows in its place and the titles
    // cross-fade; without one the label changes at once.
    void setLabel(const QString& title, std::string symbol, const std::optional<Animation>& animation);
    bool isChangingLabel() const;
    // How far the running label change has come, 0 to 1 (1 at rest).
    double labelChangeProgress() const;
    void finishAnimations() override;
    EditorialButtonLook look() const override;
    QSize sizeHint() const override;
    // Where the title's baseline stands in a button of this height (a
    // symbol alone stands on the same line).
    static double baselineAt(int height);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;
    // The pointer counts as over the button only inside the capsule.
    void enterEvent(QEnterEvent* event) override;
    bool event(QEvent* event) override;

private:
    void paintLabel(QPainter& painter, const QColor& ink, const QString& title, const std::string& symbol,
                    double symbolScale, double opacity);

    bool destructive_;
    std::string symbol_;
    QString previousTitle_;
    std::string previousSymbol_;
    std::unique_ptr<AnimatedValue> change_;
};

// The filled brand-coloured button for the main action of a page: 13-point
// semibold on the brand fill, corner radius 7; the whole rectangle takes
// clicks. Main thread.
class EditorialProminentButton final : public EditorialButton {
public:
    explicit EditorialProminentButton(const QString& title, QWidget* parent = nullptr);
    EditorialButtonLook look() const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quillotte
