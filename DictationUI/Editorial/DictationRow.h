#pragma once

#include "DictationUI/Kit/EnvironmentAware.h"

#include <QWidget>

#include <string>

namespace quillotte {

class AppIconView;
class FirstBaselineRow;
class FittingStack;
class TextBlock;

// The facts line of a dictation row: the application's name and the counts,
// both ready to show and shown verbatim.
struct RowFacts {
    std::string app;
    std::string counts;
};

// The facts in the label style: on one line (the name, a space and a middle
// dot, then the counts, 3.6 points apart) when that fits, else the name and
// the counts stacked, without the dot, each on at most two lines.
class DictationRowFacts final : public QWidget, public EnvironmentAware {
public:
    static constexpr double oneLineSpacing = 3.6;

    explicit DictationRowFacts(const RowFacts& facts, QWidget* parent = nullptr);

    bool isOneLineAt(int width) const;
    double baselineAt(int width) const;
    TextBlock* oneLineName() const { return oneLineName_; }
    TextBlock* oneLineCounts() const { return oneLineCounts_; }
    TextBlock* stackedName() const { return stackedName_; }
    TextBlock* stackedCounts() const { return stackedCounts_; }

    void setEnvironment(const ViewEnvironment& environment) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    FittingStack* stack_;
    FirstBaselineRow* oneLine_;
    QWidget* stacked_;
    TextBlock* oneLineName_;
    TextBlock* oneLineCounts_;
    TextBlock* stackedName_;
    TextBlock* stackedCounts_;
};

// The first line of a dictation row: the time in the serif row title, the
// application's icon and facts, a spacer of at least 8 points, and the
// caller's controls, all on one baseline. Width goes first to the controls
// (never compressed), then the time, then the facts; the spacer yields
// first. The controls stand in a box exactly one 17-point serif line tall,
// top-aligned, on the time's baseline.
class DictationRowLine final : public QWidget, public EnvironmentAware {
public:
    static constexpr double spacing = 8;
    static constexpr double appSpacing = 6;
    static constexpr double iconSize = 12;
    static constexpr double spacerMinimum = 8;

    // The 17-point serif medium font's ascender, and its ascender plus descender.
    static double rowTitleAscender();
    static double rowTitleLineHeight();

    DictationRowLine(const QString& bundleIdentifier, const QString& time, const RowFacts& facts, QWidget* trailing,
                     QWidget* parent = nullptr);

    TextBlock* timeText() const { return time_; }
    DictationRowFacts* facts() const { return facts_; }
    AppIconView* icon() const { return icon_; }
    QWidget* trailingBox() const { return trailingBox_; }
    FirstBaselineRow* row() const { return row_; }

    void setEnvironment(const ViewEnvironment& environment) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TextBlock* time_;
    AppIconView* icon_;
    DictationRowFacts* facts_;
    QWidget* trailingBox_;
    FirstBaselineRow* row_;
};

// One past dictation in a list: the first line, and under it up to two
// lines of the dictated text, inset `inset` points on the sides and 10 at
// top and bottom, never shorter than 40 points. Draws no background.
class DictationRow final : public QWidget, public EnvironmentAware {
public:
    DictationRow(const QString& bundleIdentifier, const QString& time, const RowFacts& facts, const QString& preview,
                 double inset, QWidget* trailing, QWidget* parent = nullptr);

    DictationRowLine* line() const { return line_; }
    TextBlock* preview() const { return preview_; }

    void setEnvironment(const ViewEnvironment& environment) override;

private:
    DictationRowLine* line_;
    TextBlock* preview_;
};

} // namespace quillotte
