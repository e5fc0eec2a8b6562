#pragma once

#include "DictationUI/Design/DynamicColor.h"
#include "DictationUI/Kinds/KindMarkKind.h"
#include "DictationUI/Kit/EnvironmentAware.h"

#include <QWidget>

#include <optional>

namespace quillotte {

class AnimatedValue;

// A kind mark of a fixed side, in the tint it is given. A new kind
// cross-fades in over 0.2 seconds, or shows at once under reduced motion.
// Hidden from accessibility: the control around it names the kind. Main
// thread.
class KindMarkView final : public QWidget, public EnvironmentAware {
public:
    KindMarkView(KindMarkKind kind, double size, DynamicColor tint, QWidget* parent = nullptr);
    ~KindMarkView() override;

    const KindMarkKind& kind() const { return kind_; }
    void setKind(KindMarkKind kind);
    double side() const { return size_; }
    bool isEmphasized() const;
    // The share of the new kind on screen, 0 to 1.
    double fadeProgress() const;
    void setEnvironment(const ViewEnvironment& environment) override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KindMarkKind kind_;
    std::optional<KindMarkKind> previous_;
    double size_;
    DynamicColor tint_;
    ViewEnvironment environment_;
    AnimatedValue* fade_;
};

} // namespace quillotte
