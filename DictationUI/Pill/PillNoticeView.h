#pragma once

#include "DictationCore/Pill/PillNotice.h"
#include "DictationUI/Design/ViewEnvironment.h"

#include <QWidget>

#include <optional>
#include <string>

class QLabel;
class QPushButton;

namespace quillotte {

// One notice as a small card above the capsule: a symbol, the text (at most
// two lines) and an optional undo button. Always on glass. Main thread.
class PillNoticeView final : public QWidget {
public:
    static constexpr double minimumHeight = 44;
    static constexpr double horizontalPadding = 14;
    static constexpr double maximumWidth = 320;

    explicit PillNoticeView(QWidget* parent = nullptr);

    void setNotice(const PillNotice& notice);
    void setEnvironment(const ViewEnvironment& environment);

    // The symbol drawn: the notice's own, else the book for something saved,
    // else the warning triangle.
    static std::string symbolFor(const PillNotice& notice);
    const std::string& symbolName() const { return symbol_; }
    QPushButton* undoButton() const { return undo_; }
    QLabel* textLabel() const { return text_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutRow();

    PillNotice notice_;
    std::string symbol_;
    ViewEnvironment environment_;
    QLabel* text_;
    QPushButton* undo_;
};

// The small bullet badge over the capsule that says a spoken list is open.
class PillListMarker final : public QWidget {
public:
    explicit PillListMarker(QWidget* parent = nullptr);
    void setEnvironment(const ViewEnvironment& environment);
    QSize sizeHint() const override;
    // The glyph: the list bullet without its space.
    static QString glyph();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ViewEnvironment environment_;
};

} // namespace quillotte
