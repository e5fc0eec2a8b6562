/*
 * Builds the voice card and the catchphrase card from values handed to their constructors, which
 * choose the wording, lay out the text blocks and set the names that are read aloud. The wording
 * comes from plain functions that need no widget. After construction two things still happen on
 * the voice card: a press of the write button goes out through the caller's callback, and each
 * show event raises the counter that makes the mark bounce. The cards have no setters for new
 * values, so a new summary or phrase is given to a new card.
 */
#include "DictationUI/Insights/YourVoiceCard.h"

#include "DictationCore/Insights/Voice/VoicePersona.h"
#include "DictationCore/Insights/Wording/InsightsWording.h"
#include "DictationUI/Charts/ShareStampButton.h"
#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Design/EditorialType.h"
#include "DictationUI/Editorial/EditorialButtons.h"
#include "DictationUI/Editorial/EditorialCard.h"
#include "DictationUI/Editorial/EditorialRows.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/SingleElementAccessible.h"
#include "DictationUI/Kit/SymbolImage.h"
#include "DictationUI/Kit/TextBlock.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quillotte {

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

// The system font at 14 × the reading scale, never below 11, as the reading
// text of the pages; the summary's lines at most the reading measure, 65
// half-ems (about 65 characters).
TextStyle scaledReading(const ViewEnvironment& e) { return EditorialStyles::readingText(e); }
// Rounded up, because a widget's maximum width is a whole number and rounding down would make the
// line narrower than the measure.
int readingMeasure(const ViewEnvironment& e) { return int(std::ceil(EditorialType::readingMeasure(e.readingScale))); }

// A symbol beside a quiet line, as one text.
class SymbolLine final : public QWidget {
public:
    SymbolLine(const std::string& symbol, const QString& text, const ViewEnvironment& e)
        : symbol_(symbol), environment_(e) {
        auto* h = new QHBoxLayout(this);
        h->setContentsMargins(0, 0, 0, 0);
        const TextStyle style = EditorialStyles::quietLine(e);
        const QSizeF size = SymbolImage::sizeFor(style.size);
        // The symbol is painted and is not a child widget, so the layout has to be told to keep
        // its place free: a symbol 12.3 wide reserves 13, plus a gap of 4, which puts the text at
        // 17.
        h->addSpacing(int(std::ceil(size.width())) + 4);
        text_ = new TextBlock(text, style);
        h->addWidget(text_);
        // Only the text is spoken; the symbol is decoration beside it.
        setAccessibleName(text);
        iconSize_ = size;
        // Kept for paintEvent, so that the symbol is drawn with the same ink opacity as the text.
        opacity_ = style.inkOpacity;
    }
    const std::string& symbol() const { return symbol_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF box(0, (height() - iconSize_.height()) / 2, iconSize_.width(), iconSize_.height());
        SymbolImage::paint(p, box, symbol_, Painting::primary(environment_, opacity_));
    }

private:
    std::string symbol_;
    // A copy, because painting goes on after the constructor has returned and the caller's
    // environment may be gone by then.
    ViewEnvironment environment_;
    TextBlock* text_ = nullptr;
    QSizeF iconSize_;
    double opacity_ = 1;
};

} // namespace

// A missing summary and one that the model did not write get the same line. The optional is tested
// first, so isFromModel is never read from an empty one.
std::string YourVoiceCardText::provenance(const std::optional<VoiceCardSummary>& summary) {
    // "your Mac" would be untrue here.
    return summary && summary->isFromModel ? "Written on this computer." : "Written from your numbers.";
}

// Branches on the same condition as provenance; the two must change together, or the symbol would
// contradict the words beside it.
std::string YourVoiceCardText::provenanceSymbol(const std::optional<VoiceCardSummary>& summary) {
    return summary && summary->isFromModel ? "lock.laptopcomputer" : "number";
}

std::string YourVoiceCardText::writeTitle(const std::optional<VoiceCardSummary>& summary) {
    return summary ? "Write it again" : "Write it";
}

// The reason is added as it stands, with no full stop after it, so it has to bring its own. A
// title "Planner" and the reason "You make lists." give "Your voice: Planner. You make lists."
std::string YourVoiceCardText::headerLabel(const VoiceProfile& profile) {
    return "Your voice: " + std::string(title(profile.persona)) + ". " + profile.reason;
}

// A summary passed while isGenerating is true is not shown as text, but it still decides the
// provenance line and whether the button says "Write it" or "Write it again".
YourVoiceCard::YourVoiceCard(VoiceProfile profile, std::optional<VoiceCardSummary> summary, bool isGenerating,
                             std::function<void()> onWrite, const ViewEnvironment& e, QWidget* parent)
    : QWidget(parent) {
    setObjectName("yourVoiceCard");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new EditorialCard(EditorialCardVariant::warm, EditorialColors::color(ColorToken::brandFill));
    card->setEnvironment(e);
    outer->addWidget(card);
    card->contentLayout()->setSpacing(16);

    // The header: the persona's mark beside what it is and why.
    auto* header = new QHBoxLayout;
    header->setSpacing(24);
    // The mark starts with the counter at 0, and showEvent counts up from there.
    mark_ = new PersonaMark(std::string(symbolName(profile.persona)), YourVoiceCardText::badgeSymbol,
                            EditorialColors::color(ColorToken::brandGraphic), 96, bounce_);
    mark_->setObjectName("personaMark");
    mark_->setEnvironment(e);
    header->addWidget(mark_, 0, Qt::AlignTop);
    auto* about = new QWidget;
    // The block counts as one text for assistive technology, so the accessible name set below has
    // to carry the label, the title and the reason together.
    markSingleElement(*about, QAccessible::StaticText);
    about->setObjectName("voiceHeader");
    auto* a = new QVBoxLayout(about);
    a->setContentsMargins(0, 0, 0, 0);
    a->setSpacing(8);
    a->addWidget(new TextBlock(QStringLiteral("Your voice"), EditorialStyles::label(e)));
    a->addWidget(new TextBlock(q(std::string(title(profile.persona))), EditorialStyles::pageTitle(e)));
    TextStyle reason = scaledReading(e);
    reason.ink = TextStyle::Ink::quiet;
    // The opacity follows the increased contrast setting, so the quieter reason adapts to it.
    reason.inkOpacity = EditorialType::quietInkOpacity(e.increaseContrast);
    a->addWidget(new TextBlock(q(profile.reason), reason));
    about->setAccessibleName(q(YourVoiceCardText::headerLabel(profile)));
    header->addWidget(about, 1, Qt::AlignTop);
    card->contentLayout()->addLayout(header);

    auto* divider = new EditorialDivider;
    divider->setEnvironment(e);
    card->addContent(divider);

    // The summary, or the row that says it is being written.
    auto* block = new QVBoxLayout;
    block->setSpacing(8);
    // One branch runs, so exactly one of progress_ and summaryText_ is set and the other stays
    // null. Callers of progressRow() and summaryText() must check for that.
    if (isGenerating) {
        progress_ = new QWidget;
        progress_->setObjectName("voiceSummaryProgress");
        auto* row = new QHBoxLayout(progress_);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        // Qt's widgets have no small spinning indicator: its busy bar stands in.
        auto* spinner = new QProgressBar;
        // A minimum and maximum that are both 0 put a QProgressBar into its busy state, which
        // moves without claiming any progress.
        spinner->setRange(0, 0);
        spinner->setTextVisible(false);
        spinner->setFixedSize(48, 6);
        spinner->setAccessibleName(QStringLiteral("Writing it now"));
        row->addWidget(spinner, 0, Qt::AlignVCenter);
        row->addWidget(new TextBlock(QStringLiteral("Writing it now…"), EditorialStyles::footnote(e)), 0,
                       Qt::AlignVCenter);
        row->addStretch(1);
        block->addWidget(progress_);
    } else {
        const TextStyle style = scaledReading(e);
        summaryText_ = new TextBlock(q(summary ? summary->text : profile.description), style);
        summaryText_->setObjectName("voiceSummary");
        // Caps the line length on a wide card; the left alignment below then leaves the spare
        // width on the right.
        summaryText_->setMaximumWidth(readingMeasure(e));
        block->addWidget(summaryText_, 0, Qt::AlignLeft);
    }
    auto* footer = new QHBoxLayout;
    footer->setSpacing(16);
    auto* provenance =
        new SymbolLine(YourVoiceCardText::provenanceSymbol(summary), q(YourVoiceCardText::provenance(summary)), e);
    provenance->setObjectName("voiceSummaryProvenance");
    footer->addWidget(provenance, 0, Qt::AlignVCenter);
    footer->addStretch(1);
    auto* write = new QuietButton(q(YourVoiceCardText::writeTitle(summary)), false, "arrow.clockwise");
    write->setObjectName("writeVoiceSummary");
    write->setEnvironment(e);
    // Disabled while a summary is being written, so a press cannot ask for a second one.
    write->setEnabled(!isGenerating);
    // The callback moves into the lambda, so the connection owns it for as long as the button
    // lives. The check is needed because calling an empty std::function throws.
    connect(write, &QAbstractButton::clicked, this, [onWrite = std::move(onWrite)] {
        if (onWrite) onWrite();
    });
    write_ = write;
    footer->addWidget(write, 0, Qt::AlignVCenter);
    block->addLayout(footer);
    card->contentLayout()->addLayout(block);
}

void YourVoiceCard::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Every appearance bounces the persona's mark.
    mark_->setBounce(++bounce_);
}

// Only exactly 1 has its own wording; zero takes the plural form like any larger count.
std::string CatchphraseCard::countText(std::int64_t count, const std::string& locale) {
    if (count == 1) return "Said once";
    return "Said " + InsightsWording::grouped(count, locale) + " times";
}

std::string CatchphraseCard::quoted(const std::string& phrase) { return "\u201C" + phrase + "\u201D"; }

CatchphraseCard::CatchphraseCard(std::optional<PhraseCount> phrase, const ViewEnvironment& e, QWidget* parent)
    : QWidget(parent) {
    markSingleElement(*this, QAccessible::StaticText);
    setObjectName("catchphraseCard");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new EditorialCard(EditorialCardVariant::plain, EditorialColors::color(ColorToken::brandFill));
    card->setEnvironment(e);
    card->setMinimumHeight(96);
    outer->addWidget(card);
    card->contentLayout()->setSpacing(8);
    card->addContent(new TextBlock(QStringLiteral("Catchphrase"), EditorialStyles::label(e)));
    // Built up beside the visible text and set as the card's accessible name at the end. It leaves
    // out the curly quotes: "to be honest", counted 12 times, is read as "Catchphrase: to be
    // honest. Said 12 times".
    std::string spoken = "Catchphrase: ";
    if (phrase) {
        card->addContent(new TextBlock(q(quoted(phrase->phrase)), EditorialStyles::quote(e)));
        const std::string count = countText(phrase->count, e.locale);
        card->addContent(new TextBlock(q(count), EditorialStyles::footnote(e)));
        spoken += phrase->phrase + ". " + count;
    } else {
        TextStyle style = EditorialStyles::readingText(e);
        style.ink = TextStyle::Ink::quiet;
        style.inkOpacity = EditorialType::quietInkOpacity(e.increaseContrast);
        // One string for both the visible line and the spoken name, so they stay the same.
        const char* none = "No phrase has turned up three times yet.";
        card->addContent(new TextBlock(QString::fromUtf8(none), style));
        spoken += none;
    }
    // Takes up the height left over when the text is shorter than the card's minimum of 96, which
    // keeps the lines together at the top.
    card->contentLayout()->addStretch(1);
    setAccessibleName(q(spoken));
}

} // namespace quillotte
