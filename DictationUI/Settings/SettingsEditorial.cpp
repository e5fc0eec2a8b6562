/*
 * Builds the labels, sections and rows that settings pages are made of. Texts are mostly styled
 * with a default environment at first, and setEnvironment() later restyles them and redraws the
 * symbols, using the same small style functions so that both agree. What the user does goes out
 * through the callback given at construction, while setOn(), setSelected() and setValue() move a
 * control without calling it. Sliders and radio rows also install accessible interfaces of their
 * own, because the standard ones would not give the row's units, words or selection.
 */
#include "DictationUI/Settings/SettingsEditorial.h"

#include "DictationUI/Design/EditorialType.h"
#include "DictationUI/Kit/AppIconView.h"
#include "DictationUI/Kit/ContainerAccessible.h"
#include "DictationUI/Kit/ControlSize.h"
#include "DictationUI/Kit/FirstBaselineRow.h"
#include "DictationUI/Kit/HeadingAccessible.h"
#include "DictationUI/Kit/HiddenAccessible.h"
#include "DictationUI/Kit/MenuButton.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/SingleElementAccessible.h"
#include "DictationUI/Kit/SwitchToggle.h"
#include "DictationUI/Kit/SymbolImage.h"
#include "DictationUI/Kit/TextBlock.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QActionGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

#include <algorithm>

namespace quillotte {

// A column of at most 1080 points, kept to the leading side even when the page is short. Whatever
// is not set here keeps its default from EditorialPageLayout.
EditorialPageLayout settingsPageLayout() {
    EditorialPageLayout layout;
    layout.spacing = 24;
    layout.maximumWidth = 1080;
    layout.topMargin = 8;
    layout.alignment = EditorialPageLayout::Alignment::leading;
    layout.centresWhenShort = false;
    return layout;
}

TextStyle settingsExplanation(const ViewEnvironment& environment) {
    // The size follows the reading scale but never goes below 11: a scale of 0.8 gives 9.6 and
    // therefore 11, while 1.5 gives 18.
    TextStyle style = EditorialStyles::quietText(std::max(12 * environment.readingScale, 11.0), environment);
    style.lineLimit = 0;
    return style;
}

namespace {
// A long heading wraps once and is cut after its second line.
TextStyle groupLabel(const ViewEnvironment& environment) {
    TextStyle style = EditorialStyles::label(environment);
    style.lineLimit = 2;
    return style;
}
} // namespace

// The text block, not the widget around it, carries the name and the heading mark, so a screen
// reader that moves by headings lands on the title.
SettingsGroupLabel::SettingsGroupLabel(const QString& title, int inset, QWidget* parent)
    : QWidget(parent), text_(new TextBlock(title, groupLabel(ViewEnvironment{}))) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(inset, 0, 0, 0);
    layout->addWidget(text_);
    text_->setAccessibleName(title);
    markHeading(*text_);
}

void SettingsGroupLabel::setEnvironment(const ViewEnvironment& environment) {
    text_->setStyle(groupLabel(environment));
}

SettingsFooterText::SettingsFooterText(const QString& text, QWidget* parent)
    : QWidget(parent), text_(new TextBlock(text, EditorialStyles::footerText(ViewEnvironment{}))) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void SettingsFooterText::setEnvironment(const ViewEnvironment& environment) {
    text_->setStyle(EditorialStyles::footerText(environment));
}

namespace {
// Draws the symbol into its label and centres it on the first line of the
// text beside it, as a symbol set on the baseline beside a text of its own
// size stands.
void showSymbolOnFirstLine(QLabel& symbol, const TextBlock& text, const std::string& name, double pointSize,
                           const QColor& ink) {
    const double ratio = symbol.devicePixelRatioF();
    // Rendered in device pixels and then marked with the ratio. Without the mark, a label on a
    // screen with a ratio of 2 would show the symbol at twice its size.
    QPixmap picture = QPixmap::fromImage(SymbolImage::render(name, SymbolImage::sizeFor(pointSize), ink, ratio));
    picture.setDevicePixelRatio(ratio);
    symbol.setPixmap(picture);
    // The very large width keeps wrapping out of the measurement; just the height of one line is
    // wanted.
    const double line = text.layoutFor(1e6).lineHeight;
    const double tall = picture.height() / ratio;
    symbol.setContentsMargins(0, static_cast<int>(std::lround(std::max(0.0, (line - tall) / 2))), 0, 0);
}
} // namespace

SettingsFooterLabel::SettingsFooterLabel(const QString& text, std::string symbolName, QWidget* parent)
    : QWidget(parent), text_(new TextBlock(text, settingsExplanation(ViewEnvironment{}))),
      symbolName_(std::move(symbolName)), symbol_(new QLabel) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    // Aligned to the top because drawSymbol() adds the margin that centres the symbol on the first
    // line. Centring it in the layout would move it down beside a text of several lines.
    layout->addWidget(symbol_, 0, Qt::AlignTop);
    layout->addWidget(text_, 1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setAccessibleName(text);
    drawSymbol();
}

void SettingsFooterLabel::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    // The text takes its new style before the symbol is drawn, since the symbol's place comes from
    // the line height of that text.
    text_->setStyle(settingsExplanation(environment));
    drawSymbol();
}

void SettingsFooterLabel::drawSymbol() {
    // The symbol takes its size and ink opacity from the text's own style, so it grows with the
    // reading scale and stays as quiet as the words.
    const TextStyle style = settingsExplanation(environment_);
    showSymbolOnFirstLine(*symbol_, *text_, symbolName_, style.size, Painting::primary(environment_, style.inkOpacity));
}

// Stacks the optional label, the rows and, once setFooter() is called, the footer. The label is
// inset by 16, as the footer is at both sides.
SettingsSection::SettingsSection(std::optional<QString> label, QWidget* parent)
    : QWidget(parent), layout_(new QVBoxLayout(this)), rows_(new EditorialRows) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(8);
    if (label) {
        label_ = new SettingsGroupLabel(*label, 16);
        layout_->addWidget(label_);
    }
    layout_->addWidget(rows_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void SettingsSection::addRow(QWidget* row) { rows_->addRow(row); }

void SettingsSection::setFooter(QWidget* footer) {
    auto* padded = new QWidget;
    auto* layout = new QHBoxLayout(padded);
    layout->setContentsMargins(16, 0, 16, 0);
    layout->addWidget(footer);
    layout_->addWidget(padded);
    // The padded wrapper is kept, not the footer itself, so hiding it takes the margins away as
    // well and leaves no gap under the rows.
    footer_ = padded;
}

// Does nothing until a footer has been set.
void SettingsSection::setFooterVisible(bool visible) {
    if (footer_) footer_->setVisible(visible);
}

// The title and detail share a column inside `leading_`, which leaves room for setApplication() to
// put an icon in front of both while the switch stays at the far end.
SettingsSwitchRow::SettingsSwitchRow(const QString& title, std::optional<QString> detail, std::optional<QString> hint,
                                     bool isOn, std::function<void(bool)> onChange, QWidget* parent)
    : QWidget(parent), title_(new TextBlock(title, EditorialStyles::system(13))), switch_(new SwitchToggle) {
    auto* row = new QHBoxLayout(this);
    row->setSpacing(16);
    leading_ = new QHBoxLayout;
    leading_->setSpacing(8);
    column_ = new QVBoxLayout;
    column_->setSpacing(3);
    column_->addWidget(title_);
    setDetail(detail);
    leading_->addLayout(column_, 1);
    row->addLayout(leading_, 1);
    // Set before the signal is connected, so the starting state is not reported as a change.
    switch_->setChecked(isOn);
    switch_->setAccessibleName(title);
    // AT-SPI has no accessibility hint: an element's description is what a screen reader reads after its name.
    switch_->setAccessibleDescription(hint.value_or(QString()));
    row->addWidget(switch_, 0, Qt::AlignVCenter);
    EditorialRowInsets::apply(*this);
    QObject::connect(switch_, &QCheckBox::toggled, this, [onChange = std::move(onChange)](bool on) {
        if (onChange) onChange(on);
    });
}

// May be called again for another application: the icon before it is taken out of the layout and
// deleted, so there is one icon at most.
void SettingsSwitchRow::setApplication(const QString& bundleIdentifier) {
    if (icon_) {
        leading_->removeWidget(icon_);
        delete icon_;
    }
    icon_ = new AppIconView(bundleIdentifier, 16);
    // An icon can be made after the row was told its environment, so it gets the stored one here
    // instead of waiting for the next change.
    icon_->setEnvironment(environment_);
    leading_->insertWidget(0, icon_, 0, Qt::AlignVCenter);
}

// For changes that come from the caller. The signals are blocked so that onChange does not run and
// send the same value back.
void SettingsSwitchRow::setOn(bool on) {
    if (switch_->isChecked() == on) return;
    const QSignalBlocker quiet(switch_);
    switch_->setChecked(on);
}

// The block is made when there is first something to show, then kept and hidden. A missing detail
// and an empty one count the same, so neither leaves a blank line under the title.
void SettingsSwitchRow::setDetail(const std::optional<QString>& detail) {
    const bool shows = detail && !detail->isEmpty();
    if (shows && !detail_) {
        detail_ = new TextBlock(*detail, EditorialStyles::quietText(12, environment_));
        column_->addWidget(detail_);
    }
    if (!detail_) return;
    if (shows) detail_->setText(*detail);
    detail_->setVisible(shows);
}

// Without a hint the description is cleared, so an earlier one is not read on.
void SettingsSwitchRow::setHint(const std::optional<QString>& hint) {
    switch_->setAccessibleDescription(hint.value_or(QString()));
}

void SettingsSwitchRow::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    if (detail_) detail_->setStyle(EditorialStyles::quietText(12, environment));
    if (icon_) icon_->setEnvironment(environment);
}

// The button's accessible name starts with the row's title, because the button's own word can
// stand in several rows: a title "History" with a button "Clear" is read as "History: Clear".
SettingsButtonRow::SettingsButtonRow(const QString& title, std::optional<QString> detail, const QString& buttonTitle,
                                     std::optional<SettingsButtonRole> role, std::function<void()> action,
                                     QWidget* parent)
    : QWidget(parent), button_(new QPushButton(buttonTitle)), role_(role) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    row_ = new EditorialRow(title, std::move(detail), button_);
    layout->addWidget(row_);
    ControlSize::makeSmall(*button_);
    button_->setAccessibleName(title + QStringLiteral(": ") + buttonTitle);
    QObject::connect(button_, &QPushButton::clicked, this, [action = std::move(action)] {
        if (action) action();
    });
    // Gives a destructive button its red at once, before the row is first told an environment.
    setEnvironment(ViewEnvironment{});
}

void SettingsButtonRow::setEnvironment(const ViewEnvironment& environment) {
    // A row without a role returns here too, since an empty optional is unequal to any role. Both
    // keep the standard button colours.
    if (role_ != SettingsButtonRole::destructive) return;
    // Only the enabled looks: a disabled pane dims the title as it dims any
    // other button's.
    QPalette palette = button_->palette();
    const QColor red = Painting::resolve(ColorToken::systemRed, environment);
    // Active and Inactive cover the window with and without focus; with one of them left out, the
    // red would come and go as the window is switched.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::ButtonText, red);
    button_->setPalette(palette);
}

namespace {
// A row's own texts keep their size whatever the reading scale.
TextStyle noteText(const ViewEnvironment& environment) {
    TextStyle style = EditorialStyles::quietText(12, environment);
    style.lineLimit = 0;
    return style;
}
} // namespace

SettingsNoteRow::SettingsNoteRow(const QString& text, std::optional<std::string> symbolName, QWidget* parent)
    : QWidget(parent), text_(new TextBlock(text, noteText(ViewEnvironment{}))), symbolName_(std::move(symbolName)) {
    // Read once, as its text; the symbol only marks the line.
    markSingleElement(*this, QAccessible::StaticText);
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(8);
    // The symbol label is made only when there is a symbol. A row without one has its text start
    // at the row's inset, with no empty label and spacing before it.
    if (symbolName_) {
        symbol_ = new QLabel;
        hideFromAccessibility(*symbol_);
        layout->addWidget(symbol_, 0, Qt::AlignTop);
    }
    layout->addWidget(text_, 1);
    EditorialRowInsets::apply(*this);
    setAccessibleName(text);
    drawSymbol();
}

// The row is read as one element by its own name, not by its text block, so the name has to change
// with the text.
void SettingsNoteRow::setText(const QString& text) {
    text_->setText(text);
    setAccessibleName(text);
}

// The label is made when the first symbol arrives and from then on only shown or hidden. Giving
// the same name again changes nothing.
void SettingsNoteRow::setSymbol(std::optional<std::string> symbolName) {
    if (symbolName == symbolName_) return;
    symbolName_ = std::move(symbolName);
    if (symbolName_ && !symbol_) {
        symbol_ = new QLabel;
        hideFromAccessibility(*symbol_);
        // Position 0 puts the symbol before the text, where the constructor would have put it. The
        // cast relies on the constructor having installed a QHBoxLayout.
        static_cast<QHBoxLayout*>(layout())->insertWidget(0, symbol_, 0, Qt::AlignTop);
    }
    if (symbol_) symbol_->setVisible(symbolName_.has_value());
    drawSymbol();
}

void SettingsNoteRow::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    // Restyle first, draw second: drawSymbol() measures the line height of the restyled text.
    text_->setStyle(noteText(environment));
    drawSymbol();
}

void SettingsNoteRow::drawSymbol() {
    // Nothing to draw without a label or a name. After the symbol is taken away the label remains,
    // hidden, with its last picture.
    if (!symbol_ || !symbolName_) return;
    // Our symbol drawings come in one weight: the symbol font's semibold has no stand-in on this system.
    showSymbolOnFirstLine(
        *symbol_, *text_, *symbolName_, 12,
        Painting::primary(environment_, EditorialType::quietInkOpacity(environment_.increaseContrast)));
}

namespace {

// A slider that a passing wheel does not move: without the keyboard focus
// the wheel goes on to the page, which scrolls; once clicked or tabbed to,
// the wheel changes the value.
class PageSlider final : public QSlider {
public:
    // StrongFocus takes the focus by Tab and by click but not by the wheel. With WheelFocus,
    // scrolling over the slider would focus it and defeat the check in wheelEvent().
    PageSlider() : QSlider(Qt::Horizontal) { setFocusPolicy(Qt::StrongFocus); }

    // The numbers in the row's own units, and the value as the caller words it.
    double minimum = 0;
    double step = 1;
    double maximum = 1;
    // Kept up to date by the row and read out word for word by PageSliderAccessible.
    QString spokenValue;

protected:
    void wheelEvent(QWheelEvent* event) override {
        if (!hasFocus()) {
            // An ignored wheel event travels on to the parent widget, which is how the page gets
            // to scroll.
            event->ignore();
            return;
        }
        QSlider::wheelEvent(event);
    }
};

// A settings slider to assistive technologies: its value in the row's units
// and in the caller's words, not the step it stands at.
class PageSliderAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit PageSliderAccessible(PageSlider* slider) : QAccessibleWidget(slider, QAccessible::Slider) {}

    // Assistive technologies find the value interface through this call. The cast matters: the
    // result is a void pointer, and a plain `this` would point at the QAccessibleWidget part of
    // the object instead.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override {
        // AT-SPI reads no text value, so the description carries it too.
        if (t == QAccessible::Value || t == QAccessible::Description) return slider()->spokenValue;
        return QAccessibleWidget::text(t);
    }
    QVariant currentValue() const override {
        // Turns the slider's whole-number position into the row's units: with a minimum of 0.5, a
        // step of 0.25 and position 3 the value is 1.25. The maximum caps a last step that would
        // reach past it.
        return std::min(slider()->maximum, slider()->minimum + slider()->value() * slider()->step);
    }
    // The way back from units to the nearest position. The slider's signals are not blocked here,
    // so a value set by a screen reader reaches the row's onChange as a drag does.
    void setCurrentValue(const QVariant& value) override {
        const double steps = (value.toDouble() - slider()->minimum) / slider()->step;
        slider()->setValue(static_cast<int>(std::lround(steps)));
    }
    QVariant maximumValue() const override { return slider()->maximum; }
    QVariant minimumValue() const override { return slider()->minimum; }
    QVariant minimumStepSize() const override { return slider()->step; }

private:
    // The cast holds because accessibleSlider() makes this interface for a PageSlider only.
    PageSlider* slider() const { return static_cast<PageSlider*>(widget()); }
};

QAccessibleInterface* accessibleSlider(const QString&, QObject* object) {
    // The type is tested, not the class name passed in: PageSlider declares no meta-object of its
    // own, so Qt knows it by the name QSlider. Null leaves other sliders to the remaining
    // factories.
    if (auto* slider = dynamic_cast<PageSlider*>(object)) return new PageSliderAccessible(slider);
    return nullptr;
}

// The title and, when there is one, the detail; `gap` points apart.
QVBoxLayout* titleStack(const QString& title, const std::optional<QString>& detail, int gap, TextBlock** detailOut) {
    auto* column = new QVBoxLayout;
    column->setSpacing(gap);
    column->addWidget(new TextBlock(title, EditorialStyles::system(13)));
    // `detailOut` is written only when there is a detail, so the caller's pointer must be null
    // beforehand; the rows test it before they restyle the detail.
    if (detail && !detail->isEmpty()) {
        *detailOut = new TextBlock(*detail, EditorialStyles::quietText(12, ViewEnvironment{}));
        column->addWidget(*detailOut);
    }
    return column;
}

// Marks the item of the choice, and no other.
void markChoice(QMenu& menu, std::optional<std::size_t> selected) {
    // With three items and a selection of 1 the marks become off, on, off; with no selection all
    // are off. Setting a mark in code does not emit triggered(), so this never calls the caller's
    // `choose`.
    const QList<QAction*> actions = menu.actions();
    for (qsizetype i = 0; i < actions.size(); ++i) actions[i]->setChecked(selected && std::size_t(i) == *selected);
}

// The current choice: one line that keeps both its ends, at most 260 points.
TextStyle chooserValue(const ViewEnvironment& environment) {
    TextStyle style = EditorialStyles::quietText(13, environment);
    style.lineLimit = 1;
    style.truncation = TextStyle::Truncation::middle;
    return style;
}

} // namespace

SettingsChooserRow::SettingsChooserRow(const QString& title, std::optional<QString> detail, const QString& value,
                                       std::vector<Choice> choices, std::function<void(std::size_t)> choose,
                                       QWidget* parent)
    : QWidget(parent), value_(new TextBlock(value, chooserValue(ViewEnvironment{}))),
      change_(new MenuButton(QStringLiteral("Change"))) {
    // The value and the button share one widget because EditorialRow takes a single trailing
    // widget.
    auto* trailing = new QWidget;
    auto* row = new QHBoxLayout(trailing);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    value_->setMaximumWidth(260);
    value_->setAlignment(Qt::AlignRight);
    row->addWidget(value_, 0, Qt::AlignVCenter);
    ControlSize::makeSmall(*change_);
    change_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    change_->setAccessibleName(QStringLiteral("Change ") + title.toLower());
    auto* menu = new QMenu(change_);
    // One mark at most; choosing the marked item again keeps it marked.
    auto* group = new QActionGroup(menu);
    // The optional policy also permits no mark at all, which setValue() needs when nothing is
    // selected. It lets a click take the mark off the chosen item as well, so the handler below
    // puts it back.
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    std::optional<std::size_t> selected;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        QAction* action = menu->addAction(choices[i].title);
        action->setCheckable(true);
        group->addAction(action);
        // If several choices claim to be selected the first one counts: flags of no, yes, yes give
        // 1.
        if (choices[i].isSelected && !selected) selected = i;
        // `choose` is copied into each item's handler. Moving it would leave the items after the
        // first with an empty function.
        QObject::connect(action, &QAction::triggered, this, [this, choose, i] {
            // The mark shows the choice, which the caller owns: the item
            // chosen until the caller says otherwise.
            markChoice(*change_->menu(), i);
            if (choose) choose(i);
        });
    }
    // The menu has to be on the button before setValue() runs, since that reaches the items
    // through change_->menu().
    change_->setMenu(menu);
    setValue(value, selected);
    row->addWidget(change_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new EditorialRow(title, std::move(detail), trailing));
}

// The caller passes the words and the position together, and nothing here checks that they match.
// A position past the last item leaves every item unmarked.
void SettingsChooserRow::setValue(const QString& value, std::optional<std::size_t> selected) {
    value_->setText(value);
    valueSpoken_ = value;
    // Read after the button's name: AT-SPI has no text value for a
    // button, so the description carries it.
    change_->setAccessibleDescription(value);
    markChoice(*change_->menu(), selected);
}

void SettingsChooserRow::setEnvironment(const ViewEnvironment& environment) {
    value_->setStyle(chooserValue(environment));
}

namespace {

// A radio row to assistive technologies: one radio button, its texts not
// read on their own, pressed as a click on the row is.
class RadioRowAccessible final : public SingleElementAccessible {
public:
    explicit RadioRowAccessible(SettingsRadioRow* row) : SingleElementAccessible(row, QAccessible::RadioButton) {}

    // The name and detail come straight from the row, whose title and detail blocks are not read
    // as elements of their own.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return row()->title();
        if (t == QAccessible::Description) return row()->detail();
        return SingleElementAccessible::text(t);
    }
    QAccessible::State state() const override {
        // The base state knows nothing of the selection, which the row keeps itself, so both flags
        // are added on each request.
        QAccessible::State s = SingleElementAccessible::state();
        s.checkable = true;
        s.checked = row()->isSelected();
        return s;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        // Goes through click(), so the row's action runs just as it does for the mouse, and a
        // disabled row ignores it.
        if (name == pressAction()) row()->click();
    }

private:
    SettingsRadioRow* row() const { return static_cast<SettingsRadioRow*>(widget()); }
};

QAccessibleInterface* accessibleRadioRow(const QString&, QObject* object) {
    // Any other object gets null, which leaves it to the other factories.
    if (auto* row = dynamic_cast<SettingsRadioRow*>(object)) return new RadioRowAccessible(row);
    return nullptr;
}

// The tertiary style of an unselected option's symbol.
constexpr double tertiaryOpacity = 0.45;

} // namespace

// A click only runs the action and does not select the row. The caller that owns the choice
// answers with setSelected() on the rows concerned, which is also how the other options lose their
// mark.
SettingsRadioRow::SettingsRadioRow(const QString& title, std::optional<QString> detail, bool isSelected,
                                   std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), title_(title), detailText_(detail.value_or(QString())), isSelected_(isSelected),
      symbol_(new QLabel), action_(std::move(action)) {
    // A static local is set up once, so the factory is installed when the first radio row is made
    // and not again for later ones.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleRadioRow);
        return true;
    }();
    (void)installed;
    // The ring only repeats what state() already reports as checked.
    hideFromAccessibility(*symbol_);
    setFocusPolicy(Qt::StrongFocus);
    auto* row = new QHBoxLayout(this);
    row->setSpacing(10);
    row->setAlignment(Qt::AlignTop);
    // One point above the symbol: it stands beside the title's first line.
    symbol_->setContentsMargins(0, 1, 0, 0);
    row->addWidget(symbol_, 0, Qt::AlignTop);
    row->addLayout(titleStack(title, detail, 3, &detail_), 1);
    EditorialRowInsets::apply(*this);
    drawSymbol();
    QObject::connect(this, &QAbstractButton::clicked, this, [this] {
        if (action_) action_();
    });
}

void SettingsRadioRow::setSelected(bool selected) {
    // Returning early spares a redraw and, above all, keeps a screen reader from hearing of a
    // change that did not happen.
    if (isSelected_ == selected) return;
    isSelected_ = selected;
    drawSymbol();
    QAccessible::State changed;
    // In this event the flag names which state changed, not its new value. A row being unselected
    // sets it to true as well, and the listener then asks state() for the answer.
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

QColor SettingsRadioRow::symbolInk() const {
    // The selected ring has the brand colour at full strength; the others use the primary ink at
    // 0.45, so the choice stands out by more than its filled shape.
    return isSelected_ ? Painting::resolve(ColorToken::brandGraphic, environment_)
                       : Painting::primary(environment_, tertiaryOpacity);
}

void SettingsRadioRow::drawSymbol() {
    const double ratio = devicePixelRatioF();
    // A ring set at 16 points is as wide as the text is tall: 16 points, so
    // that what stands under the option's title lines up 26 points in.
    QPixmap picture = QPixmap::fromImage(
        SymbolImage::render(isSelected_ ? "largecircle.fill.circle" : "circle", QSizeF(16, 16), symbolInk(), ratio));
    picture.setDevicePixelRatio(ratio);
    symbol_->setPixmap(picture);
}

void SettingsRadioRow::paintEvent(QPaintEvent*) {
    // A plain button: no bezel, only the focus ring while the keyboard is on it.
    if (!hasFocus()) return;
    // The symbol and the texts are child widgets that paint themselves, so the ring is all that
    // this widget draws.
    QPainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

void SettingsRadioRow::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    if (detail_) detail_->setStyle(EditorialStyles::quietText(12, environment));
    drawSymbol();
}

namespace {
// The slider's numbers: every figure as wide as every other, so the text
// does not jitter while the value moves.
TextStyle sliderFigures(double size, const ViewEnvironment& environment) {
    TextStyle style = EditorialStyles::quietText(size, environment);
    style.tabularDigits = true;
    return style;
}
} // namespace

// The QSlider underneath counts whole steps from 0, while the row speaks in the units of `range`.
// PageSlider carries a copy of those units for its accessible interface, which cannot see the row.
SettingsSliderRow::SettingsSliderRow(const QString& title, double value, Range range, const QString& valueText,
                                     const QString& accessibilityValue, const EndLabel& minimumLabel,
                                     const EndLabel& maximumLabel, std::function<void(double)> onChange,
                                     QWidget* parent)
    : QWidget(parent), range_(range), valueText_(new TextBlock(valueText, sliderFigures(13, ViewEnvironment{}))),
      slider_(new PageSlider) {
    // Installed once, with the first slider row. Without it a screen reader would announce the
    // bare step number.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleSlider);
        return true;
    }();
    (void)installed;
    auto* column = new QVBoxLayout(this);
    column->setSpacing(8);
    // The title and the value stand on the first line's baseline, also when the title wraps.
    auto* top = new FirstBaselineRow(8);
    top->setObjectName(QStringLiteral("sliderHeader"));
    auto* titleText = new TextBlock(title, EditorialStyles::system(13));
    titleText->setObjectName(QStringLiteral("sliderTitle"));
    top->addItem({titleText, 0, 0, false, {}});
    top->addSpacer(0, -1);
    valueText_->setObjectName(QStringLiteral("sliderValue"));
    top->addItem({valueText_, 1, 0, true, {}});
    column->addWidget(top);
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(8);
    // Each end is kept with its label, because drawEnds() needs the label to know which kind of
    // widget it is dealing with.
    ends_.push_back({minimumLabel, makeEnd(minimumLabel)});
    bottom->addWidget(ends_.back().widget, 0, Qt::AlignVCenter);
    // With a positive step this is how many steps fit the range, to the nearest whole: 0 to 2 in
    // steps of 0.5 gives positions 0 to 4.
    const int steps =
        range.step > 0 ? static_cast<int>(std::lround((range.maximum - range.minimum) / range.step)) : 100;
    slider_->setRange(0, steps);
    auto* numbers = static_cast<PageSlider*>(slider_);
    numbers->minimum = range.minimum;
    numbers->maximum = range.maximum;
    numbers->step = range.step > 0 ? range.step : (range.maximum - range.minimum) / 100;
    // The spoken words are set apart from the shown text, so the two can differ.
    numbers->spokenValue = accessibilityValue;
    setValue(value);
    slider_->setAccessibleName(title);
    bottom->addWidget(slider_, 1);
    ends_.push_back({maximumLabel, makeEnd(maximumLabel)});
    bottom->addWidget(ends_.back().widget, 0, Qt::AlignVCenter);
    column->addLayout(bottom);
    EditorialRowInsets::apply(*this);
    drawEnds();
    // The signal's integer is a bare position, so it is ignored and value() is passed on. It is
    // written `this->value()` because the constructor's parameter `value` hides the method.
    QObject::connect(slider_, &QSlider::valueChanged, this, [this, onChange = std::move(onChange)](int) {
        if (onChange) onChange(this->value());
    });
}

// An end with a symbol name becomes a QLabel and any other a TextBlock. drawEnds() makes the same
// test before its casts, so a change to one must be made to both.
QWidget* SettingsSliderRow::makeEnd(const EndLabel& label) {
    if (label.symbolName.empty()) return new TextBlock(label.text, sliderFigures(12, ViewEnvironment{}));
    // A picture with no name: nothing for a screen reader to stop at.
    return new QLabel;
}

void SettingsSliderRow::drawEnds() {
    // Read at every drawing, since the row may meanwhile stand on a screen with another pixel
    // ratio.
    const double ratio = devicePixelRatioF();
    const QColor ink = Painting::primary(environment_, EditorialType::quietInkOpacity(environment_.increaseContrast));
    for (const End& end : ends_) {
        if (end.label.symbolName.empty()) {
            static_cast<TextBlock*>(end.widget)->setStyle(sliderFigures(12, environment_));
            continue;
        }
        QPixmap symbol =
            QPixmap::fromImage(SymbolImage::render(end.label.symbolName, SymbolImage::sizeFor(12), ink, ratio));
        symbol.setDevicePixelRatio(ratio);
        static_cast<QLabel*>(end.widget)->setPixmap(symbol);
    }
}

// Moves the knob to the nearest step: in a range of 10 to 20 with steps of 2, the value 13 lies
// 1.5 steps up, is rounded to position 2, and value() then gives 14.
void SettingsSliderRow::setValue(double value) {
    const int position = static_cast<int>(std::lround((value - range_.minimum) / (range_.step > 0 ? range_.step : 1)));
    if (slider_->value() == position) return;
    // The caller already knows this value, so onChange must not run for it.
    const QSignalBlocker quiet(slider_);
    slider_->setValue(position);
}

double SettingsSliderRow::value() const {
    // The cap matters when the steps do not fit the range evenly: 0 to 1 in steps of 0.6 is
    // rounded to 2 steps, and the last one would give 1.2 instead of 1.
    return std::min(range_.maximum, range_.minimum + slider_->value() * range_.step);
}

// The row does not word its own value: moving the knob changes neither text. The caller passes
// both, for instance in answer to onChange.
void SettingsSliderRow::setValueText(const QString& text, const QString& accessibilityValue) {
    valueText_->setText(text, TextBlock::Change::numericRoll);
    static_cast<PageSlider*>(slider_)->spokenValue = accessibilityValue;
    // The new words are stored before the event goes out, because a screen reader may ask for them
    // as soon as it hears of the change. With no assistive technology active the event is not
    // built.
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent changed(slider_, value());
        QAccessible::updateAccessibility(&changed);
    }
}

void SettingsSliderRow::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    valueText_->setStyle(sliderFigures(13, environment));
    // The ends depend on the environment too, both text and symbol, so they are redone from the
    // one just stored.
    drawEnds();
}

namespace {
TextStyle statusValue(const ViewEnvironment& environment) {
    TextStyle style = EditorialStyles::quietText(13, environment);
    style.lineLimit = 2;
    return style;
}
} // namespace

SettingsStatusRow::SettingsStatusRow(const QString& title, const QString& value, bool isGood,
                                     std::optional<QString> detail, std::optional<QString> actionTitle,
                                     std::function<void()> action, QWidget* parent)
    : QWidget(parent), isGood_(isGood), value_(new TextBlock(value, statusValue(ViewEnvironment{}))),
      mark_(new QLabel) {
    auto* row = new QHBoxLayout(this);
    row->setSpacing(16);
    // The title with its symbol in front, as a title-and-icon label.
    QVBoxLayout* titles = titleStack(title, detail, 3, &detail_);
    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(6);
    // The row says its state in words; the symbol adds nothing to read.
    hideFromAccessibility(*mark_);
    titleLine->addWidget(mark_, 0, Qt::AlignVCenter);
    // Takes the title out of the column, to go back in behind its symbol. takeAt() gives up only
    // the layout item, so deleting that leaves the title's widget alive, and the new line enters
    // at 0 to stay above the detail.
    QLayoutItem* titleItem = titles->takeAt(0);
    titleLine->addWidget(titleItem->widget(), 1);
    delete titleItem;
    titles->insertLayout(0, titleLine);
    row->addLayout(titles, 1);
    value_->setAlignment(Qt::AlignRight);
    row->addWidget(value_, 0, Qt::AlignVCenter);
    // The button needs both a title and something to do. Having tested `action` here, the click
    // handler can call it without testing again.
    if (actionTitle && action) {
        action_ = new QPushButton(*actionTitle);
        ControlSize::makeSmall(*action_);
        action_->setAccessibleName(title + QStringLiteral(": ") + *actionTitle);
        QObject::connect(action_, &QPushButton::clicked, this, [action = std::move(action)] { action(); });
        row->addWidget(action_);
    }
    EditorialRowInsets::apply(*this);
    // Read as one element, the state with its subject, that holds its action.
    markContainer(*this);
    // A title "Microphone" with the value "Allowed" is read as "Microphone: Allowed".
    setAccessibleName(title + QStringLiteral(": ") + value);
    // Draws the mark for the first time; until then its label has no picture.
    setEnvironment(environment_);
}

void SettingsStatusRow::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    value_->setStyle(statusValue(environment));
    if (detail_) detail_->setStyle(EditorialStyles::quietText(12, environment));
    // A good state is drawn a little quieter, at 0.75, so that a problem stands out. With
    // increased contrast both are drawn at full strength.
    const QColor ink = Painting::primary(environment, isGood_ && !environment.increaseContrast ? 0.75 : 1.0);
    const double ratio = devicePixelRatioF();
    QPixmap symbol = QPixmap::fromImage(SymbolImage::render(isGood_ ? "checkmark.circle" : "exclamationmark.triangle",
                                                            SymbolImage::sizeFor(13), ink, ratio));
    symbol.setDevicePixelRatio(ratio);
    mark_->setPixmap(symbol);
}

// Returns a new block without a parent, so the caller has to place it in a layout or own it. The
// content becomes a child of the block and is deleted with it.
QWidget* insetPreviewBlock(QWidget* content) {
    auto* block = new QWidget;
    auto* inset = new QVBoxLayout(block);
    inset->setContentsMargins(16, 10, 16, 10);
    // The alignment keeps the content at its own width on the leading side; without it the layout
    // would stretch the content across the block.
    inset->addWidget(content, 0, Qt::AlignLeading);
    // The margins above and below take 20 points, so content under 20 points high still gets a
    // block of 40.
    block->setMinimumHeight(40);
    block->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return block;
}

} // namespace quillotte
