#pragma once

#include "DictationCore/Concurrency/Subscription.h"
#include "DictationCore/Personalization/Service/PersonalizationValues.h"
#include "DictationUI/Design/ViewEnvironment.h"

#include <QWidget>

#include <memory>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QLineEdit;
class QPushButton;

namespace quillotte {

class DictionaryPaneModel;
class PaneSection;
class RebuildWhenNoButtonIsDown;

// The two fields for a mishearing typed by hand; "Add" is enabled only when
// both have text. Main thread.
class MishearingForm final : public QWidget {
public:
    MishearingForm(std::shared_ptr<DictionaryPaneModel> model, const ViewEnvironment& environment,
                   QWidget* parent = nullptr);
    QLineEdit* heardField() const { return heard_; }
    QLineEdit* meantField() const { return meant_; }
    QPushButton* addButton() const { return add_; }

private:
    std::shared_ptr<DictionaryPaneModel> model_;
    QLineEdit* heard_;
    QLineEdit* meant_;
    QPushButton* add_;
    std::vector<Subscription> subscriptions_;
};

// One learned correction: the pair, its evidence, a note, two examples and
// the buttons its state allows. Assistive technologies read it as one
// element, its buttons as that element's actions. Main thread.
class LearnedCorrectionRow final : public QWidget {
public:
    LearnedCorrectionRow(LearnedCorrection correction, std::shared_ptr<DictionaryPaneModel> model,
                         const ViewEnvironment& environment, QWidget* parent = nullptr);
    const LearnedCorrection& correction() const { return correction_; }
    // "Activate", "Revert", "Ignore": those its state allows, in that order.
    const std::vector<QPushButton*>& actionButtons() const { return actions_; }
    // Measured by its lines' natural heights: the nested rows of texts and
    // buttons come out short when measured by width.
    bool hasHeightForWidth() const override { return false; }

private:
    LearnedCorrection correction_;
    std::vector<QPushButton*> actions_;
};

// The learned corrections: the two learning switches, the mishearing form
// or its button, the tabs by state, the rules of the chosen tab and the
// note about suggestions from the history. Redrawn from the model whenever
// what it shows changes, once no button of it is down. Main thread.
class LearnedCorrectionsSection final : public QWidget {
public:
    LearnedCorrectionsSection(std::shared_ptr<DictionaryPaneModel> model, const ViewEnvironment& environment,
                              QWidget* parent = nullptr);
    ~LearnedCorrectionsSection() override;
    std::vector<QAbstractButton*> tabButtons() const { return tabs_; }
    MishearingForm* mishearingForm() const { return form_; }

private:
    void rebuild();

    std::shared_ptr<DictionaryPaneModel> model_;
    ViewEnvironment environment_;
    PaneSection* section_;
    std::vector<QAbstractButton*> tabs_;
    MishearingForm* form_ = nullptr;
    RebuildWhenNoButtonIsDown* deferredRebuild_;
    std::vector<Subscription> subscriptions_;
};

} // namespace quillotte
