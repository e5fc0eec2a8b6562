/*
 * Lays out the Commands page and keeps it in step with the observed content. The constructor makes
 * the frame once: the header card, the holder and the closing text. What stands in the holder is
 * thrown away and made again by rebuild, on a content change and on a change of environment;
 * rebuild walks the sections, calls row for each command and emojiNames where a row asks for it.
 * Whether the names are open lives in emojiOpen_, outside the rebuilt widgets, so it survives. The
 * link button and the row's accessibility action both end in openDictionary_.
 */
#include "DictationUI/Commands/CommandsPageView.h"

#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Design/EditorialType.h"
#include "DictationUI/Editorial/EditorialButtons.h"
#include "DictationUI/Editorial/EditorialCard.h"
#include "DictationUI/Editorial/EditorialPage.h"
#include "DictationUI/Editorial/EditorialRows.h"
#include "DictationUI/Kit/DisclosureButton.h"
#include "DictationUI/Kit/FirstBaselineRow.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/SingleElementAccessible.h"
#include "DictationUI/Kit/SymbolImage.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Settings/SettingsEditorial.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace quillotte {

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

// Shared by the phrases, their column and the baseline measurement in row; the three must agree,
// or the baseline would be taken from a different line wrapping than the one drawn.
constexpr int phraseColumnWidth = 200;

// The style is worked out from the environment once, here. A block that outlives a rebuild
// therefore has to be given a new style in setEnvironment.
TextBlock* explanation(const QString& text, const ViewEnvironment& environment) {
    auto* block = new TextBlock(text, settingsExplanation(environment));
    block->setObjectName(QStringLiteral("explanation"));
    return block;
}

// The layout makes inner a child of the box, but the box itself has no parent until the caller
// places it.
QWidget* padded(QWidget* inner, int horizontal) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(horizontal, 0, horizontal, 0);
    layout->addWidget(inner);
    return box;
}

} // namespace

// The content is held by reference and read again in setEnvironment, so it must outlive the view.
// openDictionary may be empty; the link then does nothing.
CommandsPageView::CommandsPageView(Observable<CommandsPageContent>& content, std::function<void()> openDictionary,
                                   QWidget* parent)
    : QWidget(parent), content_(content), openDictionary_(std::move(openDictionary)),
      page_(new EditorialPage(EditorialPageLayout::mainWindowPage(), this)), holder_(new QWidget),
      holderLayout_(new QVBoxLayout(holder_)) {
    setObjectName(QStringLiteral("commandsPage"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(page_);

    auto* card = EditorialCard::tinted(EditorialColors::color(ColorToken::brandFill));
    card->setObjectName(QStringLiteral("commandsHeader"));
    auto* header = new QWidget;
    auto* h = new QHBoxLayout(header);
    // The card pads its content; the row adds nothing of its own.
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(16);
    auto* symbol = new QLabel;
    symbol->setObjectName(QStringLiteral("commandsSymbol"));
    symbol->setFixedSize(44, 44);
    symbol->setAlignment(Qt::AlignCenter);
    symbol->setPixmap(QPixmap::fromImage(SymbolImage::render(
        "quote.bubble", SymbolImage::sizeFor(35), Painting::resolve(ColorToken::brandGraphic, environment_))));
    h->addWidget(symbol, 0, Qt::AlignVCenter);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    titles->addWidget(new TextBlock(QString::fromUtf8(CommandsPageContent::eyebrow), EditorialStyles::label({})));
    titles->addWidget(new TextBlock(QString::fromUtf8(CommandsPageContent::title), EditorialStyles::pageTitle({})));
    lede_ = explanation(QString::fromUtf8(CommandsPageContent::lede), environment_);
    titles->addWidget(lede_);
    h->addLayout(titles, 1);
    card->addContent(header);
    page_->addContent(card);

    holderLayout_->setContentsMargins(0, 0, 0, 0);
    holderLayout_->setSpacing(24);
    page_->addContent(holder_);
    closing_ = explanation(QString::fromUtf8(CommandsPageContent::closing), environment_);
    page_->addContent(padded(closing_, 16));

    // Later changes arrive through the subscription; the direct rebuild after it draws the present
    // content without counting on subscribe to deliver it. Both need the holder and its layout,
    // which the initialiser list has made.
    watch_ = content.subscribe([this](const CommandsPageContent& c) { rebuild(c); });
    rebuild(content.get());
}

// The state is recorded first and the widgets are optional: with no emoji row on the page both
// pointers are null, and the next emojiNames picks the state up.
void CommandsPageView::setEmojiNamesOpen(bool open) {
    emojiOpen_ = open;
    if (emojiBody_) emojiBody_->setVisible(open);
    if (emojiToggle_) emojiToggle_->setExpanded(open);
}

// Returns a widget without a parent, for the caller to put in its rows. The texts are copied out
// of r, so the row doesn't depend on the content afterwards.
QWidget* CommandsPageView::row(const CommandsPageContent::Row& r) {
    auto* widget = new QWidget;
    // Read as one element; the link is offered as its action.
    if (r.linkTitle)
        markSingleElement(*widget, QAccessible::ListItem, qs(*r.linkTitle), [this] {
            if (openDictionary_) openDictionary_();
        });
    else
        markSingleElement(*widget, QAccessible::ListItem);
    auto* v = new QVBoxLayout(widget);
    EditorialRowInsets::apply(*widget);
    // The phrases, the explanation and the link stand on one first baseline.
    auto* line = new FirstBaselineRow(16);
    line->setObjectName(QStringLiteral("commandLine"));
    v->addWidget(line);

    auto* phrases = new TextBlock(qs(r.phraseText()), EditorialStyles::rowTitle(environment_));
    phrases->setObjectName(QStringLiteral("phrases"));
    phrases->setFixedWidth(phraseColumnWidth);
    // The column keeps its width however short the phrases are.
    auto* column = new QWidget;
    column->setFixedWidth(phraseColumnWidth);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->addWidget(phrases);
    FirstBaselineRow::Item columnItem;
    columnItem.widget = column;
    columnItem.fixedWidth = true;
    // The phrases sit at the top of a column without margins, so the ascent of their own layout is
    // also the column's baseline, whatever height the row gives it.
    columnItem.baseline = [phrases](int, int) { return phrases->layoutFor(phraseColumnWidth).ascent; };
    line->addItem(std::move(columnItem));

    line->addItem({explanation(qs(r.explanation), environment_), 0, 0, false, {}});
    if (r.linkTitle) {
        // The explanation takes the rest of the width, so what it leaves
        // goes before the link; the spacer takes back its own spacing.
        line->addSpacer(-16, 0);
        auto* link = new QuietButton(qs(*r.linkTitle));
        link->setObjectName(QStringLiteral("link"));
        connect(link, &QAbstractButton::clicked, this, [this] {
            if (openDictionary_) openDictionary_();
        });
        FirstBaselineRow::Item linkItem;
        linkItem.widget = link;
        linkItem.fixedWidth = true;
        linkItem.baseline = [](int, int height) { return QuietButton::baselineAt(height); };
        line->addItem(std::move(linkItem));
    }
    // The name stands for all the texts inside the row, so it carries the phrases too: "comma" and
    // "add comma" are spoken as "comma, or add comma. " and then the explanation.
    widget->setAccessibleName(qs(r.accessibilityLabel()));
    return widget;
}

// Takes the whole content because the emoji groups belong to the page and not to a row. The toggle
// and the body are remembered in members so that setEmojiNamesOpen can reach them.
QWidget* CommandsPageView::emojiNames(const CommandsPageContent& content) {
    auto* widget = new QWidget;
    widget->setObjectName(QStringLiteral("emojiNames"));
    auto* v = new QVBoxLayout(widget);
    // The names stand the body's own 8 points below the label, no more.
    v->setSpacing(0);
    EditorialRowInsets::apply(*widget);
    emojiToggle_ = new DisclosureButton(QString::fromUtf8(CommandsPageContent::emojiNamesLabel));
    emojiToggle_->setObjectName(QStringLiteral("emojiNamesToggle"));
    emojiToggle_->setFont(Painting::font(EditorialStyles::system(13)));
    // Flips emojiOpen_ and not the button's own state, so a click and a call from outside go
    // through one path and can't drift apart.
    connect(emojiToggle_, &QToolButton::clicked, this, [this] { setEmojiNamesOpen(!emojiOpen_); });
    v->addWidget(emojiToggle_, 0, Qt::AlignLeft);
    emojiBody_ = new QWidget;
    auto* body = new QVBoxLayout(emojiBody_);
    body->setContentsMargins(0, 8, 0, 0);
    body->setSpacing(16);
    for (const auto& group : content.emojiGroups) {
        auto* block = new QVBoxLayout;
        block->setSpacing(8);
        block->addWidget(new SettingsGroupLabel(qs(group.title), 0));
        block->addWidget(explanation(qs(group.names), environment_));
        body->addLayout(block);
    }
    v->addWidget(emojiBody_);
    // Brings a rebuilt body back to the state the reader left it in. The body must already be in
    // the layout: showing a widget that has no parent would open it as a window of its own.
    setEmojiNamesOpen(emojiOpen_);
    return widget;
}

// Old sections are hidden at once, which takes them out of the layout's reckoning, but deleted
// only when control returns to the event loop, as a rebuild may be running inside a signal from
// one of their buttons.
void CommandsPageView::rebuild(const CommandsPageContent& content) {
    for (QWidget* section : sections_) {
        section->hide();
        section->deleteLater();
    }
    sections_.clear();
    // These point into the sections just given up. They stay null if no row of the new content is
    // followed by the emoji names.
    emojiToggle_ = nullptr;
    emojiBody_ = nullptr;
    for (const auto& s : content.sections) {
        auto* section = new QWidget;
        section->setObjectName(QStringLiteral("commandsSection"));
        auto* v = new QVBoxLayout(section);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(8);
        auto* heading = new SettingsGroupLabel(qs(s.heading), 16);
        heading->setObjectName(QStringLiteral("heading"));
        v->addWidget(heading);
        auto* rows = new EditorialRows;
        for (const auto& r : s.rows) {
            rows->addRow(row(r));
            if (r.emojiNamesFollow) rows->addRow(emojiNames(content));
        }
        v->addWidget(rows);
        if (s.footnote) v->addWidget(padded(explanation(qs(*s.footnote), environment_), 16));
        holderLayout_->addWidget(section);
        sections_.push_back(section);
    }
    // The new widgets have not yet been told the environment; a content change alone brings no
    // call of setEnvironment that would do it.
    propagateEnvironment(holder_, environment_);
}

// The environment is stored before the rebuild because row and emojiNames read it from the member.
// The lede and the closing text are not part of the rebuild, so they are restyled by hand.
void CommandsPageView::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    // The rows' texts take their styles when made.
    rebuild(content_.get());
    lede_->setStyle(settingsExplanation(environment));
    closing_->setStyle(settingsExplanation(environment));
    propagateEnvironment(page_, environment);
}

} // namespace quillotte
