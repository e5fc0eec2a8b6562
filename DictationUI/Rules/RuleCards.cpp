/*
 * Builds the cards of the rules page. A RuleKindCard is live: its constructor lays out the fixed
 * parts, and update() then brings switches, own rules and buttons in line with the model, as it
 * must after each later change. Presses change nothing here; they go out through the
 * RuleCardActions callbacks, and the result comes back by update(). The card for a custom kind is
 * built once from its data and has no controls.
 */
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

// A string_view need not end in a null character, so the length is passed along. The bytes are
// read as UTF-8.
QString q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

TextStyle readingSize(const ViewEnvironment& environment) {
    // Reading text does not shrink below 11: a scale of 0.5 would give 7 and is raised to 11, with
    // line spacing 5.5. At scale 1 the size is 14 and the spacing 7.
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
    // The title takes all the spare width, which pushes the trailing button to the far edge.
    // Custom kinds pass null and get no button.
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

    // The name is read from the row's entry at each query, so it follows setEntry() without any
    // copy to refresh.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return QString::fromStdString(row_->entry().text);
        return QAccessibleWidget::text(t);
    }
    // The row's buttons are hidden until the pointer is over it; these actions offer the same two
    // operations without a pointer.
    QStringList actionNames() const override { return {q(RulesStrings::edit), q(RulesStrings::deleteTitle)}; }
    // Actions are recognised by the very strings actionNames() hands out, so the two methods must
    // change together. Any other name is ignored.
    void doAction(const QString& action) override {
        if (action == q(RulesStrings::edit))
            row_->edit();
        else if (action == q(RulesStrings::deleteTitle))
            row_->remove();
    }

private:
    OwnRuleRow* row_;
};

// Qt offers this factory objects of every kind, so it tests the object itself and answers null for
// all but own-rule rows, leaving the others to Qt's remaining factories.
QAccessibleInterface* accessibleRow(const QString&, QObject* object) {
    if (auto* row = dynamic_cast<OwnRuleRow*>(object)) return new OwnRuleRowAccessible(row);
    return nullptr;
}

// A system symbol beside a control's title, at the control's 13 points.
QIcon symbolIcon(std::string_view name, const QWidget& control) {
    const double ratio = control.devicePixelRatioF();
    QPixmap picture = QPixmap::fromImage(
        SymbolImage::render(name, SymbolImage::sizeFor(13), control.palette().color(QPalette::ButtonText), ratio));
    // Tells Qt how dense the picture is. Without it, on a display of ratio 2, a picture 26 pixels
    // wide would count as 26 points instead of 13.
    picture.setDevicePixelRatio(ratio);
    return QIcon(picture);
}

} // namespace

KindMarkKind markKind(const CustomKindRules& kind) {
    // A kind that borrows from a built-in one gets that category's mark together with its own
    // letter; otherwise the letter stands alone.
    if (kind.borrows) return KindMarkKind::borrowed(*kind.borrows, kind.letter);
    return KindMarkKind::letter(kind.letter);
}

// Members are initialised in the order the class declares them, not the order written here. text_
// reads entry_.text, so entry_ has to be declared first; the parameter itself has been moved from
// by then.
OwnRuleRow::OwnRuleRow(OwnRuleEntry entry, std::function<void()> onEdit, std::function<void()> onDelete,
                       QWidget* parent)
    : QWidget(parent), entry_(std::move(entry)), onEdit_(std::move(onEdit)), onDelete_(std::move(onDelete)),
      text_(new TextBlock(QString::fromStdString(entry_.text), readingSize(ViewEnvironment{}))),
      edit_(linkButton(q(RulesStrings::edit))), delete_(linkButton(q(RulesStrings::deleteTitle))) {
    // The initialiser of a static local runs once, when the first row is made, so later rows do
    // not register the factory again. It stands ahead of setAccessibleName(), which notifies
    // accessibility about this row.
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
    // Buttons, context menu and accessibility actions all go through edit() and remove(), so a
    // change there reaches each route.
    QObject::connect(edit_, &QPushButton::clicked, this, [this] { edit(); });
    QObject::connect(delete_, &QPushButton::clicked, this, [this] { remove(); });
    // Hiding the buttons explicitly here keeps them hidden when the row itself is first shown.
    setHovered(false);
}

void OwnRuleRow::setEntry(OwnRuleEntry entry) {
    // Equality compares the identifier and the canonical form of the text. An "é" stored as one
    // code point or as "e" plus an accent counts as the same, and the row is left alone.
    if (entry == entry_) return;
    entry_ = std::move(entry);
    text_->setText(QString::fromStdString(entry_.text));
    setAccessibleName(QString::fromStdString(entry_.text));
}

void OwnRuleRow::edit() {
    // Calling an empty std::function would throw, so a row made without a callback simply does
    // nothing.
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
    // popup() returns at once, so the menu has to outlive this call. It deletes itself on closing,
    // or goes with the row, its parent, if that is destroyed first.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(menu->addAction(q(RulesStrings::edit)), &QAction::triggered, this, [this] { edit(); });
    // A Qt menu item has no destructive role to give Delete.
    QObject::connect(menu->addAction(q(RulesStrings::deleteTitle)), &QAction::triggered, this, [this] { remove(); });
    menu->popup(event->globalPos());
}

void OwnRuleRow::setEnvironment(const ViewEnvironment& environment) { text_->setStyle(readingSize(environment)); }

// The "full" message is created up front and only shown or hidden later, so setFull() never has to
// build anything.
RuleAddRow::RuleAddRow(std::function<void()> action, bool isFull, QWidget* parent)
    : QWidget(parent), button_(linkButton(q(RulesStrings::addRule))),
      full_(new TextBlock(QString::fromStdString(RulesModel::message(CleanupRuleBook::RuleProblem::full)),
                          EditorialStyles::footnote(ViewEnvironment{}))) {
    button_->setIcon(symbolIcon("plus", *button_));
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(4);
    layout->addWidget(button_);
    // Keeps the button at the leading edge and the message at the trailing one.
    layout->addStretch(1);
    button_->setAccessibleName(q(RulesStrings::addRule));
    layout->addWidget(full_);
    setFull(isFull);
    EditorialRowInsets::apply(*this);
    QObject::connect(button_, &QPushButton::clicked, this, [action = std::move(action)] {
        if (action) action();
    });
}

void RuleAddRow::setFull(bool isFull) {
    button_->setEnabled(!isFull);
    full_->setVisible(isFull);
}

void RuleAddRow::setEnvironment(const ViewEnvironment& environment) {
    full_->setStyle(EditorialStyles::footnote(environment));
}

// Plain pointers to widgets that belong to the Qt parent tree; destroying Parts deletes none of
// them.
struct RuleKindCard::Parts {
    QPushButton* restore = nullptr;
    // Pairs each built-in rule's key with its switch. Filled in the constructor and not changed
    // afterwards.
    std::vector<std::pair<std::string, SettingsSwitchRow*>> switches;
    EditorialRows* ownRows = nullptr;
    // After update(), in the same order as the model's own rules.
    std::vector<OwnRuleRow*> own;
    RuleAddRow* add = nullptr;
    // Kept for rows that are created after the environment was last set.
    ViewEnvironment environment;
};

RuleKindCard::RuleKindCard(CleanupRuleSubject subject, const RulesModel& model, RuleCardActions actions,
                           QWidget* parent)
    : QWidget(parent), subject_(std::move(subject)), actions_(std::move(actions)), p_(std::make_unique<Parts>()) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* c = card();
    outer->addWidget(c);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    p_->restore = linkButton(q(RulesStrings::restoreBuiltIns));
    QObject::connect(p_->restore, &QPushButton::clicked, this, [this] {
        if (actions_.restore) actions_.restore();
    });
    // Null for the subject that is not a category; the mark and the closing note then fall back to
    // those of the normal rules.
    const auto* category = subject_.getIf<CleanupRuleSubject::Category>();
    const KindMarkKind kind = category ? KindMarkKind::category(category->kind) : KindMarkKind::normalRules();
    c->contentLayout()->addWidget(
        header(kind, QString::fromStdString(RulesStrings::subjectName(subject_)), p_->restore));

    auto* builtIns = new EditorialRows;
    for (const BuiltInCleanupRule& rule : CleanupRuleBook::builtInRules(subject_)) {
        // The rule is captured by value because the loop's reference does not last until the
        // switch is pressed.
        auto* row = new SettingsSwitchRow(QString::fromStdString(rule.sentence), std::nullopt,
                                          QString::fromStdString(RulesStrings::builtInRuleLabel(rule.sentence)),
                                          model.isBuiltInOn(rule, subject_), [this, rule](bool on) {
                                              if (actions_.setBuiltIn) actions_.setBuiltIn(rule, on);
                                          });
        p_->switches.emplace_back(rule.key, row);
        builtIns->addRow(row);
    }
    c->contentLayout()->addWidget(section(q(RulesStrings::builtIn), builtIns));

    p_->ownRows = new EditorialRows;
    // Starts as not full; the update() at the end of the constructor sets the real state.
    p_->add = new RuleAddRow(
        [this] {
            if (actions_.add) actions_.add();
        },
        false);
    p_->ownRows->addRow(p_->add);
    c->contentLayout()->addWidget(section(q(RulesStrings::yours), p_->ownRows));

    const std::string note =
        category ? RulesStrings::kindNote(quillotte::title(category->kind))
                 : std::string(RulesStrings::normalRulesNote) + " " + std::string(CleanupRuleBook::fixedRulesNote);
    c->contentLayout()->addWidget(explanation(QString::fromStdString(note)));
    // Has to come last: it uses the restore button, the switches, the rows and the add row made
    // above. It also creates the first own-rule rows.
    update(model);
}

// Defined here, where Parts is a complete type, because the unique_ptr needs that to delete it.
RuleKindCard::~RuleKindCard() = default;

void RuleKindCard::update(const RulesModel& model) {
    const RulesModel::SubjectState state = model.state(subject_);
    // Restoring is offered only while at least one built-in rule is off.
    p_->restore->setVisible(!state.disabled.empty());
    for (const BuiltInCleanupRule& rule : CleanupRuleBook::builtInRules(subject_))
        if (SettingsSwitchRow* row = switchRow(rule.key)) row->setOn(model.isBuiltInOn(rule, subject_));

    // Rows of rules that are gone go; the others stay, in the model's order.
    std::vector<OwnRuleRow*> kept;
    // Rows are matched by identifier, so an edited rule keeps its widget. With rows 1, 2, 3 and a
    // model holding 3, 1, 4, row 2 is removed, 3 and 1 are kept, 4 is created, and the add row
    // goes in at index 3.
    for (OwnRuleRow* row : p_->own) {
        const bool stays = std::any_of(state.own.begin(), state.own.end(),
                                       [row](const OwnRuleEntry& entry) { return entry.id == row->entry().id; });
        if (stays)
            kept.push_back(row);
        else
            p_->ownRows->removeRow(row);
    }
    // Emptied and filled again below so that the list takes the model's order; the kept rows are
    // still held in kept.
    p_->own.clear();
    for (std::size_t i = 0; i < state.own.size(); ++i) {
        const OwnRuleEntry& entry = state.own[i];
        OwnRuleRow* row = nullptr;
        for (OwnRuleRow* k : kept)
            if (k->entry().id == entry.id) row = k;
        if (row) {
            row->setEntry(entry);
        } else {
            // The callbacks hold the identifier, not the entry or the row. When pressed they look
            // the row up, so they pass on its text as last set by setEntry(), and do nothing if no
            // row has that identifier any more.
            const Uuid id = entry.id;
            row = new OwnRuleRow(
                entry,
                [this, id] {
                    if (OwnRuleRow* r = ownRow(id); r && actions_.edit) actions_.edit(r->entry());
                },
                [this, id] {
                    if (OwnRuleRow* r = ownRow(id); r && actions_.remove) actions_.remove(r->entry());
                });
            // A new row is styled for a default environment, so it needs the card's current one.
            propagateEnvironment(row, p_->environment);
        }
        p_->ownRows->insertRow(static_cast<int>(i), row);
        p_->own.push_back(row);
    }
    // The index equals the number of own rules, which puts the add row after the last of them, or
    // first when there are none.
    p_->ownRows->insertRow(static_cast<int>(state.own.size()), p_->add);
    p_->add->setFull(state.own.size() >= CleanupRuleBook::maxOwnRules);
}

QPushButton* RuleKindCard::restoreButton() const { return p_->restore; }

// Null when the subject has no built-in rule with this key; callers must check, as update() does.
SettingsSwitchRow* RuleKindCard::switchRow(std::string_view key) const {
    for (const auto& [k, row] : p_->switches)
        if (k == key) return row;
    return nullptr;
}

OwnRuleRow* RuleKindCard::ownRow(const Uuid& id) const {
    for (OwnRuleRow* row : p_->own)
        if (row->entry().id == id) return row;
    return nullptr;
}

RuleAddRow* RuleKindCard::addRow() const { return p_->add; }

// Only remembers the value, for update() to hand to the own-rule rows it creates later.
void RuleKindCard::setEnvironment(const ViewEnvironment& environment) { p_->environment = environment; }

// The card comes back without a parent, so the caller has to place it in a layout or otherwise own
// it.
RuleKindCard* makeRuleKindCard(const CleanupRuleSubject& subject, const RulesModel& model, RuleCardActions actions) {
    return new RuleKindCard(subject, model, std::move(actions));
}

QWidget* makeCustomKindRuleCard(const CustomKindRules& kind, const RulesModel& model) {
    auto* c = card();
    c->contentLayout()->addWidget(header(markKind(kind), QString::fromStdString(kind.name), nullptr));
    // The built-in section is left out altogether when there is nothing borrowed, while a kind
    // without sentences of its own gets a line saying so in place of the section.
    const std::vector<std::string> borrowed = model.borrowedSentences(kind);
    if (!borrowed.empty()) c->contentLayout()->addWidget(sentenceSection(q(RulesStrings::builtIn), borrowed));
    if (!kind.sentences.empty())
        c->contentLayout()->addWidget(sentenceSection(q(RulesStrings::yours), kind.sentences));
    else
        c->contentLayout()->addWidget(explanation(q(RulesStrings::noOwnRules), 0));
    // The closing note names the category borrowed from, or is the general one for the user's own
    // kinds.
    const std::string note = kind.borrows ? RulesStrings::borrowNote(quillotte::title(*kind.borrows))
                                          : std::string(RulesStrings::ownKindsNote);
    c->contentLayout()->addWidget(explanation(QString::fromStdString(note)));
    return c;
}

} // namespace quillotte
