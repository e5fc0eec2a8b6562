#pragma once

#include "DictationUI/Editorial/EditorialPage.h"
#include "DictationUI/Editorial/EditorialRows.h"
#include "DictationUI/Kit/EnvironmentAware.h"

#include <QAbstractButton>
#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSlider;
class QToolButton;
class QVBoxLayout;

namespace quillotte {

class AppIconView;
class TextBlock;

// The form kit every settings pane and the rules page are built from: the
// page, its sections (an optional heading, a rounded box of rows, a footer)
// and the rows that go into a section's box. They show what they are given,
// verbatim, and report through the callbacks they are given. Main thread.

// The page layout of a settings pane: sections 24 apart, at most 1080 wide,
// at the leading edge, 8 points from the top.
EditorialPageLayout settingsPageLayout();

// The small heading above a box, `inset` points in; a heading to assistive
// technologies; letters as given.
class SettingsGroupLabel final : public QWidget, public EnvironmentAware {
public:
    SettingsGroupLabel(const QString& title, int inset = 16, QWidget* parent = nullptr);
    TextBlock* text() const { return text_; }
    void setEnvironment(const ViewEnvironment& environment) override;

private:
    TextBlock* text_;
};

// The explanation under a box: 12 points times the reading scale, never
// under 11, in the quiet ink, wrapping.
class SettingsFooterText final : public QWidget, public EnvironmentAware {
public:
    explicit SettingsFooterText(const QString& text, QWidget* parent = nullptr);
    TextBlock* text() const { return text_; }
    void setEnvironment(const ViewEnvironment& environment) override;

private:
    TextBlock* text_;
};

// A footer that leads with a symbol: the symbol and the text in the
// explanation style, so both follow the reading scale; read as the text.
class SettingsFooterLabel final : public QWidget, public EnvironmentAware {
public:
    SettingsFooterLabel(const QString& text, std::string symbolName, QWidget* parent = nullptr);
    TextBlock* text() const { return text_; }
    QLabel* symbol() const { return symbol_; }
    void setEnvironment(const ViewEnvironment& environment) override;

private:
    void drawSymbol();

    TextBlock* text_;
    std::string symbolName_;
    QLabel* symbol_;
    ViewEnvironment environment_;
};

// A section: the heading when there is one (an empty one still takes its
// place), the rows box, then the footer padded 16 points on both sides.
class SettingsSection final : public QWidget {
public:
    explicit SettingsSection(std::optional<QString> label, QWidget* parent = nullptr);
    void addRow(QWidget* row);
    void setFooter(QWidget* footer);
    // A footer shown only at times: hidden, it leaves no gap under the box.
    void setFooterVisible(bool visible);
    SettingsGroupLabel* label() const { return label_; }
    EditorialRows* rows() const { return rows_; }

private:
    QVBoxLayout* layout_;
    SettingsGroupLabel* label_ = nullptr;
    EditorialRows* rows_;
    QWidget* footer_ = nullptr;
};

// One setting switched on or off: title and detail, then the switch, whose
// accessible name is the title and description the hint.
class SettingsSwitchRow final : public QWidget, public EnvironmentAware {
public:
    SettingsSwitchRow(const QString& title, std::optional<QString> detail, std::optional<QString> hint, bool isOn,
                      std::function<void(bool)> onChange, QWidget* parent = nullptr);
    QCheckBox* toggle() const { return switch_; }
    // Shows that application's icon, 16 points, 8 points before the title.
    void setApplication(const QString& bundleIdentifier);
    AppIconView* applicationIcon() const { return icon_; }
    void setOn(bool on);
    // A detail that follows a state; none or empty hides it.
    void setDetail(const std::optional<QString>& detail);
    void setHint(const std::optional<QString>& hint);
    TextBlock* detail() const { return detail_; }
    void setEnvironment(const ViewEnvironment& environment) override;

private:
    TextBlock* title_;
    QHBoxLayout* leading_;
    QVBoxLayout* column_;
    TextBlock* detail_ = nullptr;
    AppIconView* icon_ = nullptr;
    ViewEnvironment environment_;
    QCheckBox* switch_;
};

// What a button's command does, when it is more than an ordinary command.
enum class SettingsButtonRole {
    // Throws something away: the button's title is drawn in red.
    destructive,
};

// One command: title and detail, then a small button, read as
// "title: button title". Without a role the button is an ordinary one.
class SettingsButtonRow final : public QWidget, public EnvironmentAware {
public:
    SettingsButtonRow(const QString& title, std::optional<QString> detail, const QString& buttonTitle,
                      std::optional<SettingsButtonRole> role, std::function<void()> action, QWidget* parent = nullptr);
    QPushButton* button() const { return button_; }
    std::optional<SettingsButtonRole> role() const { return role_; }
    void setEnvironment(const ViewEnvironment& environment) override;

private:
    EditorialRow* row_;
    QPushButton* button_;
    std::optional<SettingsButtonRole> role_;
};

// A line of explanation, with a symbol before it when one is named; read
// as one element, the symbol unspoken.
class SettingsNoteRow final : public QWidget, public EnvironmentAware {
public:
    explicit SettingsNoteRow(const QString& text, std::optional<std::string> symbolName = std::nullopt,
                             QWidget* parent = nullptr);
    void setText(const QString& text);
    // A symbol that follows a state; none removes it.
    void setSymbol(std::optional<std::string> symbolName);
    TextBlock* text() const { return text_; }
    QLabel* symbol() const { return symbol_; }
    void setEnvironment(const ViewEnvironment& environment) override;

private:
    void drawSymbol();

    TextBlock* text_;
    std::optional<std::string> symbolName_;
    QLabel* symbol_ = nullptr;
    ViewEnvironment environment_;
};

// The current choice of a setting and a small "Change" menu of the
// choices, the chosen one marked (only that one); read as "Change <title in
// lower case>" with the current choice as its value.
class SettingsChooserRow final : public QWidget, public EnvironmentAware {
public:
    struct Choice {
        QString title;
        bool isSelected = false;
    };
    SettingsChooserRow(const QString& title, std::optional<QString> detail, const QString& value,
                       std::vector<Choice> choices, std::function<void(std::size_t)> choose, QWidget* parent = nullptr);
    QToolButton* changeButton() const { return change_; }
    TextBlock* valueText() const { return value_; }
    // A choice made here or elsewhere: its text, shown and spoken, and the
    // menu item marked (none when no item is the choice).
    void setValue(const QString& value, std::optional<std::size_t> selected);
    const QString& value() const { return valueSpoken_; }
    void setEnvironment(const ViewEnvironment& environment) override;

private:
    TextBlock* value_;
    QString valueSpoken_;
    QToolButton* change_;
};

// Where `value` stands in `choices`, as the item a chooser marks; none when
// it is not there.
template <typename List, typename T>
std::optional<std::size_t> choiceIndex(const List& choices, const T& value) {
    std::size_t index = 0;
    for (const auto& choice : choices) {
        if (choice == value) return index;
        ++index;
    }
    return std::nullopt;
}

// One option of a set: the whole row is one button, its symbol (a filled
// ring when selected, an empty one otherwise) before the title and detail.
// A click anywhere on it, the space key or the accessibility press runs
// `action`, also when the option is already the chosen one; the row never
// changes its selection itself: the caller tells it through setSelected.
// Read as a radio button named by the title, with the detail as its
// description.
class SettingsRadioRow final : public QAbstractButton, public EnvironmentAware {
public:
    SettingsRadioRow(const QString& title, std::optional<QString> detail, bool isSelected, std::function<void()> action,
                     QWidget* parent = nullptr);
    bool isSelected() const { return isSelected_; }
    void setSelected(bool selected);
    const QString& title() const { return title_; }
    const QString& detail() const { return detailText_; }
    // The symbol, hidden from accessibility.
    QLabel* symbol() const { return symbol_; }
    // The colour the symbol is drawn in.
    QColor symbolInk() const;
    void setEnvironment(const ViewEnvironment& environment) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void drawSymbol();

    QString title_;
    QString detailText_;
    bool isSelected_;
    QLabel* symbol_;
    TextBlock* detail_ = nullptr;
    ViewEnvironment environment_;
    std::function<void()> action_;
};

// A number on a slider between two end labels, with the caller's own text
// of the value.
class SettingsSliderRow final : public QWidget, public EnvironmentAware {
public:
    struct Range {
        double minimum = 0;
        double maximum = 1;
        double step = 0.1;
    };
    // What stands at one end of the slider: a short text, or a symbol that
    // assistive technologies skip (the slider itself says the value).
    struct EndLabel {
        EndLabel(const QString& text) : text(text) {}
        EndLabel(const char* text) : text(QString::fromUtf8(text)) {}
        static EndLabel symbol(std::string name) {
            EndLabel label(QString{});
            label.symbolName = std::move(name);
            return label;
        }
        QString text;
        std::string symbolName;
    };
    SettingsSliderRow(const QString& title, double value, Range range, const QString& valueText,
                      const QString& accessibilityValue, const EndLabel& minimumLabel, const EndLabel& maximumLabel,
                      std::function<void(double)> onChange, QWidget* parent = nullptr);
    QSlider* slider() const { return slider_; }
    // The widgets at the low and the high end.
    QWidget* minimumLabel() const { return ends_[0].widget; }
    QWidget* maximumLabel() const { return ends_[1].widget; }
    // The slider's value in the range's units.
    double value() const;
    // Moves the slider to a value set elsewhere, reporting nothing.
    void setValue(double value);
    // A new text of the value rolls its changed digits in.
    void setValueText(const QString& text, const QString& accessibilityValue);
    TextBlock* valueText() const { return valueText_; }
    void setEnvironment(const ViewEnvironment& environment) override;

private:
    struct End {
        EndLabel label;
        QWidget* widget;
    };
    QWidget* makeEnd(const EndLabel& label);
    void drawEnds();

    Range range_;
    TextBlock* valueText_;
    QSlider* slider_;
    ViewEnvironment environment_;
    std::vector<End> ends_;
};

// Whether something is in order: the title with a check or a warning
// symbol, the state in words, and an action when one is given.
class SettingsStatusRow final : public QWidget, public EnvironmentAware {
public:
    SettingsStatusRow(const QString& title, const QString& value, bool isGood, std::optional<QString> detail,
                      std::optional<QString> actionTitle, std::function<void()> action, QWidget* parent = nullptr);
    QPushButton* actionButton() const { return action_; }
    TextBlock* valueText() const { return value_; }
    bool isGood() const { return isGood_; }
    void setEnvironment(const ViewEnvironment& environment) override;

    TextBlock* detail() const { return detail_; }

private:
    bool isGood_;
    TextBlock* value_;
    TextBlock* detail_ = nullptr;
    QLabel* mark_;
    QPushButton* action_ = nullptr;
    ViewEnvironment environment_;
};

// `content` inside a settings row's insets (16 points left and right, 10 top
// and bottom), full width, at least 40 points high, leading.
QWidget* insetPreviewBlock(QWidget* content);

// The settings explanation text style: max(12 × reading scale, 11) points,
// quiet ink, wrapping.
TextStyle settingsExplanation(const ViewEnvironment& environment);

} // namespace quillotte
