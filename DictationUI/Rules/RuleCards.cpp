#include "DictationUI/Rules/RuleCards.h"

#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Editorial/EditorialCard.h"
#include "DictationUI/Editorial/EditorialRows.h"
#include "DictationUI/Kinds/KindMarkView.h"
#include "DictationUI/Kit/Fonts.h"
#include "DictationUI/Kit/HeadingAccessible.h"
#include "DictationUI/Kit/SingleElementAccessible.h"
#include "DictationUI/Kit/StyledText.h"
#include "DictationUI/Kit/SymbolImage.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Rules/RulesStrings.h"
#include "DictationUI/Settings/SettingsEditorial.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quillotte {

namespace {

QString q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

TextStyle readingSize(const ViewEnvironment& environment) {
    const double size = std::max(14 * environment.readingScale, 11.0);
    TextStyle style = EditorialStyles::system(size);
    style.lineSpacing = size * 0.5;
    return style;
}

// Edit, Delete, "Add a rule" and the restore button: the system font at 13 points.
QPushButton* linkButton(const QString& title) {
    auto* button = new QPushButton(title);
    button->setFont(Fonts::systemFont(13));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QWidget* explanation(const QString& text, int trailingInset = 16) {
    auto* block = new StyledText(text, settingsExplanation);
    block->setContentsMargins(16, 0, trailingInset, 0);
    return block;
}

QWidget* header(const KindMarkKind& kind, const QString& title, QPushButton* trailing) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(new KindMarkView(kind, 20, EditorialColors::color(ColorToken::brandGraphic)));
    auto* name = new StyledText(title, EditorialStyles::sectionTitle);
    markHeading(*name->block());
    layout->addWidget(name, 1);
    if (trailing) layout->addWidget(trailing);
    return row;
}

QWidget* section(const QString& title, EditorialRows* rows) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(new SettingsGroupLabel(title, 16));
    layout->addWidget(rows);
    return box;
}

QWidget* sentenceSection(const QString& title, const std::vector<std::string>& sentences) {
    auto* rows = new EditorialRows;
    for (const std::string& sentence : sentences) {
        // The sentence alone, with no padding of its own.
        auto* row = new StyledText(QString::fromStdString(sentence), readingSize);
        row->setObjectName(QStringLiteral("sentenceRow"));
        rows->addRow(row);
    }
    return section(title, rows);
}

EditorialCard* card() {
    auto* c = new EditorialCard(EditorialCardVariant::plain, EditorialColors::color(ColorToken::brandFill));
    c->contentLayout()->setSpacing(16);
    c->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return c;
}

// One element read by its rule, offering Edit and Delete as its actions.
class OwnRuleRowAccessible final : public SingleElementAccessible {
public:
    explicit OwnRuleRowAccessible(OwnRuleRow* row) : SingleElementAccessible(row, QAccessible::ListItem), row_(row) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return QString::fromStdString(row_->entry().text);
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return {q(RulesStrings::edit), q(RulesStrings::deleteTitle)}; }
    void doAction(const QString& action) override {
        if (action == q(RulesStrings::edit))
            row_->edit();
        else if (action == q(RulesStrings::deleteTitle))
            row_->remove();
    }

private:
    OwnRuleRow* row_;
};

QAccessibleInterface* accessibleRow(const QString&, QObject* object) {
    if (auto* row = dynamic_cast<OwnRuleRow*>(object)) return new OwnRuleRowAccessible(row);
    return nullptr;
}

// A system symbol beside a control's title, at the control's 13 points.
QIcon symbolIcon(std::string_view name, const QWidget& control) {
    const double ratio = control.devicePixelRatioF();
    QPixmap picture = QPixmap::fromImage(
        SymbolImage::render(name, SymbolImage::sizeFor(13), control.palette().color(QPalette::ButtonText), ratio));
    picture.setDevicePixelRatio(ratio);
    return QIcon(picture);
}

} // namespace

KindMarkKind markKind(const CustomKindRules& kind) {
    if (kind.borrows) return KindMarkKind::borrowed(*kind.borrows, kind.letter);
    return KindMarkKind::letter(kind.letter);
}

OwnRuleRow::OwnRuleRow(OwnRuleEntry entry, std::function<void()> onEdit, std::function<void()> onDelete,
                       QWidget* parent)
    : QWidget(parent), entry_(std::move(entry)), onEdit_(std::move(onEdit)), onDelete_(std::move(onDelete)),
      text_(new TextBlock(QString::fromStdString(entry_.text), readingSize(ViewEnvironment{}))),
      edit_(linkButton(q(RulesStrings::edit))), delete_(linkButton(q(RulesStrings::deleteTitle))) {
    static const bool installed = [] {
        QAccessible::installFactory(accessibleRow);
        return true;
    }();
    (void)installed;
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(16);
    layout->addWidget(text_, 1);
    // The 8-point spacer and the row's 16-point spacing before it: the layout
    // adds no spacing beside a spacer of its own.
    layout->addSpacing(16 + 8);
    layout->addWidget(edit_);
    layout->addWidget(delete_);
    setAccessibleName(QString::fromStdString(entry_.text));
    EditorialRowInsets::apply(*this);
    QObject::connect(edit_, &QPushButton::clicked, this, [this] { edit(); });
    QObject::connect(delete_, &QPushButton::clicked, this, [this] { remove(); });
    setHovered(false);
}

void OwnRuleRow::edit() {
    if (onEdit_) onEdit_();
}

void OwnRuleRow::remove() {
    if (onDelete_) onDelete_();
}

void OwnRuleRow::setHovered(bool hovered) {
    edit_->setVisible(hovered);
    delete_->setVisible(hovered);
}

void OwnRuleRow::enterEvent(QEnterEvent* event) {
    setHovered(true);
    QWidget::enterEvent(event);
}

void OwnRuleRow::leaveEvent(QEvent* event) {
    setHovered(false);
    QWidget::leaveEvent(event);
}

void OwnRuleRow::contextMenuEvent(QContextMenuEvent* event) {
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(menu->addAction(q(RulesStrings::edit)), &QAction::triggered, this, [this] { edit(); });
    QObject::connect(menu->addAction(q(RulesStrings::deleteTitle)), &QAction::triggered, this, [this] { remove(); });
    menu->popup(event->globalPos());
}

void OwnRuleRow::setEnvironment(const ViewEnvironment& environment) { text_->setStyle(readingSize(environment)); }

RuleAddRow::RuleAddRow(std::function<void()> action, bool isFull, QWidget* parent)
    : QWidget(parent), button_(linkButton(q(RulesStrings::addRule))) {
    button_->setIcon(symbolIcon("plus", *button_));
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(4);
    layout->addWidget(button_);
    layout->addStretch(1);
    button_->setEnabled(!isFull);
    button_->setAccessibleName(q(RulesStrings::addRule));
    if (isFull)
        layout->addWidget(new TextBlock(QString::fromStdString(RulesModel::message(CleanupRuleBook::RuleProblem::full)),
                                        EditorialStyles::footnote(ViewEnvironment{})));
    EditorialRowInsets::apply(*this);
    QObject::connect(button_, &QPushButton::clicked, this, [action = std::move(action)] {
        if (action) action();
    });
}

QWidget* makeRuleKindCard(const CleanupRuleSubject& subject, const RulesModel& model, RuleCardActions actions) {
    auto* c = card();
    const RulesModel::SubjectState state = model.state(subject);
    QPushButton* restore = nullptr;
    if (!state.disabled.empty()) {
        restore = linkButton(q(RulesStrings::restoreBuiltIns));
        QObject::connect(restore, &QPushButton::clicked, restore, [action = actions.restore] {
            if (action) action();
        });
    }
    const auto* category = subject.getIf<CleanupRuleSubject::Category>();
    const KindMarkKind kind = category ? KindMarkKind::category(category->kind) : KindMarkKind::normalRules();
    c->contentLayout()->addWidget(header(kind, QString::fromStdString(RulesStrings::subjectName(subject)), restore));

    auto* builtIns = new EditorialRows;
    for (const BuiltInCleanupRule& rule : CleanupRuleBook::builtInRules(subject)) {
        builtIns->addRow(new SettingsSwitchRow(QString::fromStdString(rule.sentence), std::nullopt,
                                               QString::fromStdString(RulesStrings::builtInRuleLabel(rule.sentence)),
                                               model.isBuiltInOn(rule, subject),
                                               [rule, action = actions.setBuiltIn](bool on) {
                                                   if (action) action(rule, on);
                                               }));
    }
    c->contentLayout()->addWidget(section(q(RulesStrings::builtIn), builtIns));

    auto* own = new EditorialRows;
    for (const OwnRuleEntry& entry : state.own) {
        own->addRow(new OwnRuleRow(
            entry,
            [entry, edit = actions.edit] {
                if (edit) edit(entry);
            },
            [entry, remove = actions.remove] {
                if (remove) remove(entry);
            }));
    }
    own->addRow(new RuleAddRow(actions.add, state.own.size() >= CleanupRuleBook::maxOwnRules));
    c->contentLayout()->addWidget(section(q(RulesStrings::yours), own));

    const std::string note =
        category ? RulesStrings::kindNote(displayTitle(category->kind))
                 : std::string(RulesStrings::normalRulesNote) + " " + std::string(CleanupRuleBook::fixedRulesNote);
    c->contentLayout()->addWidget(explanation(QString::fromStdString(note)));
    return c;
}

QWidget* makeCustomKindRuleCard(const CustomKindRules& kind, const RulesModel& model) {
    auto* c = card();
    c->contentLayout()->addWidget(header(markKind(kind), QString::fromStdString(kind.name), nullptr));
    const std::vector<std::string> borrowed = model.borrowedSentences(kind);
    if (!borrowed.empty()) c->contentLayout()->addWidget(sentenceSection(q(RulesStrings::builtIn), borrowed));
    if (!kind.sentences.empty())
        c->contentLayout()->addWidget(sentenceSection(q(RulesStrings::yours), kind.sentences));
    else
        c->contentLayout()->addWidget(explanation(q(RulesStrings::noOwnRules), 0));
    const std::string note =
        kind.borrows ? RulesStrings::borrowNote(displayTitle(*kind.borrows)) : std::string(RulesStrings::ownKindsNote);
    c->contentLayout()->addWidget(explanation(QString::fromStdString(note)));
    return c;
}

} // namespace quillotte
