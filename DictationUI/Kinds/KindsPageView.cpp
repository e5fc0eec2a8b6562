/*
 * Builds the Kinds page and keeps it in step with its model. The header and the built-in rows are
 * made once, while the section of the user's own kinds is torn down and rebuilt when the list
 * changes. Clicks go to the model; its observables come back through subscriptions that rebuild
 * that section, open the editor or show an alert. Store work is started detached on the main
 * executor, so no click waits for it.
 */
#include "DictationUI/Kinds/KindsPageView.h"

#include "DictationCore/Concurrency/Spawn.h"
#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Editorial/EditorialButtons.h"
#include "DictationUI/Editorial/EditorialCard.h"
#include "DictationUI/Editorial/EditorialPage.h"
#include "DictationUI/Editorial/EditorialRows.h"
#include "DictationUI/Kinds/CustomKindEditorSheet.h"
#include "DictationUI/Kinds/KindMarkView.h"
#include "DictationUI/Kit/HeadingAccessible.h"
#include "DictationUI/Kit/RebuildWhenNoButtonIsDown.h"
#include "DictationUI/Kit/StyledText.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Settings/SettingsEditorial.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillotte {

namespace {

// The length is passed along because a string view need not end in a null character.
QString q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

KindMarkView* mark(const KindMarkKind& kind) {
    return new KindMarkView(kind, 20, EditorialColors::color(ColorToken::brandGraphic));
}

} // namespace

KindsPageView::KindsPageView(std::shared_ptr<KindsPageModel> model, Executor& main, QWidget* parent)
    : QWidget(parent), model_(std::move(model)), main_(main),
      page_(new EditorialPage(EditorialPageLayout::mainWindowPage())) {
    setWindowTitle(q(KindsPageModel::title));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(page_);

    auto* header = new EditorialCard(EditorialCardVariant::warm, EditorialColors::color(ColorToken::brandFill));
    header->contentLayout()->setSpacing(8);
    header->contentLayout()->addWidget(
        new TextBlock(q(KindsPageModel::title), EditorialStyles::label(ViewEnvironment{})));
    auto* title = new TextBlock(q(KindsPageModel::title), EditorialStyles::pageTitle(ViewEnvironment{}));
    // The title appears twice in the header; only the larger one is marked as a heading.
    markHeading(*title);
    header->contentLayout()->addWidget(title);
    page_->addContent(header);

    auto* builtInSection = new QWidget;
    builtInSection->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* builtInLayout = new QVBoxLayout(builtInSection);
    builtInLayout->setContentsMargins(0, 0, 0, 0);
    builtInLayout->setSpacing(8);
    builtInLayout->addWidget(new SettingsGroupLabel(q(KindsPageModel::builtInTitle), 16));
    builtIn_ = new EditorialRows;
    for (const KindMarkKind& kind : KindMarkKind::builtIns())
        builtIn_->addRow(
            new EditorialRow(QString::fromStdString(kind.displayName("Normal rules")), std::nullopt, mark(kind)));
    builtInLayout->addWidget(builtIn_);
    page_->addContent(builtInSection);

    ownHolder_ = new QWidget;
    ownHolder_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    ownLayout_ = new QVBoxLayout(ownHolder_);
    ownLayout_->setContentsMargins(0, 0, 0, 0);
    ownLayout_->setSpacing(8);
    page_->addContent(ownHolder_);

    makeKind_ = new QPushButton(q(KindsPageModel::makeKindTitle));
    // Changes of the list go through this helper and not straight to the rebuild, because a
    // rebuild discards the Edit and Delete buttons, one of which may be held down at that moment.
    deferredRebuild_ = new RebuildWhenNoButtonIsDown(this, [this] { rebuildOwnSection(); });
    QObject::connect(makeKind_, &QPushButton::clicked, this, [this] { model_->makeKind(); });
    // Needs ownLayout_ and makeKind_ to exist already. It gives the section its label, content and
    // button before the first load has brought any kinds.
    rebuildOwnSection();

    subscriptions_.push_back(model_->kinds().subscribe([this](const auto&) { deferredRebuild_->request(); }));
    subscriptions_.push_back(model_->editing().subscribe([this](const auto& draft) {
        if (draft) showEditor();
    }));
    subscriptions_.push_back(model_->problem().subscribe([this](const auto& problem) {
        if (problem) showProblem();
    }));
}

KindsPageView::~KindsPageView() = default;

void KindsPageView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The page can be shown many times; only a showing before the first load starts a read.
    if (!model_->hasLoaded()) spawnDetached(main_, model_->load());
}

void KindsPageView::rebuildOwnSection() {
    // Empties the layout from the front until takeAt() returns null. The button row is a nested
    // layout, so its item has no widget; deleting it leaves makeKind_ alive, since a layout does
    // not own its widgets, and the same button is placed again below.
    while (QLayoutItem* item = ownLayout_->takeAt(0)) {
        if (QWidget* w = item->widget(); w && w != makeKind_) {
            // deleteLater() acts only once control is back in the event loop, so the old rows are
            // hidden now to keep them from showing among the new ones.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    // Both pointed at widgets now due for deletion. setEnvironment() tests empty_, so it must be
    // null whenever the list has rows.
    own_ = nullptr;
    empty_ = nullptr;
    ownLayout_->addWidget(new SettingsGroupLabel(q(KindsPageModel::ownTitle), 16));
    const auto& kinds = model_->kinds().get();
    if (kinds.empty()) {
        // A text block draws from its own left edge, so the inset is the holder's.
        auto* inset = new QWidget;
        auto* insetLayout = new QHBoxLayout(inset);
        insetLayout->setContentsMargins(16, 0, 0, 0);
        empty_ = new TextBlock(q(KindsPageModel::emptyText), EditorialStyles::quietText(12, environment_));
        insetLayout->addWidget(empty_);
        ownLayout_->addWidget(inset);
    } else {
        own_ = new EditorialRows;
        for (const CustomKindRecord& record : kinds) {
            auto* trailing = new QWidget;
            auto* row = new QHBoxLayout(trailing);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(8);
            row->addWidget(mark(KindsPageModel::mark(record)));
            auto* edit = new QuietButton(QStringLiteral("Edit"));
            auto* remove = new QuietButton(QStringLiteral("Delete"));
            // The record is captured by value: the loop variable refers into the model's list,
            // which a reload replaces while these buttons may still exist.
            QObject::connect(edit, &QAbstractButton::clicked, this, [this, record] { model_->edit(record); });
            QObject::connect(remove, &QAbstractButton::clicked, this,
                             [this, record] { spawnDetached(main_, model_->deleteKind(record)); });
            row->addWidget(edit);
            row->addWidget(remove);
            own_->addRow(new EditorialRow(QString::fromStdString(record.name),
                                          QString::fromStdString(KindsPageModel::ruleCountText(record.rules.size())),
                                          trailing));
        }
        ownLayout_->addWidget(own_);
    }
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(16, 0, 0, 0);
    // Without a store the button stays visible but disabled, and the note below gives the reason.
    makeKind_->setEnabled(model_->canMakeKinds());
    buttonRow->addWidget(makeKind_);
    buttonRow->addStretch(1);
    ownLayout_->addLayout(buttonRow);
    if (!model_->canMakeKinds()) {
        auto* note = new StyledText(q(KindsPageModel::noStoreText), settingsExplanation);
        note->setContentsMargins(16, 0, 16, 0);
        ownLayout_->addWidget(note);
    }
    // The widgets just made have not seen earlier environment changes, so they are given the
    // current one here.
    propagateEnvironment(ownHolder_, environment_);
}

void KindsPageView::showEditor() {
    // A copy, so the draft handed to the sheet does not depend on the observable's later values.
    const std::optional<CustomKindDraft> draft = model_->editing().get();
    if (!draft) return;
    if (editor_) editor_->deleteLater();
    // The sheet's callback holds the model weakly, so an open sheet does not keep it alive, and
    // saving does nothing once it is gone. The executor is held by reference and must outlive the
    // sheet.
    std::weak_ptr<KindsPageModel> weak = model_;
    editor_ = new CustomKindEditorSheet(
        *draft,
        [weak, &main = main_](CustomKindDraft finished) {
            if (auto model = weak.lock()) spawnDetached(main, model->save(std::move(finished)));
        },
        this);
    editor_->setWindowFlag(Qt::Window);
    // The sheet deletes itself when closed, so the finished handler has to clear editor_ or the
    // next showEditor() would call deleteLater() on a dangling pointer.
    editor_->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(editor_, &QDialog::finished, this, [this, sheet = editor_](int) {
        // If a newer sheet has taken its place, an older one finishing must not clear the pointer
        // to the newer.
        if (editor_ == sheet) editor_ = nullptr;
        model_->closeEditor();
    });
    propagateEnvironment(editor_, environment_);
    // open() returns at once, so the result arrives through the save callback and the finished
    // signal, not here.
    editor_->open();
}

void KindsPageView::showProblem() {
    const auto problem = model_->problem().get();
    if (!problem) return;
    // A new problem replaces an alert still on screen, so alerts do not pile up. As with the
    // editor, the box deletes itself on closing and clears alert_ only if it is still the current
    // one.
    if (alert_) alert_->deleteLater();
    alert_ = new QMessageBox(QMessageBox::Warning, q(KindsPageModel::failedSaveTitle), QString::fromStdString(*problem),
                             QMessageBox::Ok, this);
    alert_->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(alert_, &QMessageBox::finished, this, [this, box = alert_](int) {
        if (alert_ == box) alert_ = nullptr;
        // Resets the model's problem to no value, which the subscription ignores, so closing an
        // alert does not open another.
        model_->dismissProblem();
    });
    alert_->open();
}

void KindsPageView::setEnvironment(const ViewEnvironment& environment) {
    // Kept for widgets made later: rebuildOwnSection(), and showEditor() for its sheet, pass it
    // on. Of the widgets already there, only the empty-list text is restyled here.
    environment_ = environment;
    if (empty_) empty_->setStyle(EditorialStyles::quietText(12, environment));
}

} // namespace quillotte
