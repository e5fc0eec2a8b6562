#include "DictationUI/Settings/SettingsEditorial.h"

#include "DictationUI/Kit/TextBlock.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quillotte {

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
    TextStyle style = EditorialStyles::quietText(std::max(12 * environment.readingScale, 11.0), environment);
    style.lineLimit = 0;
    return style;
}

SettingsGroupLabel::SettingsGroupLabel(const QString& title, int inset, QWidget* parent)
    : QWidget(parent), text_(new TextBlock(title, EditorialStyles::label(ViewEnvironment{}))) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(inset, 0, 0, 0);
    layout->addWidget(text_);
    text_->setAccessibleName(title);
    text_->setAccessibleDescription(QStringLiteral("heading"));
}

void SettingsGroupLabel::setEnvironment(const ViewEnvironment& environment) {
    text_->setStyle(EditorialStyles::label(environment));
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
}

SettingsSwitchRow::SettingsSwitchRow(const QString& title, std::optional<QString> detail, std::optional<QString> hint,
                                     bool isOn, std::function<void(bool)> onChange, QWidget* parent)
    : QWidget(parent), title_(new TextBlock(title, EditorialStyles::system(13))), switch_(new QCheckBox) {
    auto* row = new QHBoxLayout(this);
    row->setSpacing(16);
    auto* column = new QVBoxLayout;
    column->setSpacing(3);
    column->addWidget(title_);
    if (detail && !detail->isEmpty()) {
        detail_ = new TextBlock(*detail, EditorialStyles::quietText(12, ViewEnvironment{}));
        column->addWidget(detail_);
    }
    row->addLayout(column, 1);
    switch_->setChecked(isOn);
    switch_->setAccessibleName(title);
    switch_->setAccessibleDescription(hint.value_or(QString()));
    row->addWidget(switch_, 0, Qt::AlignVCenter);
    EditorialRowInsets::apply(*this);
    QObject::connect(switch_, &QCheckBox::toggled, this, [onChange = std::move(onChange)](bool on) {
        if (onChange) onChange(on);
    });
}

void SettingsSwitchRow::setOn(bool on) {
    if (switch_->isChecked() == on) return;
    const QSignalBlocker quiet(switch_);
    switch_->setChecked(on);
}

void SettingsSwitchRow::setEnvironment(const ViewEnvironment& environment) {
    if (detail_) detail_->setStyle(EditorialStyles::quietText(12, environment));
}

SettingsButtonRow::SettingsButtonRow(const QString& title, std::optional<QString> detail, const QString& buttonTitle,
                                     bool isDestructive, std::function<void()> action, QWidget* parent)
    : QWidget(parent), button_(new QPushButton(buttonTitle)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    row_ = new EditorialRow(title, std::move(detail), button_);
    layout->addWidget(row_);
    button_->setAccessibleName(title + QStringLiteral(": ") + buttonTitle);
    if (isDestructive) button_->setProperty("destructive", true);
    QObject::connect(button_, &QPushButton::clicked, this, [action = std::move(action)] {
        if (action) action();
    });
}

void SettingsButtonRow::setEnvironment(const ViewEnvironment&) {}

SettingsNoteRow::SettingsNoteRow(const QString& text, QWidget* parent)
    : QWidget(parent), text_(new TextBlock(text, settingsExplanation(ViewEnvironment{}))) {
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(text_);
    EditorialRowInsets::apply(*this);
}

void SettingsNoteRow::setEnvironment(const ViewEnvironment& environment) {
    text_->setStyle(settingsExplanation(environment));
}

} // namespace quillotte
