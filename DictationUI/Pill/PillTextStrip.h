#pragma once

#include "DictationCore/Pill/PillAppearance.h"
#include "DictationUI/Design/ViewEnvironment.h"

#include <QFont>
#include <QWidget>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

// The live preview above the capsule: the end of what was heard, in at most
// two lines that fill the capsule's width, older words falling off the front
// behind an ellipsis. Volatile text is drawn dimmer. Draws nothing (and is
// no accessibility element) when there is nothing to show. Main thread.
class PillTextStrip final : public QWidget {
public:
    static constexpr std::string_view surfaceIdentity = "pill.strip";
    static constexpr double fontSize = 14;
    static constexpr double lineSpacing = 7;
    static constexpr double verticalPadding = 8;
    static constexpr double volatileOpacity = 0.75;

    explicit PillTextStrip(QWidget* parent = nullptr);

    void setInputs(std::string text, bool isVolatile, PillAppearance appearance, std::optional<double> width);
    void setEnvironment(const ViewEnvironment& environment);

    // What the strip shows, before the two-line limit cuts its head.
    const std::string& displayText() const { return display_; }
    // The lines drawn.
    const std::vector<std::string>& drawnLines() const { return lines_; }
    bool isEmptyStrip() const { return display_.empty(); }
    double textOpacity() const;

    QSize sizeHint() const override;

    // The lines the system font of `fontSize` points breaks the text into at
    // `width`; a width of 0 or less keeps the text on one line.
    static std::vector<std::string> typesetLines(std::string_view text, double width, double fontSize);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void relayout();
    QFont font() const;
    double textWidth() const;

    std::string text_;
    bool isVolatile_ = true;
    PillAppearance appearance_ = PillAppearance::liquidGlass;
    std::optional<double> width_;
    ViewEnvironment environment_;
    std::string display_;
    std::vector<std::string> lines_;
};

} // namespace quillotte
