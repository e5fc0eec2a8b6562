#pragma once

#include "DictationUI/Design/ViewEnvironment.h"
#include "DictationUI/Kit/FirstBaselineRow.h"
#include "DictationUI/Kit/SymbolView.h"
#include "DictationUI/Personalization/PersonalizationTypography.h"

#include <QWidget>

#include <optional>
#include <string>

class QLineEdit;
class QVBoxLayout;

namespace quillotte {

class EditorialRows;
class TextBlock;

// A titled group of the personalization panes: the header in the section
// label style, the rows in a rounded panel, an optional footer. Main thread.
class PaneSection final : public QWidget {
public:
    // How far the header and the footer stand in: as far as the rows' texts.
    static constexpr int textInset = 16;

    PaneSection(const QString& header, std::optional<QString> footer, const ViewEnvironment& environment,
                QWidget* parent = nullptr);
    // A row with the standard inset.
    void addRow(QWidget* content);
    // A part between the header and the rows that stays when they go.
    void addAboveRows(QWidget* content);
    // Leaves the header and footer; the rows go (deleted later, so a row may
    // remove itself from its own click).
    void clearRows();
    EditorialRows* rows() const { return rows_; }

private:
    QVBoxLayout* layout_;
    EditorialRows* rows_;
    ViewEnvironment environment_;
};

// The search field above a pane's list, with its prompt, in the interface
// role and a rounded border.
QLineEdit* paneSearchField(const QString& prompt, const ViewEnvironment& environment);
// The rounded border of the platform's text fields in place of the square
// one of Qt's plain field.
void giveRoundedBorder(QLineEdit& field);

// A symbol before a text in a role, both in quiet ink unless asked.
class SymbolText final : public QWidget {
public:
    SymbolText(std::string symbol, const QString& text, PersonalizationTypography::Role role,
               const ViewEnvironment& environment, bool quiet = true, QWidget* parent = nullptr);
    TextBlock* text() const { return text_; }
    const std::string& symbol() const { return symbol_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string symbol_;
    TextBlock* text_;
    double symbolSize_;
    // The text's ink opacity, 1 unless quiet.
    double inkOpacity_;
};

// A symbol alone, in a role's size and quiet ink.
SymbolView* quietSymbol(std::string symbol, PersonalizationTypography::Role role, const ViewEnvironment& environment);

// A control or mark of a row lined up on the texts' first baseline: a quiet
// button on its title's line, a switch on its label's, a symbol as a letter
// of the text beside it. Never narrower than it wants.
FirstBaselineRow::Item baselineItem(QWidget* widget);

} // namespace quillotte
