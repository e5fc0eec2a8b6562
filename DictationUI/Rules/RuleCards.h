#pragma once

#include "DictationUI/Kinds/KindMarkKind.h"
#include "DictationUI/Kit/EnvironmentAware.h"
#include "DictationUI/Rules/RulesModel.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <string_view>

class QPushButton;

namespace quillotte {

class SettingsSwitchRow;
class TextBlock;

// One own rule: its text, and Edit and Delete while the pointer is over the
// row (also in its context menu and as accessibility actions). Without the
// pointer the text has the row's whole width.
class OwnRuleRow final : public QWidget, public EnvironmentAware {
public:
    OwnRuleRow(OwnRuleEntry entry, std::function<void()> onEdit, std::function<void()> onDelete,
               QWidget* parent = nullptr);
    const OwnRuleEntry& entry() const { return entry_; }
    // The same rule rewritten: the row stays, with its hover and its focus.
    void setEntry(OwnRuleEntry entry);
    QPushButton* editButton() const { return edit_; }
    QPushButton* deleteButton() const { return delete_; }
    // What the buttons, the context menu and the row's two accessible
    // actions run: Edit and Delete stay reachable without a pointer.
    void edit();
    void remove();
    void setEnvironment(const ViewEnvironment& environment) override;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void setHovered(bool hovered);

    OwnRuleEntry entry_;
    std::function<void()> onEdit_;
    std::function<void()> onDelete_;
    TextBlock* text_;
    QPushButton* edit_;
    QPushButton* delete_;
};

// The last row of a kind's own rules: "Add a rule", off with the full
// message beside it when the subject holds twelve.
class RuleAddRow final : public QWidget, public EnvironmentAware {
public:
    RuleAddRow(std::function<void()> action, bool isFull, QWidget* parent = nullptr);
    QPushButton* button() const { return button_; }
    void setFull(bool isFull);
    void setEnvironment(const ViewEnvironment& environment) override;

private:
    QPushButton* button_;
    TextBlock* full_;
};

// The card of one subject: its built-in rules with switches, its own rules
// with the add row, and its note. Switches, restore and Delete go to the
// model through `actions`.
struct RuleCardActions {
    std::function<void(BuiltInCleanupRule, bool)> setBuiltIn;
    std::function<void()> restore;
    std::function<void()> add;
    std::function<void(OwnRuleEntry)> edit;
    std::function<void(OwnRuleEntry)> remove;
};

// The card of one subject, kept while the page lives: update() shows a new
// state of the model in the rows already there (a switch moved, a rule
// added, rewritten or deleted), so the control the user has just used keeps
// the keyboard focus. Rows are known by the rule's key and the entry's id.
class RuleKindCard final : public QWidget, public EnvironmentAware {
public:
    RuleKindCard(CleanupRuleSubject subject, const RulesModel& model, RuleCardActions actions,
                 QWidget* parent = nullptr);
    ~RuleKindCard() override;
    const CleanupRuleSubject& subject() const { return subject_; }
    void update(const RulesModel& model);
    QPushButton* restoreButton() const;
    // The switch of a built-in rule, by the rule's key; null when the
    // subject has no such rule.
    SettingsSwitchRow* switchRow(std::string_view key) const;
    OwnRuleRow* ownRow(const Uuid& id) const;
    RuleAddRow* addRow() const;
    void setEnvironment(const ViewEnvironment& environment) override;

private:
    struct Parts;
    CleanupRuleSubject subject_;
    RuleCardActions actions_;
    std::unique_ptr<Parts> p_;
};

RuleKindCard* makeRuleKindCard(const CleanupRuleSubject& subject, const RulesModel& model, RuleCardActions actions);
// The read-only card of a kind the user made.
QWidget* makeCustomKindRuleCard(const CustomKindRules& kind, const RulesModel& model);

// The mark of a kind the user made.
KindMarkKind markKind(const CustomKindRules& kind);

} // namespace quillotte
