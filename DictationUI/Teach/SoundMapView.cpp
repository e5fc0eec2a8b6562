/*
 * Builds the sound map page from its model as a column: a header, then cards for missed words,
 * mishearing pairs and sounds where the map has them, then the problem line and the host's own
 * views. A button click spawns the model's coroutine on the main executor; the model's observables
 * then ask for a redraw, and rebuild() throws the old content away and builds all of it anew. No
 * row is updated in place, so whatever has to survive a redraw lives in the model or in the host's
 * views. Those views are lent to the layout and must be taken out before the old content is
 * deleted.
 */
#include "DictationUI/Teach/SoundMapView.h"

#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Teach/TeachStrings.h"
#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Design/EditorialType.h"
#include "DictationUI/Editorial/EditorialCard.h"
#include "DictationUI/Guide/GuideView.h"
#include "DictationUI/Kit/BorderedButton.h"
#include "DictationUI/Kit/FirstBaselineRow.h"
#include "DictationUI/Kit/HeadingAccessible.h"
#include "DictationUI/Kit/HiddenAccessible.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/RebuildWhenNoButtonIsDown.h"
#include "DictationUI/Kit/SingleElementAccessible.h"
#include "DictationUI/Kit/SymbolImage.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Teach/CoverageRingView.h"
#include "DictationUI/Teach/SoundMapCopy.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quillotte {

namespace {
using Key = TeachStrings::Key;

QString q(const std::string& text) { return QString::fromStdString(text); }

TextBlock* text(const std::string& content, const TextStyle& style, QWidget* parent) {
    return new TextBlock(q(content), style, parent);
}

// The done text with a check mark before it, in the row title's type and
// ink: a label, not a control.
class DoneMark final : public QWidget {
public:
    // Font and ink are fixed here; a changed environment reaches the mark by way of rebuild(),
    // which makes a new one.
    DoneMark(const QString& title, const TextStyle& style, const ViewEnvironment& environment, QWidget* parent)
        : QWidget(parent), title_(title), font_(Painting::font(style)), ink_(Painting::primary(environment)) {
        setAttribute(Qt::WA_TranslucentBackground);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override {
        const QFontMetricsF metrics(font_);
        // pixelSize() is -1 for a font set in points, hence the fallback to the point size.
        // paintEvent() must work out the symbol's size the same way, or the title would not fit
        // the width given here.
        const QSizeF symbol = SymbolImage::sizeFor(font_.pixelSize() > 0 ? font_.pixelSize() : font_.pointSizeF());
        return {int(std::ceil(symbol.width() + gap + metrics.horizontalAdvance(title_))),
                int(std::ceil(std::max(metrics.height(), symbol.height())))};
    }
    // Where the title's baseline stands at a height.
    double baselineAt(int height) const {
        const QFontMetricsF metrics(font_);
        // The same sum as the y that paintEvent() draws at, so the row can line the title up with
        // its neighbours. With a height of 20, a line height of 16 and an ascent of 12 it gives 2
        // + 12 = 14. Change both together.
        return (height - metrics.height()) / 2 + metrics.ascent();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QFontMetricsF metrics(font_);
        const QSizeF symbol = SymbolImage::sizeFor(font_.pixelSize() > 0 ? font_.pixelSize() : font_.pointSizeF());
        SymbolImage::paint(painter, QRectF(QPointF(0, (height() - symbol.height()) / 2), symbol), "checkmark", ink_);
        painter.setFont(font_);
        painter.setPen(ink_);
        painter.drawText(QPointF(symbol.width() + gap, (height() - metrics.height()) / 2 + metrics.ascent()), title_);
    }

private:
    static constexpr double gap = 4;
    QString title_;
    QFont font_;
    QColor ink_;
};

// The masthead, the coverage row and each sound row: one element for a
// screen reader, read by its lines together; the masthead is the page's
// heading.
class CombinedLines final : public QWidget {
public:
    CombinedLines(QAccessible::Role role, QWidget* parent = nullptr) : QWidget(parent), role_(role) {}
    QAccessible::Role role() const { return role_; }

private:
    QAccessible::Role role_;
};

class CombinedLinesAccessible final : public SingleElementAccessible {
public:
    explicit CombinedLinesAccessible(CombinedLines* lines) : SingleElementAccessible(lines, lines->role()) {}
};

QAccessibleInterface* accessibleLines(const QString&, QObject* object) {
    // The class has no Q_OBJECT, so the class name Qt passes in cannot tell it from a plain
    // QWidget; the cast does. Returning null for other objects lets Qt go on to other factories.
    if (auto* lines = dynamic_cast<CombinedLines*>(object)) return new CombinedLinesAccessible(lines);
    return nullptr;
}

QString joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& part : parts) out += (out.empty() ? "" : ", ") + part;
    return q(out);
}

QVBoxLayout* column(QWidget* widget, int spacing, int margin = 0) {
    auto* layout = new QVBoxLayout(widget);
    layout->setSpacing(spacing);
    layout->setContentsMargins(margin, margin, margin, margin);
    return layout;
}
} // namespace

SoundMapView::SoundMapView(std::shared_ptr<SoundMapModel> model, MainExecutor& main, bool isPhone, HostViews host,
                           QWidget* parent)
    : QWidget(parent), model_(std::move(model)), main_(main), isPhone_(isPhone), host_(host), layout_(column(this, 24)),
      deferredRebuild_(new RebuildWhenNoButtonIsDown(this, [this] { rebuild(); })) {
    // Accessibility factories are installed for the whole program, so the static makes this happen
    // once however many views are created.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleLines);
        return true;
    }();
    (void)installed;
    setAccessibleName(q(TeachStrings::text(Key::mapTitle)));
    // From here on the host's views are children of this view, and Qt deletes them along with it.
    // Each of the three may be null.
    for (QWidget* view : {host_.strip, host_.door, host_.again})
        if (view) view->setParent(this);
    // Changes go through deferredRebuild_ and not straight to rebuild(), because a rebuild
    // replaces the row buttons, one of which may be in the middle of a click.
    const auto redraw = [this](const auto&) { deferredRebuild_->request(); };
    subscriptions_.push_back(model_->addedWords.subscribe(redraw));
    subscriptions_.push_back(model_->acceptedPairs.subscribe(redraw));
    subscriptions_.push_back(model_->problem.subscribe(redraw));
    // Called directly, since there are no earlier buttons to wait for; content_ is in place when
    // the constructor ends.
    rebuild();
}

SoundMapView::~SoundMapView() = default;

void SoundMapView::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    // Styles, inks and the locale are read while the widgets are being built, so a new environment
    // needs a full rebuild.
    deferredRebuild_->request();
}

void SoundMapView::rebuild() {
    // The host's views outlive every redraw.
    for (QWidget* view : {host_.strip, host_.door, host_.again})
        if (view) {
            // The strip sits inside the old header, within content_, and would be deleted with it
            // if it were not moved back to this view first. The door and the second view are
            // direct items of layout_ and have to leave it before they are inserted again.
            layout_->removeWidget(view);
            view->setParent(this);
        }
    if (content_) {
        layout_->removeWidget(content_);
        content_->hide();
        // Deletion waits for the event loop, because a redraw can be reached from the click of a
        // button inside this very content. Hiding it first keeps the old page from showing
        // together with the new one until then.
        content_->deleteLater();
    }
    content_ = new QWidget(this);
    auto* page = column(content_, 24);
    page->addWidget(header());

    const SoundMap& map = model_->map();
    if (!map.missedWords.empty()) {
        std::vector<QWidget*> rows;
        for (const MissedWord& word : map.missedWords) {
            // The same test as the model's wordsToAdd(), so the button for all words covers just
            // those rows that offer a button of their own. A word without a heard text gets a
            // plain row, or the done mark if it is already in the dictionary.
            const bool canAdd = word.heard && !word.heard->empty();
            rows.push_back(actionRow(word.word, SoundMapCopy::wordMeta(word.missed, word.said, word.heard),
                                     model_->isAdded(word), TeachStrings::text(Key::wordsAdded),
                                     canAdd ? std::optional(TeachStrings::text(Key::wordsAdd)) : std::nullopt,
                                     [model = model_, w = word.word] { return model->add(w); }));
        }
        // Built as the last item of the words card and absent below two addable words. It is made
        // without a parent, like the rows; adding it to the card's layout gives it one.
        if (const auto addAll = model_->addAllTitle()) {
            auto* button = new BorderedButton(q(*addAll));
            button->setObjectName(QStringLiteral("teach.map.addAll"));
            button->setAccessibleName(q(*addAll));
            // The list of words is worked out when the coroutine runs, not when the button is
            // built, so words added in between are not written again.
            connect(button, &QAbstractButton::clicked, this, [this] { spawnDetached(main_, model_->addAll()); });
            rows.push_back(button);
        }
        page->addWidget(card("words", TeachStrings::text(Key::wordsTitle), rows, TeachStrings::text(Key::wordsFooter)));
    }
    if (!map.pairs.empty()) {
        std::vector<QWidget*> rows;
        for (const MishearingPair& pair : map.pairs)
            rows.push_back(actionRow(TeachStrings::fill(Key::pairsHears, {pair.heard}),
                                     TeachStrings::fill(Key::pairsMean, {pair.meant}), model_->isAccepted(pair),
                                     TeachStrings::text(Key::pairsAccepted), TeachStrings::text(Key::pairsAccept),
                                     [model = model_, pair] { return model->accept(pair); }));
        page->addWidget(card("pairs", TeachStrings::text(Key::pairsTitle), rows, TeachStrings::text(Key::pairsFooter)));
    }
    std::vector<QWidget*> sounds;
    for (const SoundLead& lead : map.sounds) {
        // One element for a screen reader: the two texts are shown separately, but the row's
        // accessible name below joins them as "example, ratio".
        auto* row = new CombinedLines(QAccessible::StaticText);
        row->setObjectName(QStringLiteral("teach.map.sound"));
        auto* lines = column(row, 2);
        const std::string example = TeachStrings::fill(Key::soundsExample, {lead.sound, lead.example});
        const std::string ratio = SoundMapCopy::ratioPhrase(lead.ratio);
        lines->addWidget(text(example, EditorialStyles::rowTitle(environment_), row));
        lines->addWidget(text(ratio, EditorialStyles::footerText(environment_), row));
        row->setAccessibleName(joined({example, ratio}));
        sounds.push_back(row);
    }
    if (!sounds.empty())
        page->addWidget(
            card("sounds", TeachStrings::text(Key::soundsTitle), sounds, TeachStrings::text(Key::soundsFooter)));

    // Stands below the cards while the last write has failed; the next success clears the model's
    // problem and the redraw leaves the line out.
    if (const auto& problem = model_->problem.get()) {
        TextStyle style = EditorialStyles::readingText(environment_);
        style.ink = TextStyle::Ink::quiet;
        style.inkOpacity = EditorialType::quietInkOpacity(environment_.increaseContrast);
        auto* line = text(*problem, style, content_);
        line->setObjectName(QStringLiteral("teach.map.problem"));
        page->addWidget(line);
    }
    layout_->insertWidget(0, content_);
    // The new content takes index 0 and the host's views follow in order. A missing door does not
    // use up an index, so the other view then lands at 1.
    int at = 1;
    for (QWidget* view : {host_.door, host_.again})
        if (view) {
            layout_->insertWidget(at++, view);
            view->show();
        }
    // Done once everything is in place, so that it reaches all widgets under content_, the strip
    // in the header among them. The door and the other host view lie outside content_ and are not
    // covered by this call.
    propagateEnvironment(content_, environment_);
    content_->show();
    updateGeometry();
}

QWidget* SoundMapView::header() {
    QWidget* holder = nullptr;
    QVBoxLayout* stack = nullptr;
    // This flag decides the layout only. The wording ("tap" or "click") follows isPhone in the
    // model's inputs, so the two must be given the same value by whoever creates both.
    if (isPhone_) {
        holder = new QWidget;
        stack = column(holder, 16);
    } else {
        auto* card = new EditorialCard(EditorialCardVariant::warm, EditorialColors::color(ColorToken::brandFill));
        holder = card;
        stack = card->contentLayout();
        stack->setSpacing(16);
    }
    holder->setObjectName(QStringLiteral("teach.map.header"));

    auto* masthead = new CombinedLines(QAccessible::Heading, holder);
    masthead->setObjectName(QStringLiteral("teach.map.masthead"));
    auto* row = new QHBoxLayout(masthead);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    auto* lines = new QWidget(masthead);
    auto* linesLayout = column(lines, 8);
    // The locale comes from the environment, so the date in this line changes with it on the next
    // rebuild.
    const std::string eyebrow = model_->eyebrow(TimeZone::current(), environment_.locale);
    linesLayout->addWidget(text(eyebrow, EditorialStyles::label(environment_), lines));
    auto* wordsLine = text(model_->wordsLine(), EditorialStyles::pageTitle(environment_), lines);
    markHeading(*wordsLine);
    linesLayout->addWidget(wordsLine);
    auto* headline = text(model_->headline(), EditorialStyles::sectionTitle(environment_), lines);
    headline->setObjectName(QStringLiteral("teach.map.headline"));
    linesLayout->addWidget(headline);
    TextStyle quiet = EditorialStyles::readingText(environment_);
    quiet.ink = TextStyle::Ink::quiet;
    quiet.inkOpacity = EditorialType::quietInkOpacity(environment_.increaseContrast);
    // Collects the texts in the order they are shown, since the masthead is read as one heading by
    // its joined name. A line added to the masthead must be added here too, or a screen reader
    // will not hear it.
    std::vector<std::string> spoken{eyebrow, model_->wordsLine(), model_->headline()};
    if (const auto unread = model_->unreadLine()) {
        linesLayout->addWidget(text(*unread, quiet, lines));
        spoken.push_back(*unread);
    }
    row->addWidget(lines, 1);
    row->addWidget(new GuideView(44, GuideExpression::pleased), 0, Qt::AlignTop);
    masthead->setAccessibleName(joined(spoken));
    stack->addWidget(masthead);

    if (const auto coverage = model_->coverageLine()) {
        auto* coverageRow = new CombinedLines(QAccessible::StaticText, holder);
        coverageRow->setObjectName(QStringLiteral("teach.map.coverage"));
        auto* layout = new QHBoxLayout(coverageRow);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(16);
        // The fallback of 0 is never reached: coverageLine() has a value only when coveredSounds
        // has one.
        layout->addWidget(new CoverageRingView(model_->inputs().coveredSounds.value_or(0), 44), 0, Qt::AlignVCenter);
        layout->addWidget(text(*coverage, quiet, coverageRow), 1, Qt::AlignVCenter);
        coverageRow->setAccessibleName(q(*coverage));
        stack->addWidget(coverageRow);
    }
    if (host_.strip) {
        // Adding the strip to this layout moves it into the header, which is why rebuild() has to
        // pull it out again. Qt hides a widget whose parent changes, so it must be shown afresh.
        stack->addWidget(host_.strip);
        host_.strip->show();
    }
    stack->addWidget(text(TeachStrings::text(Key::mapStripCaption), EditorialStyles::footerText(environment_), holder));
    return holder;
}

QWidget* SoundMapView::card(const char* name, const std::string& title, const std::vector<QWidget*>& items,
                            const std::string& footer) {
    auto* card = new EditorialCard(EditorialCardVariant::plain, EditorialColors::color(ColorToken::brandFill));
    // showsCard() finds a card by this name, so the prefix has to be the same in both places.
    card->setObjectName(QStringLiteral("teach.map.card.") + QLatin1String(name));
    // The stack is inset inside the card, whose own padding comes on top.
    auto* inner = new QWidget(card);
    // This name shares the cards' prefix, so "stack" must not be used as a card's own name:
    // showsCard("stack") is true as soon as there is a card at all.
    inner->setObjectName(QStringLiteral("teach.map.card.stack"));
    const int inset = isPhone_ ? 20 : 16;
    auto* stack = column(inner, 16, inset);
    auto* heading = text(title, EditorialStyles::sectionTitle(environment_), inner);
    markHeading(*heading);
    stack->addWidget(heading);
    // A button keeps its own width at the leading edge; rows take the width.
    for (QWidget* item : items)
        stack->addWidget(item, 0, dynamic_cast<QAbstractButton*>(item) ? Qt::AlignLeft : Qt::Alignment());
    stack->addWidget(text(footer, EditorialStyles::footerText(environment_), inner));
    card->addContent(inner);
    return card;
}

QWidget* SoundMapView::actionRow(const std::string& title, const std::string& detail, bool done,
                                 const std::string& doneText, const std::optional<std::string>& action,
                                 std::function<Task<void>()> start) {
    // The title, the done mark and the button stand on the title's baseline.
    auto* row = new FirstBaselineRow(16);
    row->setObjectName(QStringLiteral("teach.map.row"));
    auto* lines = new QWidget;
    auto* linesLayout = column(lines, 2);
    auto* titleText = text(title, EditorialStyles::rowTitle(environment_), lines);
    linesLayout->addWidget(titleText);
    linesLayout->addWidget(text(detail, EditorialStyles::footerText(environment_), lines));
    FirstBaselineRow::Item linesItem;
    linesItem.widget = lines;
    linesItem.priority = 1;
    // The baseline depends on the width because the title is laid out for it. The column has no
    // margins, so the ascent measured from the title's top also holds for the whole item; a top
    // margin would put the row out of line.
    linesItem.baseline = [titleText](int width, int) { return titleText->layoutFor(width).ascent; };
    row->addItem(std::move(linesItem));
    // The flexible space takes back the row's spacing, so 16 points is the least gap.
    row->addSpacer(-16, 0);
    std::string label = title + ", " + detail;
    // Done wins over the action: pairs pass an action text even once accepted, and their button
    // gives way to the mark here. With neither, the row is text only and start is dropped unused.
    if (done) {
        // The row's label says it is done.
        auto* mark = new DoneMark(q(doneText), EditorialStyles::rowTitle(environment_), environment_, nullptr);
        // The mark's text goes into the row's label below instead, so it is not read twice.
        hideFromAccessibility(*mark);
        mark->setObjectName(QStringLiteral("teach.map.done"));
        FirstBaselineRow::Item markItem;
        markItem.widget = mark;
        markItem.fixedWidth = true;
        markItem.baseline = [mark](int, int height) { return mark->baselineAt(height); };
        row->addItem(std::move(markItem));
        label += ", " + doneText;
    } else if (action) {
        auto* button = new BorderedButton(q(*action));
        button->setObjectName(QStringLiteral("teach.map.action"));
        // Joined with the title because the buttons of a card share one caption; a screen reader
        // can then tell them apart.
        button->setAccessibleName(q(*action + ", " + title));
        // Nothing runs until the click, when start() creates the task. The callbacks made in
        // rebuild() hold the model and their word or pair by value, so they do not lean on the
        // map. The executor is held by reference and has to outlive this view.
        connect(button, &QAbstractButton::clicked, this,
                [this, start = std::move(start)] { spawnDetached(main_, start()); });
        FirstBaselineRow::Item buttonItem;
        buttonItem.widget = button;
        buttonItem.fixedWidth = true;
        buttonItem.baseline = [button](int, int height) { return button->baselineAt(height); };
        row->addItem(std::move(buttonItem));
    }
    row->setAccessibleName(q(label));
    return row;
}

std::vector<QAbstractButton*> SoundMapView::buttons() const {
    std::vector<QAbstractButton*> out;
    if (!content_) return out;
    // Searches the current content only, so old content still waiting for deletion is left out, as
    // are buttons in the door and the other host view. Buttons in the strip count, since it sits
    // in the header.
    for (QAbstractButton* button : content_->findChildren<QAbstractButton*>())
        if (button->isEnabled() && button->isVisibleTo(content_)) out.push_back(button);
    return out;
}

bool SoundMapView::showsCard(const char* name) const {
    // The search goes through all levels below content_, so it finds cards however deep the layout
    // nests them.
    return content_ && content_->findChild<QWidget*>(QStringLiteral("teach.map.card.") + QLatin1String(name));
}

} // namespace quillotte
