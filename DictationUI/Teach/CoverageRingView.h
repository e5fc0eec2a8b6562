#pragma once

#include "DictationUI/Design/ViewEnvironment.h"
#include "DictationUI/Kit/EnvironmentAware.h"

#include <QWidget>

#include <cstdint>

namespace quillotte {

// The ring that counts the speech sounds heard often enough, out of 39: a
// quiet track, the covered share as an arc from twelve o'clock, the count in
// the middle; a filled disc with a check mark once all are covered. Draws
// its fields and nothing else. Main thread.
class CoverageRingView final : public QWidget, public EnvironmentAware {
public:
    static constexpr std::int64_t soundCount = 39;
    // The full ring's check mark is the symbol beside text of this share of
    // the ring's size.
    static constexpr double checkScale = 0.42;

    CoverageRingView(std::int64_t covered, double size, QWidget* parent = nullptr);
    void setEnvironment(const ViewEnvironment& environment) override;
    QSize sizeHint() const override;
    std::int64_t covered() const { return covered_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::int64_t covered_;
    double size_;
    ViewEnvironment environment_;
};

} // namespace quillotte
