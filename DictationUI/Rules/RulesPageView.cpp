/*
 * Shows a busy bar until the rules model has loaded, then builds the page once and keeps it up to
 * date in place. The first show starts the load, and adopt() receives the loaded model, creates
 * the header, a card per subject and the section of the user's own kinds, and subscribes to the
 * model. Later model changes ask `deferredRebuild_` to run showModel(), which updates the subject
 * cards and matches the own-kind cards to the model. Card actions go back to the model as detached
 * tasks on `main_`, so their results return through the same subscriptions. The header has its own
 * source of changes and is refreshed apart from the cards.
 */
#include "DictationUI/Rules/RulesPageView.h"

#include "DictationCore/Concurrency/Spawn.h"
#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Editorial/EditorialCard.h"
#include "DictationUI/Editorial/EditorialPage.h"
#include "DictationUI/Kinds/KindMarkView.h"
#include "DictationUI/Kit/ContainerAccessible.h"
#include "DictationUI/Kit/RebuildWhenNoButtonIsDown.h"
#include "DictationUI/Kit/StyledText.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Rules/RuleCards.h"
#include "DictationUI/Rules/RuleEditorSheet.h"
#include "DictationUI/Rules/RulesStrings.h"
#include "DictationUI/Settings/SettingsEditorial.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quillotte {

namespace {

QString q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// `adopt` captures the page as a bare pointer, so it may be called only after the QPointer check.
// If the page was destroyed during the load, the model is simply released.
Task<void> loadingPage(std::shared_ptr<RulesModel> model, QPointer<RulesPageView> page,
                       std::function<void(std::shared_ptr<RulesModel>)> adopt) {
    co_await model->load();
    if (page) adopt(std::move(model));
}

} // namespace

RulesPageView::RulesPageView(std::function<std::shared_ptr<RulesModel>()> makeModel, RulesPageHeader header,
                             Executor& main, QWidget* parent)
    : QWidget(parent), makeModel_(std::move(makeModel)), header_(std::move(header)), main_(main),
      layout_(new QVBoxLayout(this)), progress_(new QProgressBar),
      deferredRebuild_(new RebuildWhenNoButtonIsDown(this, [this] { showModel(); })) {
    setWindowTitle(q(RulesStrings::title));
    layout_->setContentsMargins(0, 0, 0, 0);
    // Qt has no spinning indicator: a busy bar of a small control's size stands in for it.
    progress_->setRange(0, 0);
    progress_->setFixedSize(80, 6);
    progress_->setTextVisible(false);
    layout_->addWidget(progress_, 0, Qt::AlignCenter);
    // This can fire before the model has loaded; refreshHeader() returns early until adopt() has
    // made the header's widgets.
    if (header_.watch) subscriptions_.push_back(header_.watch([this] { refreshHeader(); }));
}

RulesPageView::~RulesPageView() = default;

void RulesPageView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    load();
    refreshHeader();
}

// Runs at each show but loads once: `loading_` covers the time until adopt(), and `model_` the
// time after it. The flag is set before the task is spawned, so being shown again during the load
// starts no second one. The model is not made until the page is first shown.
void RulesPageView::load() {
    if (model_ || loading_) return;
    loading_ = true;
    spawnDetached(main_, loadingPage(makeModel_(), QPointer(this),
                                     [this](std::shared_ptr<RulesModel> model) { adopt(std::move(model)); }));
}

// Runs once, on the loaded model. The order matters: showModel() needs the cards and the own-kinds
// section, so the subscriptions and the first call to it come after those are built.
void RulesPageView::adopt(std::shared_ptr<RulesModel> model) {
    model_ = std::move(model);
    loading_ = false;
    progress_->hide();
    page_ = new EditorialPage(EditorialPageLayout::mainWindowPage());
    layout_->addWidget(page_, 1);

    auto* headerCard = new EditorialCard(EditorialCardVariant::warm, EditorialColors::color(ColorToken::brandFill));
    markContainer(*headerCard);
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    headerMark_ = new KindMarkView(KindMarkKind::normalRules(), 44, EditorialColors::color(ColorToken::brandGraphic));
    row->addWidget(headerMark_, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(new StyledText(QStringLiteral("Next dictation"), [](const ViewEnvironment& e) {
        TextStyle style = EditorialStyles::label(e);
        style.lineLimit = 2;
        return style;
    }));
    auto* title = new StyledText(q(RulesStrings::normalRules), EditorialStyles::pageTitle);
    headerTitle_ = title->block();
    texts->addWidget(title);
    texts->addWidget(new StyledText(q(RulesStrings::subtitle), EditorialStyles::caption));
    notReadNote_ = new TextBlock(q(RulesStrings::notReadNote), EditorialStyles::system(13));
    texts->addWidget(notReadNote_);
    row->addLayout(texts, 1);
    if (header_.kindMenu) {
        KindMarkMenuLabel::Source source = *header_.kindMenu;
        // The caller's handler is wrapped so that the header's mark, title and note follow the
        // choice at once, without relying on `watch`, which may be absent.
        source.choose = [this, choose = source.choose](std::size_t index) {
            if (choose) choose(index);
            refreshHeader();
        };
        kindMenu_ = new KindMarkMenuLabel(std::move(source), QStringLiteral("Next dictation"),
                                          QStringLiteral("Choose what the next dictation is for."));
        kindMenu_->setHelpText(QStringLiteral("Which rules tidy up your next dictation."));
        row->addWidget(kindMenu_, 0, Qt::AlignVCenter);
    }
    headerCard->contentLayout()->addLayout(row);
    headerCard_ = headerCard;
    page_->addContent(headerCard);
    propagateEnvironment(page_, environment_);

    // The actions live in the cards and hold the model weakly, so a stored callback does not
    // prolong its life; if it is gone, the action does nothing. `subject` is captured by value
    // because the loop's reference ends with each turn while the callbacks stay.
    std::weak_ptr<RulesModel> weak = model_;
    for (const CleanupRuleSubject& subject : CleanupRuleSubject::all()) {
        RuleCardActions actions;
        actions.setBuiltIn = [this, weak, subject](BuiltInCleanupRule rule, bool on) {
            if (auto m = weak.lock()) spawnDetached(main_, m->setBuiltIn(std::move(rule), subject, on));
        };
        actions.restore = [this, weak, subject] {
            if (auto m = weak.lock()) spawnDetached(main_, m->restoreBuiltIns(subject));
        };
        // No entry in the request means a new rule; the edit action below passes the entry to
        // rewrite.
        actions.add = [this, subject] { openEditor({subject, std::nullopt}); };
        actions.edit = [this, subject](OwnRuleEntry entry) { openEditor({subject, std::move(entry)}); };
        actions.remove = [this, weak, subject](OwnRuleEntry entry) {
            if (auto m = weak.lock()) spawnDetached(main_, m->removeRule(entry.id, subject));
        };
        RuleKindCard* card = makeRuleKindCard(subject, *model_, std::move(actions));
        card->setObjectName(QString::fromStdString(subject.key()));
        subjectCards_.push_back(card);
        page_->addContent(card);
    }
    ownKinds_ = new QWidget;
    ownKinds_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    ownKindsLayout_ = new QVBoxLayout(ownKinds_);
    ownKindsLayout_->setContentsMargins(0, 0, 0, 0);
    // The page's own spacing: these stand as children of the page do.
    ownKindsLayout_->setSpacing(EditorialPageLayout::mainWindowPage().spacing);
    ownKindsLayout_->addWidget(new SettingsGroupLabel(q(RulesStrings::ownKinds), 16));
    auto* note = new StyledText(q(RulesStrings::kindsPageNote), settingsExplanation);
    note->setContentsMargins(16, 0, 16, 0);
    ownKindsLayout_->addWidget(note);
    page_->addContent(ownKinds_);
    // Repeated because the subject cards and the own-kinds section were added after the first
    // pass, which reached the header only.
    propagateEnvironment(page_, environment_);

    // Both lists matter to the own-kind cards: a kind may borrow a subject's sentences, so a
    // change in `states` can alter its card although the kind itself is the same.
    subscriptions_.push_back(model_->states().subscribe([this](const auto&) { deferredRebuild_->request(); }));
    subscriptions_.push_back(model_->customKinds().subscribe([this](const auto&) { deferredRebuild_->request(); }));
    showModel();
    refreshHeader();
}

// The optional callbacks have defaults: without a tone the mark is that of the normal rules,
// without a title the normal rules' name is shown, and without `engineReadsRules` the note stays
// hidden. The note appears only when that callback exists and returns false.
void RulesPageView::refreshHeader() {
    if (!headerTitle_) return;
    const std::optional<AppCategory> tone = header_.tone ? header_.tone() : std::nullopt;
    headerMark_->setKind(tone ? KindMarkKind::category(*tone) : KindMarkKind::normalRules());
    headerTitle_->setText(header_.title ? QString::fromStdString(header_.title()) : q(RulesStrings::normalRules));
    notReadNote_->setVisible(header_.engineReadsRules && !header_.engineReadsRules());
    if (kindMenu_) kindMenu_->refresh();
}

void RulesPageView::showModel() {
    if (!page_ || !model_) return;
    for (RuleKindCard* card : subjectCards_) card->update(*model_);
    showOwnKinds();
}

// Builds the new list of cards by taking over old ones that still fit, making the rest, and
// deleting those nobody took. The borrowed sentences are compared as well as the kind: switching
// off a rule in the borrowed subject leaves the kind equal but its card out of date.
void RulesPageView::showOwnKinds() {
    const auto& kinds = model_->customKinds().get();
    // A card stays while its kind and what it borrows read the same; the
    // cards hold no control, so one made anew loses nothing.
    std::vector<OwnKindCard> cards;
    for (const CustomKindRules& kind : kinds) {
        std::vector<std::string> borrowed = model_->borrowedSentences(kind);
        auto same = std::find_if(ownKindCards_.begin(), ownKindCards_.end(), [&](const OwnKindCard& card) {
            return card.card && card.kind == kind && card.borrowed == borrowed;
        });
        if (same != ownKindCards_.end()) {
            cards.push_back(*same);
            // A null pointer marks the old card as taken. Two identical kinds therefore cannot
            // share one widget, and the loop below deletes only what is left over.
            same->card = nullptr;
            continue;
        }
        QWidget* card = makeCustomKindRuleCard(kind, *model_);
        card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        propagateEnvironment(card, environment_);
        cards.push_back({kind, std::move(borrowed), card});
    }
    for (OwnKindCard& gone : ownKindCards_) {
        if (!gone.card) continue;
        // deleteLater() waits for the event loop, so the card is hidden first and does not stand
        // among the new ones until then.
        gone.card->hide();
        gone.card->deleteLater();
    }
    ownKindCards_ = std::move(cards);
    // After the title, in the model's order, before the note.
    for (std::size_t i = 0; i < ownKindCards_.size(); ++i) {
        // Position 0 is the section's title, hence the + 1. With cards A, B on screen and the
        // model now giving B, A, the first turn moves B to 1 and the second puts A at 2, while the
        // note stays last. For a card just made, the removal has nothing to do.
        ownKindsLayout_->removeWidget(ownKindCards_[i].card);
        ownKindsLayout_->insertWidget(static_cast<int>(i) + 1, ownKindCards_[i].card);
    }
    ownKinds_->setVisible(!kinds.empty());
}

// One editor at a time: opening another discards the sheet that is still there, along with its
// unsaved text.
void RulesPageView::openEditor(const RuleEditorRequest& request) {
    if (!model_) return;
    if (editor_) editor_->deleteLater();
    editor_ = new RuleEditorSheet(model_, request, main_, this);
    // Set before open(), since changing window flags hides a widget that is already showing.
    editor_->setWindowFlag(Qt::Window);
    editor_->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(editor_, &QDialog::finished, this, [this, sheet = editor_](int) {
        // The sheet is compared because an older one may finish after a newer has taken its place;
        // clearing the pointer then would lose track of the open editor.
        if (editor_ == sheet) editor_ = nullptr;
    });
    propagateEnvironment(editor_, environment_);
    editor_->open();
}

void RulesPageView::setEnvironment(const ViewEnvironment& environment) {
    // Kept even before the page exists: adopt(), cards made later and a newly opened editor take
    // their environment from here.
    environment_ = environment;
    if (page_) propagateEnvironment(page_, environment);
}

} // namespace quillotte
