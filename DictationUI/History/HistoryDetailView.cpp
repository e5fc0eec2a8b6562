/*
 * Shows one dictation as a scrolling page built afresh from a stored state value, not updated
 * widget by widget. The setters store the new state, environment or open flags and ask
 * deferredRebuild_ for a rebuild; rebuild() then swaps the old page for a new one put together by
 * the section methods. Buttons change no dictation data themselves: they call the optional
 * callbacks in actions_, and the result is expected back through setState(). Typing in the fix
 * editor and opening a disclosure are handled in place, by writing the new value into the members
 * that the next rebuild reads.
 */
#include "DictationUI/History/HistoryDetailView.h"

#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Editorial/EditorialButtons.h"
#include "DictationUI/Editorial/EditorialCard.h"
#include "DictationUI/Editorial/EditorialPage.h"
#include "DictationUI/Editorial/EditorialRows.h"
#include "DictationUI/Editorial/EditorialStatStrip.h"
#include "DictationUI/Kit/ActivityIndicator.h"
#include "DictationUI/Kit/AppIconView.h"
#include "DictationUI/Kit/ContainerAccessible.h"
#include "DictationUI/Kit/ControlSize.h"
#include "DictationUI/Kit/DisclosureButton.h"
#include "DictationUI/Kit/MenuButton.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/RebuildWhenNoButtonIsDown.h"
#include "DictationUI/Kit/RoundedShapes.h"
#include "DictationUI/Kit/SingleElementAccessible.h"
#include "DictationUI/Kit/SymbolImage.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/WhatChanged/WhatChangedView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quillotte {

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

// The block starts without a parent and is owned once a layout or card takes it in. A null name
// leaves the object name unset, for texts that need no lookup.
TextBlock* text(const std::string& value, const TextStyle& style, const char* name = nullptr) {
    auto* block = new TextBlock(qs(value), style);
    if (name) block->setObjectName(name);
    return block;
}

// A title that opens and closes the content under it; `hint` is what a
// screen reader adds about it.
QWidget* disclosure(const QString& title, const char* name, bool open, QWidget* content,
                    std::function<void(bool)> toggled, int weight = 600, const QString& hint = {}) {
    // The content is always built, even when closed; opening merely shows it. The widget passed in
    // becomes a child of the box through the layout, so the caller must not delete it.
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* button = new DisclosureButton(title);
    button->setObjectName(name);
    button->setAccessibleName(title);
    button->setAccessibleDescription(hint);
    button->setExpanded(open);
    button->setFont(Painting::font(EditorialStyles::system(13, weight)));
    layout->addWidget(button, 0, Qt::AlignLeft);
    content->setVisible(open);
    layout->addWidget(content);
    // The box is the connection's context, and button and content are its children, so the
    // captured pointers live as long as the connection can fire. `toggled` is captured by value,
    // since the parameter is gone by the time of a click.
    QObject::connect(button, &QToolButton::clicked, box, [button, content, toggled] {
        // The button's expanded flag is the one record of open or closed here, so it is read
        // first, flipped, and then applied to the content. The caller hears of the change last and
        // may pass an empty function.
        const bool on = !button->isExpanded();
        button->setExpanded(on);
        content->setVisible(on);
        if (toggled) toggled(on);
    });
    return box;
}

// The fix editor's ground: the faint fill of the cards in a rectangle with
// 16-point continuous corners, 8 points around the text.
class EditorGround final : public QWidget {
public:
    explicit EditorGround(QColor fill) : fill_(fill) { setObjectName("fixEditorGround"); }

protected:
    // Paints just the rounded fill. The editor above it must stay transparent, or its own square
    // background would cover the corners.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(RoundedShapes::continuous(QRectF(rect()), 16), fill_);
    }

private:
    QColor fill_;
};

// Every paragraph of the editor, those typed later too, keeps `spacing`
// points between its lines.
void spaceLines(QTextEdit& editor, double spacing) {
    // A cursor of its own on the document, so selecting everything leaves the caret and selection
    // the user sees untouched.
    QTextCursor cursor(editor.document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setLineHeight(spacing, QTextBlockFormat::LineDistanceHeight);
    // Merging changes the line height alone and keeps the other block properties. Paragraphs typed
    // later inherit it, because a new block takes the format of the one it is split from.
    cursor.mergeBlockFormat(format);
}

} // namespace

// No page is made here. The first one comes from the request that the first setEnvironment() or
// setState() sends.
HistoryDetailView::HistoryDetailView(Actions actions, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions)),
      deferredRebuild_(new RebuildWhenNoButtonIsDown(this, [this] { rebuild(); })) {
    setObjectName("historyDetail");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

HistoryDetailView::~HistoryDetailView() = default;

void HistoryDetailView::setEnvironment(const ViewEnvironment& environment) {
    // An equal environment is skipped only once a page exists. Before that even a default
    // environment has to get through, or nothing would be requested.
    if (environment == environment_ && built_) return;
    environment_ = environment;
    deferredRebuild_->request();
}

// Compares before it stores: the checks below need both the old state_ and the new state, so the
// move has to stay last.
void HistoryDetailView::setState(HistoryDetailState state) {
    if (built_ && state == state_) return;
    // Another dictation starts with its timings and raw transcript closed. For the same identifier
    // the user's choice survives the update.
    if (state.identifier != state_.identifier) {
        showsTimings_ = false;
        showsRawTranscript_ = false;
    }
    // The editor's own typing comes back as a new draft: nothing to rebuild.
    HistoryDetailState withoutDraft = state;
    // With the old draft put into the copy, comparing it to state_ tells whether anything apart
    // from the draft has changed.
    withoutDraft.fixDraft = state_.fixDraft;
    // A rebuild is skipped only if the editor already shows the incoming draft. If the editor
    // holds "Hi!" and "Hi!" arrives, it stays with its caret and undo history; if "Hello" arrives,
    // the page is rebuilt to show it.
    const bool onlyDraft = built_ && withoutDraft == state_ && editor_ &&
                           editor_->toPlainText().toStdString() == state.fixDraft;
    state_ = std::move(state);
    if (!onlyDraft) deferredRebuild_->request();
}

// Requests a rebuild even when the value is unchanged, unlike the setters above. Clicking the
// disclosure itself doesn't come through here.
void HistoryDetailView::setShowsTimings(bool shown) {
    showsTimings_ = shown;
    deferredRebuild_->request();
}

void HistoryDetailView::setShowsRawTranscript(bool shown) {
    showsRawTranscript_ = shown;
    deferredRebuild_->request();
}

// Replaces the whole page, so pointers to widgets of the earlier page, editor_ included, must not
// be kept across a call.
void HistoryDetailView::rebuild() {
    built_ = true;
    // The offset is read before the old page is let go and handed to the new page's scroll bar at
    // the end. A first build hands over 0.
    int scroll = 0;
    if (page_) {
        scroll = page_->verticalScrollBar()->value();
        // The old page stays in the layout until the event loop deletes it; hidden, it takes no
        // room beside the new one. Deferred deletion also keeps a widget alive if one of its
        // signals is still being handled.
        page_->hide();
        page_->deleteLater();
    }
    // Only the editing branch of dictationCard() sets this again. In the other cases it stays
    // null, which setState() and the focus step below rely on.
    editor_ = nullptr;
    EditorialPageLayout pageLayout;
    pageLayout.spacing = 24;
    pageLayout.maximumWidth = 1080;
    pageLayout.topMargin = 20;
    pageLayout.alignment = EditorialPageLayout::Alignment::centre;
    page_ = new EditorialPage(pageLayout);
    page_->addContent(dictationCard());
    page_->addContent(factsCard());
    page_->addContent(aboutSection());
    page_->addContent(rawTranscriptSection());
    // The section appears as soon as a run starts, with its spinner and no cards yet, and stays
    // afterwards if there are results.
    if (!state_.labResults.empty() || state_.isRunningLab) page_->addContent(labSection());
    auto* remove = new QuietButton(QStringLiteral("Delete this dictation\u2026"), true, "trash");
    remove->setObjectName("deleteDictation");
    remove->setAccessibleName(remove->title());
    QObject::connect(remove, &QAbstractButton::clicked, this, [this] {
        if (actions_.requestDelete) actions_.requestDelete();
    });
    auto* removeRow = new QWidget;
    removeRow->setObjectName("deleteRow");
    auto* removeLayout = new QHBoxLayout(removeRow);
    removeLayout->setContentsMargins(0, 8, 0, 0);
    removeLayout->addWidget(remove);
    removeLayout->addStretch(1);
    page_->addPulledContent(removeRow, 8);
    layout()->addWidget(page_);
    // Comes after the sections are added, so that they are part of the page when the environment
    // is passed down.
    propagateEnvironment(page_, environment_);
    page_->verticalScrollBar()->setValue(scroll);
    // The new editor replaces one that may have had the focus, so each rebuild during a fix puts
    // it back and typing can go on.
    if (editor_) editor_->setFocus();
}

// Takes one of three forms: the editor during a fix, the text if there is any, or a quiet notice.
// The button row below follows isEditingFix as well, so Save and Cancel never appear without the
// editor.
QWidget* HistoryDetailView::dictationCard() {
    auto* card = new EditorialCard(EditorialCardVariant::warm, EditorialColors::color(ColorToken::brandFill));
    card->setObjectName("dictationCard");
    card->contentLayout()->setSpacing(16);

    auto* header = new QWidget;
    // The header is read as one heading with its prepared label, in place of separate stops for
    // the app line and the date.
    markSingleElement(*header, QAccessible::Heading);
    header->setObjectName("detailHeader");
    header->setAccessibleName(qs(state_.headerAccessibleLabel));
    auto* headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->setSpacing(8);
    auto* appLine = new QHBoxLayout;
    appLine->setSpacing(8);
    appLine->addWidget(new AppIconView(qs(state_.bundleIdentifier), 20));
    appLine->addWidget(text(state_.metaLine, EditorialStyles::label(environment_), "metaLine"), 1);
    headerLayout->addLayout(appLine);
    headerLayout->addWidget(text(state_.dateLine, EditorialStyles::pageTitle(environment_), "dateLine"));
    card->addContent(header);

    const TextStyle reading = EditorialStyles::readingText(environment_, true);
    if (state_.isEditingFix) {
        auto* box = new QWidget;
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(0, 0, 0, 0);
        boxLayout->setSpacing(8);
        boxLayout->addWidget(text("Fix the text, then save. What you change teaches the app.",
                                  EditorialStyles::quietText(12, environment_), "fixHint"));
        // The editor's font follows the reading scale, and the line gap below is half of it: a
        // size of 16 gives 8 points between lines.
        const double size = EditorialType::readingFontSize(environment_.readingScale);
        auto* ground = new EditorGround(Painting::resolve(ColorToken::quinaryFill, environment_));
        ground->setMinimumHeight(160);
        ground->setMaximumWidth(720);
        auto* groundLayout = new QVBoxLayout(ground);
        groundLayout->setContentsMargins(8, 8, 8, 8);
        editor_ = new QTextEdit;
        editor_->setObjectName("fixEditor");
        editor_->setAccessibleName(QStringLiteral("The corrected text"));
        // Pasted text loses its formatting, in keeping with a draft that is passed on as plain
        // text.
        editor_->setAcceptRichText(false);
        editor_->setFrameShape(QFrame::NoFrame);
        // Both the viewport's fill and the style sheet background are turned off so the rounded
        // ground shows through.
        editor_->viewport()->setAutoFillBackground(false);
        editor_->setStyleSheet(QStringLiteral("QTextEdit { background: transparent; }"));
        editor_->setFont(Painting::font(EditorialStyles::system(size)));
        editor_->setPlainText(qs(state_.fixDraft));
        // Has to follow setPlainText(), because the spacing is merged into the paragraphs the
        // document holds at this moment.
        spaceLines(*editor_, size * 0.5);
        // Setting the text leaves the caret at the start; after a rebuild in mid-fix, further
        // typing would otherwise land before the draft.
        editor_->moveCursor(QTextCursor::End);
        // Connected after the text and spacing are set, since both make the document emit
        // textChanged and would report a draft nobody typed.
        QObject::connect(editor_, &QTextEdit::textChanged, this, [this] {
            if (!editor_) return;
            const std::string draft = editor_->toPlainText().toStdString();
            // Stored before the callback runs. If the owner answers at once with the same state,
            // setState() finds it equal and returns, leaving the editor alone.
            state_.fixDraft = draft;
            if (actions_.draftChanged) actions_.draftChanged(draft);
        });
        groundLayout->addWidget(editor_);
        boxLayout->addWidget(ground);
        card->addContent(box);
    } else if (!state_.shownText.empty()) {
        auto* shown = text(state_.shownText, reading, "shownText");
        shown->setAccessibleName(QStringLiteral("The dictated text"));
        shown->setMaximumWidth(720);
        card->addContent(shown);
    } else {
        // The notice keeps the reading font and changes only its ink, whose opacity depends on the
        // increased contrast setting.
        TextStyle quiet = reading;
        quiet.ink = TextStyle::Ink::quiet;
        quiet.inkOpacity = EditorialType::quietInkOpacity(environment_.increaseContrast);
        auto* nothing = text("No text was kept for this dictation.", quiet, "shownText");
        nothing->setMaximumWidth(720);
        card->addContent(nothing);
    }

    auto* actions = new QWidget;
    auto* row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    if (state_.isEditingFix) {
        auto* save = new QPushButton(QStringLiteral("Save fix"));
        save->setObjectName("saveFix");
        // In a dialog an auto-default button can be pressed by a plain Return; saving is left to a
        // click or its own shortcut.
        save->setAutoDefault(false);
        ControlSize::makeSmall(*save);
        // Control-Return: the Command key's place on a Linux keyboard.
        save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
        // No text is passed along: the draft has already gone out through draftChanged with each
        // edit.
        QObject::connect(save, &QAbstractButton::clicked, this, [this] {
            if (actions_.saveFix) actions_.saveFix();
        });
        auto* cancel = new QPushButton(QStringLiteral("Cancel"));
        cancel->setObjectName("cancelFix");
        cancel->setAutoDefault(false);
        ControlSize::makeSmall(*cancel);
        // The button exists only during a fix, so the view claims Escape only then and leaves it
        // to its surroundings at other times.
        cancel->setShortcut(QKeySequence(Qt::Key_Escape));
        QObject::connect(cancel, &QAbstractButton::clicked, this, [this] {
            if (actions_.cancelFix) actions_.cancelFix();
        });
        row->addWidget(save);
        row->addWidget(cancel);
    } else {
        // Copying and fixing both need a text, so without one the two buttons are shown disabled
        // rather than left out.
        const bool hasText = !state_.shownText.empty();
        auto* copy = new QPushButton(QStringLiteral("Copy again"));
        copy->setObjectName("copyAgain");
        // Drawn for the ink and pixel ratio in force at build time; a new environment gets a fresh
        // icon through the rebuild.
        copy->setIcon(QIcon(QPixmap::fromImage(
            SymbolImage::render("doc.on.doc", QSizeF(13, 13), Painting::primary(environment_), devicePixelRatioF()))));
        copy->setEnabled(hasText);
        ControlSize::makeSmall(*copy);
        QObject::connect(copy, &QAbstractButton::clicked, this, [this] {
            if (actions_.copyAgain) actions_.copyAgain();
        });
        auto* fix = new QuietButton(QStringLiteral("Fix this"));
        fix->setObjectName("fixThis");
        fix->setAccessibleName(fix->title());
        fix->setEnabled(hasText);
        fix->setToolTip(QStringLiteral("Correct the final text. The app learns from what you change."));
        QObject::connect(fix, &QAbstractButton::clicked, this, [this] {
            if (actions_.beginFix) actions_.beginFix();
        });
        auto* menuButton = new MenuButton(QStringLiteral("Re-clean with"));
        menuButton->setObjectName("recleanMenu");
        menuButton->setAccessibleName(menuButton->text());
        // Needs a kept transcript to run on and no run under way, so a second run can't be started
        // from here. The tooltip explains only the missing transcript.
        menuButton->setEnabled(state_.hasRawTranscript && !state_.isRunningLab);
        // Borderless: framed only under the pointer.
        menuButton->setAutoRaise(true);
        ControlSize::makeSmall(*menuButton);
        menuButton->setToolTip(state_.hasRawTranscript
                                   ? QStringLiteral("Run this dictation through another clean-up model and compare.")
                                   : QStringLiteral("No raw transcript was kept, so this cannot be re-run."));
        // The button is the menu's parent, so the menu and its actions go away with the page.
        auto* menu = new QMenu(menuButton);
        for (std::size_t i = 0; i < state_.engineNames.size(); ++i)
            QObject::connect(menu->addAction(qs(state_.engineNames[i])), &QAction::triggered, this, [this, i] {
                // Engines are named by their position in engineNames, so the owner must keep the
                // order it supplied. With three engines the entries send 0, 1 and 2.
                if (actions_.runLab) actions_.runLab(i);
            });
        menu->addSeparator();
        QObject::connect(menu->addAction(QStringLiteral("Every model")), &QAction::triggered, this, [this] {
            // No index stands for the whole list of engines.
            if (actions_.runLab) actions_.runLab(std::nullopt);
        });
        menuButton->setMenu(menu);
        row->addWidget(copy);
        row->addWidget(fix);
        row->addWidget(menuButton);
    }
    row->addStretch(1);
    card->addContent(actions);
    return card;
}

// A cell without a spoken text passes none on, rather than an empty string, which would be a
// different value to the stat cell.
QWidget* HistoryDetailView::factsCard() {
    auto* card = new EditorialCard(EditorialCardVariant::plain, EditorialColors::color(ColorToken::brandFill));
    card->setObjectName("factsCard");
    auto* strip = new EditorialStatStrip;
    for (const HistoryFactCell& cell : state_.facts)
        strip->addView(new EditorialStatCell(qs(cell.number), qs(cell.label), std::nullopt,
                                             cell.spoken ? std::optional(qs(*cell.spoken)) : std::nullopt));
    card->addContent(strip);
    return card;
}

// Holds the value rows, the timings disclosure as the last row among them, and below the rows the
// comparison with the raw transcript.
QWidget* HistoryDetailView::aboutSection() {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* label = text("About this dictation", EditorialStyles::label(environment_));
    label->setContentsMargins(16, 0, 0, 0);
    layout->addWidget(label);
    auto* rows = new EditorialRows;
    rows->setObjectName("aboutRows");
    for (const auto& [title, value] : state_.aboutRows) rows->addRow(new EditorialValueRow(qs(title), qs(value)));
    auto* timings = new QWidget;
    auto* timingLayout = new QVBoxLayout(timings);
    timingLayout->setContentsMargins(0, 8, 0, 0);
    timingLayout->setSpacing(0);
    for (const auto& [title, value] : state_.timingRows) {
        auto* line = new QWidget;
        markSingleElement(*line, QAccessible::StaticText);
        line->setObjectName("timingRow");
        // The same wording goes to the screen and the screen reader. A row titled "Clean-up" with
        // an empty value reads "Clean-up: Not recorded".
        const QString shown = value.empty() ? QStringLiteral("Not recorded") : qs(value);
        line->setAccessibleName(qs(title) + ": " + shown);
        auto* h = new QHBoxLayout(line);
        h->setContentsMargins(0, 3, 0, 3);
        h->addWidget(text(title, EditorialStyles::quietText(12, environment_)));
        h->addStretch(1);
        TextStyle valueStyle = EditorialStyles::system(12);
        // Digits of equal width keep the figures aligned from row to row.
        valueStyle.tabularDigits = true;
        auto* valueText = new TextBlock(shown, valueStyle);
        valueText->setSelectable(true);
        h->addWidget(valueText);
        timingLayout->addWidget(line);
    }
    // The callback only records the choice, as the content is already shown or hidden; the next
    // rebuild opens the section from this flag.
    auto* timingBox = disclosure(
        QStringLiteral("Timing and builds"), "timingDisclosure", showsTimings_, timings,
        [this](bool on) { showsTimings_ = on; }, 400);
    timingBox->setContentsMargins(16, 10, 16, 10);
    timingBox->setMinimumHeight(40);
    rows->addRow(timingBox);
    layout->addWidget(rows);
    // The comparison needs the raw transcript as its starting side, so without one the disclosure
    // is left out altogether.
    if (state_.hasRawTranscript) {
        auto* changed = new QWidget;
        auto* changedLayout = new QVBoxLayout(changed);
        changedLayout->setContentsMargins(0, 8, 0, 0);
        auto* view = new WhatChangedView(state_.whatChanged);
        view->setObjectName("whatChanged");
        changedLayout->addWidget(view);
        layout->addWidget(disclosure(QStringLiteral("Show what changed"), "whatChangedDisclosure",
                                     state_.showsWhatChanged, changed, [this](bool on) {
                                         // Written to state_ before the owner is told, so the same
                                         // state coming back counts as unchanged and causes no
                                         // rebuild.
                                         state_.showsWhatChanged = on;
                                         if (actions_.setShowsWhatChanged) actions_.setShowsWhatChanged(on);
                                     }));
    }
    return box;
}

QWidget* HistoryDetailView::rawTranscriptSection() {
    // Decided by the text itself, not by hasRawTranscript. With nothing kept the disclosure still
    // appears and opens on a quiet notice.
    const bool kept = !state_.rawTranscript.empty();
    TextStyle style = EditorialStyles::readingText(environment_, true);
    if (!kept) {
        style.ink = TextStyle::Ink::quiet;
        style.inkOpacity = EditorialType::quietInkOpacity(environment_.increaseContrast);
    }
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 8, 0, 0);
    auto* raw = text(kept ? state_.rawTranscript : "No raw transcript was kept.", style, "rawTranscript");
    raw->setMaximumWidth(720);
    layout->addWidget(raw);
    return disclosure(
        QStringLiteral("Raw transcript"), "rawDisclosure", showsRawTranscript_, content,
        [this](bool on) { showsRawTranscript_ = on; }, 600,
        QStringLiteral("What the speech model heard, before clean-up"));
}

// Earlier results stay listed during a run; the running state adds only the spinner and its text
// to the heading.
QWidget* HistoryDetailView::labSection() {
    auto* box = new QWidget;
    box->setObjectName("labResults");
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    heading->addWidget(text("Compare models", EditorialStyles::sectionTitle(environment_), "labHeading"), 0,
                       Qt::AlignVCenter);
    if (state_.isRunningLab) {
        auto* spinner = new ActivityIndicator;
        spinner->setObjectName("labProgress");
        spinner->setAccessibleName(QStringLiteral("Running"));
        heading->addWidget(spinner, 0, Qt::AlignVCenter);
        heading->addWidget(text("Running\u2026", EditorialStyles::quietLine(environment_), "labRunning"), 0,
                           Qt::AlignVCenter);
    }
    heading->addStretch(1);
    layout->addLayout(heading);
    for (const HistoryLabCardState& result : state_.labResults) {
        auto* card = new EditorialCard(EditorialCardVariant::plain, EditorialColors::color(ColorToken::brandFill));
        // The result's id makes the name unique among the cards: an id of "a" gives "lab.a" here
        // and "useLabResult.a" for its button.
        card->setObjectName(qs("lab." + result.id));
        // One element holding its children, read by its engine and its detail line.
        markContainer(*card);
        card->setAccessibleName(qs(result.displayName + ", " + result.detailLine));
        card->contentLayout()->setSpacing(8);
        auto* first = new QWidget;
        auto* line = new QHBoxLayout(first);
        line->setContentsMargins(0, 0, 0, 0);
        auto* symbol = new QLabel;
        const QColor ink = Painting::primary(environment_);
        symbol->setPixmap(
            QPixmap::fromImage(SymbolImage::render(result.failed ? "exclamationmark.circle" : "checkmark.circle",
                                                   SymbolImage::sizeFor(13), ink, devicePixelRatioF())));
        line->addWidget(symbol, 0, Qt::AlignVCenter);
        line->addWidget(text(result.displayName, EditorialStyles::system(13, 600)), 0, Qt::AlignVCenter);
        line->addStretch(1);
        TextStyle detail = EditorialStyles::quietLine(environment_);
        detail.tabularDigits = true;
        line->addWidget(text(result.detailLine, detail), 0, Qt::AlignVCenter);
        card->addContent(first);
        // A failed result ends with its symbol, name and detail line, as there is no text to show
        // or take over.
        if (!result.failed) {
            card->addContent(text(result.after, EditorialStyles::readingText(environment_, true)));
            auto* use = new QPushButton(QStringLiteral("Use this text"));
            ControlSize::makeSmall(*use);
            use->setObjectName(qs("useLabResult." + result.id));
            // A copy, because `result` refers into state_.labResults, which the next setState()
            // replaces while this button may still exist.
            const std::string id = result.id;
            QObject::connect(use, &QAbstractButton::clicked, this, [this, id] {
                if (actions_.useLabResult) actions_.useLabResult(id);
            });
            // Added to the layout directly to give an alignment, which keeps the button at its own
            // width on the left.
            card->contentLayout()->addWidget(use, 0, Qt::AlignLeft);
        }
        layout->addWidget(card);
    }
    return box;
}

} // namespace quillotte
