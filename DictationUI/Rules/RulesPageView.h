#pragma once

#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Concurrency/Subscription.h"
#include "DictationUI/Kinds/KindMarkMenuLabel.h"
#include "DictationUI/Kit/EnvironmentAware.h"
#include "DictationUI/Rules/RuleEditorRequest.h"
#include "DictationUI/Rules/RulesModel.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QProgressBar;
class QVBoxLayout;

namespace quillotte {

class EditorialPage;
class RebuildWhenNoButtonIsDown;
class RuleEditorSheet;
class RuleKindCard;
class TextBlock;

// What the header card of the rules page reads of the application: the
// built-in kind chosen for the next dictation, the title of the current
// choice, whether the clean-up engine reads rules at all, and the kind menu
// (absent before the formatting center exists). `watch`, when given, calls
// its argument after every change of those inputs, until the subscription
// is dropped.
struct RulesPageHeader {
    std::function<std::optional<AppCategory>()> tone;
    std::function<std::string()> title;
    std::function<bool()> engineReadsRules;
    std::optional<KindMarkMenuLabel::Source> kindMenu;
    std::function<Subscription(std::function<void()>)> watch;
};

// The main window's Rules page: a small progress indicator until the model
// has read every subject, then the header card, one card per subject and,
// when there are any, the cards of the user's own kinds. The header follows
// its inputs while the page lives. Main thread; model tasks run on `main`.
class RulesPageView final : public QWidget, public EnvironmentAware {
public:
    RulesPageView(std::function<std::shared_ptr<RulesModel>()> makeModel, RulesPageHeader header, Executor& main,
                  QWidget* parent = nullptr);
    ~RulesPageView() override;

    const std::shared_ptr<RulesModel>& model() const { return model_; }
    // Starts the first load (the page does this when first shown).
    void load();
    // Reads the header's inputs again.
    void refreshHeader();
    void openEditor(const RuleEditorRequest& request);
    RuleEditorSheet* editor() const { return editor_; }
    QProgressBar* progress() const { return progress_; }
    QWidget* headerCard() const { return headerCard_; }
    const std::vector<RuleKindCard*>& subjectCards() const { return subjectCards_; }
    EditorialPage* page() const { return page_; }
    void setEnvironment(const ViewEnvironment& environment) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void adopt(std::shared_ptr<RulesModel> model);
    // Shows the model's state in the cards there are, making or dropping
    // only the cards and rows of what came or went.
    void showModel();
    void showOwnKinds();

    std::function<std::shared_ptr<RulesModel>()> makeModel_;
    RulesPageHeader header_;
    Executor& main_;
    std::shared_ptr<RulesModel> model_;
    bool loading_ = false;
    QVBoxLayout* layout_;
    QProgressBar* progress_;
    EditorialPage* page_ = nullptr;
    QWidget* headerCard_ = nullptr;
    KindMarkView* headerMark_ = nullptr;
    TextBlock* headerTitle_ = nullptr;
    TextBlock* notReadNote_ = nullptr;
    KindMarkMenuLabel* kindMenu_ = nullptr;
    std::vector<RuleKindCard*> subjectCards_;
    // The kinds of the user's own: their title, cards and note, shown only
    // while there are any.
    QWidget* ownKinds_ = nullptr;
    QVBoxLayout* ownKindsLayout_ = nullptr;
    struct OwnKindCard {
        CustomKindRules kind;
        std::vector<std::string> borrowed;
        QWidget* card;
    };
    std::vector<OwnKindCard> ownKindCards_;
    RebuildWhenNoButtonIsDown* deferredRebuild_;
    RuleEditorSheet* editor_ = nullptr;
    std::vector<Subscription> subscriptions_;
    ViewEnvironment environment_;
};

} // namespace quillotte
