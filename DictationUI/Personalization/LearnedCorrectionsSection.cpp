/*
 * Draws the learned corrections section and turns its clicks into model operations. The section
 * listens to six values of the model; a change requests a rebuild, which clears the rows and makes
 * them again from the model's current state. Typed text goes straight into the model's mishearing
 * draft, so a form that is replaced in a rebuild starts with the same words. Each rule row keeps a
 * copy of its correction and acts on the model by id. Screen readers reach a row's buttons through
 * an accessible interface that a factory supplies.
 */
#include "DictationUI/Personalization/LearnedCorrectionsSection.h"

#include "DictationUI/Editorial/EditorialButtons.h"
#include "DictationUI/Kit/Fonts.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/RebuildWhenNoButtonIsDown.h"
#include "DictationUI/Kit/SingleElementAccessible.h"
#include "DictationUI/Kit/SwitchToggle.h"
#include "DictationUI/Kit/SymbolImage.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Personalization/DictionaryPaneModel.h"
#include "DictationUI/Personalization/PaneSection.h"
#include "DictationUI/Personalization/PersonalizationPaneTexts.h"

#include <QAccessible>
#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace quillotte {

using PersonalizationTypography::Role;

namespace {

// One example as heard above as fixed, 8 points in, with a 2-point bar in
// the quaternary ink down its leading edge.
class ExampleStack final : public QWidget {
public:
    // The bar takes the first 2 of these 8 points, which leaves 6 points clear between it and the
    // text.
    static constexpr int indent = 8;
    static constexpr int barWidth = 2;
    explicit ExampleStack(const ViewEnvironment& environment) : environment_(environment) {
        setObjectName("exampleStack");
        // The caller adds the sentences through layout(), so the layout has to be in place once
        // the constructor returns.
        auto* lines = new QVBoxLayout(this);
        lines->setContentsMargins(indent, 0, 0, 0);
        lines->setSpacing(2);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The bar is as tall as the widget, so it runs beside both sentences even when they wrap.
        // Its colour is resolved at each paint.
        painter.fillRect(QRectF(0, 0, barWidth, height()),
                         Painting::resolve(ColorToken::quaternaryLabel, environment_));
    }

private:
    // Held by value, because painting happens long after the constructor's reference may have
    // ended.
    ViewEnvironment environment_;
};

// A rule read out whole, its buttons offered as its actions.
class LearnedCorrectionRowAccessible final : public SingleElementAccessible {
public:
    explicit LearnedCorrectionRowAccessible(LearnedCorrectionRow* row)
        : SingleElementAccessible(row, QAccessible::ListItem), row_(row) {}

    // The names are read from the buttons on each call, so the offered actions match the buttons
    // the row was given for its rule's state.
    QStringList actionNames() const override {
        QStringList names;
        for (const auto* button : row_->actionButtons()) names << button->text();
        return names;
    }
    // Finds the button by its text, so the titles within a row must differ. click() runs the same
    // handler as the mouse and does nothing on a disabled button; an unknown name matches none and
    // is ignored.
    void doAction(const QString& action) override {
        for (auto* button : row_->actionButtons())
            if (button->text() == action) button->click();
    }

private:
    LearnedCorrectionRow* row_;
};

// Qt offers objects of many classes to a factory. The cast decides, not the class name, and a null
// result tells Qt that this factory does not answer for the object. Qt takes ownership of an
// interface that is returned.
QAccessibleInterface* accessibleRow(const QString&, QObject* object) {
    if (auto* row = dynamic_cast<LearnedCorrectionRow*>(object)) return new LearnedCorrectionRowAccessible(row);
    return nullptr;
}

// Puts a title, and a detail unless it is empty, beside a switch. The layout gives `toggle` the
// new box as its parent, and the box itself has no parent until the caller places it.
QWidget* labelledSwitch(QCheckBox* toggle, const QString& title, const QString& detail,
                        const ViewEnvironment& environment) {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(new TextBlock(title, PersonalizationTypography::style(Role::interfaceEmphasis, environment)));
    if (!detail.isEmpty())
        texts->addWidget(new TextBlock(detail, PersonalizationTypography::style(Role::interface, environment, true)));
    row->addLayout(texts, 1);
    // The switch has no text of its own, so without this a screen reader could not tell what it
    // turns on.
    toggle->setAccessibleName(title);
    // Aligned to the top, the switch stays beside the title when the detail wraps over several
    // lines.
    row->addWidget(toggle, 0, Qt::AlignTop);
    return box;
}

} // namespace

// --- The mishearing form ---

MishearingForm::MishearingForm(std::shared_ptr<DictionaryPaneModel> model, const ViewEnvironment& environment,
                               QWidget* parent)
    : QWidget(parent), model_(std::move(model)) {
    setObjectName("mishearingForm");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(8);
    // Starts from the model's draft, so a form that replaces another, for instance after a problem
    // was reported, shows the words already typed. Without a draft both fields take the default
    // values.
    const MishearingDraft draft = model_->mishearingDraft.get().value_or(MishearingDraft{});
    // Makes one text field and adds it to the layout at once, so the order of the calls is the
    // order on screen. The title serves both as placeholder and as accessible name, since a
    // placeholder disappears once there is text.
    auto field = [&](const char* name, const char* title, const char* hint, const std::string& text) {
        auto* edit = new QLineEdit(QString::fromStdString(text));
        edit->setObjectName(name);
        edit->setPlaceholderText(title);
        edit->setAccessibleName(title);
        edit->setAccessibleDescription(hint);
        edit->setFont(
            Fonts::systemFont(PersonalizationTypography::scaledSize(Role::reading, environment.readingScale)));
        giveRoundedBorder(*edit);
        layout->addWidget(edit);
        return edit;
    };
    heard_ = field("heard", "It hears", "The word Quillotte writes instead.", draft.heard);
    meant_ = field("meant", "You mean", "The word you actually said.", draft.meant);
    layout->addWidget(new TextBlock("Quillotte writes the word you mean when the sentence calls for it.",
                                    PersonalizationTypography::style(Role::interface, environment, true)));
    // Read once, while the form is built. The form does not listen for a new problem; the section
    // does, and builds a new form for it.
    if (const auto& problem = model_->mishearingProblem.get())
        layout->addWidget(
            new SymbolText("exclamationmark.triangle", QString::fromStdString(*problem), Role::interface, environment));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    const QFont buttonFont = Painting::font(PersonalizationTypography::style(Role::interface, environment));
    auto* cancel = new QPushButton("Cancel");
    cancel->setObjectName("cancelMishearing");
    cancel->setFont(buttonFont);
    add_ = new QPushButton("Add");
    add_->setObjectName("addMishearing");
    add_->setFont(buttonFont);
    buttons->addWidget(cancel);
    buttons->addWidget(add_);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    // Makes the handler for one field of the draft. The pointer to member selects the field, so
    // both text fields share the same code.
    auto writeField = [this](std::string MishearingDraft::*member) {
        return [this, member](const QString& text) {
            // The draft can be closed while this form still waits for the rebuild that removes it.
            // Text arriving then is dropped, as there is no draft to write to.
            if (!model_->mishearingDraft.get()) return;
            model_->mishearingDraft.mutate([&](auto& d) { (*d).*member = text.toStdString(); });
        };
    };
    // textEdited reports the user's typing but not text set by the program, so filling a field
    // from the draft never writes back to it.
    connect(heard_, &QLineEdit::textEdited, this, writeField(&MishearingDraft::heard));
    connect(meant_, &QLineEdit::textEdited, this, writeField(&MishearingDraft::meant));
    connect(cancel, &QPushButton::clicked, this, [this] { model_->cancelMishearing(); });
    connect(add_, &QPushButton::clicked, this, [this] { model_->start(model_->submitMishearing()); });
    // Reads the draft from the model instead of taking it as an argument, so the same check serves
    // the subscription and the direct call below. No draft means the button is off.
    auto enable = [this] {
        const auto& d = model_->mishearingDraft.get();
        add_->setEnabled(d && d->isComplete());
    };
    // The closure uses `this`, so the subscription is stored with the form.
    subscriptions_.push_back(model_->mishearingDraft.subscribe([enable](const auto&) { enable(); }));
    // Sets the button's first state, which would otherwise wait for the first change of the draft.
    enable();
}

// --- One rule ---

LearnedCorrectionRow::LearnedCorrectionRow(LearnedCorrection correction, std::shared_ptr<DictionaryPaneModel> model,
                                           const ViewEnvironment& environment, QWidget* parent)
    : QWidget(parent), correction_(std::move(correction)) {
    // A static local is initialised once per process, so the factory is installed with the first
    // row and later rows skip this step.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleRow);
        return true;
    }();
    (void)installed;
    setObjectName("learnedCorrectionRow");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(6);
    // The two sides, the arrow and the kind stand on one baseline.
    auto* header = new FirstBaselineRow(8);
    header->setObjectName("correctionHeader");
    auto* before = new TextBlock(QString::fromStdString(correction_.before),
                                 PersonalizationTypography::style(Role::span, environment));
    before->setObjectName("before");
    header->addItem({before, 1, 0, false, {}});
    // The arrow in the caption size and quiet ink, the corrected side bold.
    auto* arrow = quietSymbol("arrow.right", Role::caption, environment);
    arrow->setObjectName("becomes");
    arrow->setAccessibleName("becomes");
    header->addItem(baselineItem(arrow));
    // A copy of the style used for the left side with only the weight changed, so both sides keep
    // the same text size.
    TextStyle strong = PersonalizationTypography::style(Role::span, environment);
    strong.weight = 600;
    auto* after = new TextBlock(QString::fromStdString(correction_.afterText()), strong);
    after->setObjectName("after");
    header->addItem({after, 1, 0, false, {}});
    header->addSpacer(8, 0);
    auto* kind = new SymbolText(PersonalizationPaneTexts::kindSymbol(correction_.kind),
                                QString::fromStdString(correction_.kindLabel()), Role::caption, environment);
    kind->setObjectName("kind");
    header->addItem(baselineItem(kind));
    layout->addWidget(header);
    const std::string detail = PersonalizationPaneTexts::correctionDetail(correction_);
    if (!detail.empty())
        layout->addWidget(new TextBlock(QString::fromStdString(detail),
                                        PersonalizationTypography::style(Role::interface, environment, true)));
    if (auto note = PersonalizationPaneTexts::correctionNote(correction_))
        layout->addWidget(new TextBlock(QString::fromStdString(*note),
                                        PersonalizationTypography::style(Role::interface, environment, true)));
    // Shows at most two examples: a rule with five gets two stacks of two sentences each, and a
    // rule with none gets no stack.
    for (std::size_t i = 0; i < correction_.examples.size() && i < 2; ++i) {
        const auto& example = correction_.examples[i];
        auto* stack = new ExampleStack(environment);
        for (auto span : {LearnedCorrection::Example::Span::before, LearnedCorrection::Example::Span::after}) {
            auto* line =
                new TextBlock(QString::fromStdString(example.sentence(span)),
                              PersonalizationTypography::style(Role::interface, environment,
                                                               span == LearnedCorrection::Example::Span::before));
            line->setObjectName("example");
            stack->layout()->addWidget(line);
        }
        layout->addWidget(stack);
    }
    auto* actions = new QHBoxLayout;
    actions->setSpacing(12);
    // The handlers capture the id and the model and not the correction, so the model looks up the
    // rule by id when the click comes.
    const Uuid id = correction_.id;
    const QFont buttonFont = Painting::font(PersonalizationTypography::style(Role::interface, environment));
    // Adds one button that starts `operation` with this rule's id. accept, ignore and revert share
    // one signature, which lets a single helper serve them. The object name is the title in lower
    // case, so "Activate" becomes "activate". The order of the calls is the order on screen and
    // also the order of the accessible actions.
    auto button = [&](const char* title, auto operation) {
        auto* b = new QPushButton(title);
        b->setObjectName(QString::fromLatin1(title).toLower());
        b->setFont(buttonFont);
        connect(b, &QPushButton::clicked, this, [model, id, operation] { model->start(((*model).*operation)(id)); });
        actions->addWidget(b);
        actions_.push_back(b);
        return b;
    };
    // The state and the origin choose the buttons. A suggested rule that was learned gets Activate
    // and Ignore, an active one Revert and Ignore, and an ignored one that was learned just
    // Activate. A rule the user added never gets Activate: while suggested it has Ignore, and once
    // ignored it has no button.
    if (correction_.state != LearnedRuleState::active && !correction_.isUserAdded)
        button("Activate", &DictionaryPaneModel::accept);
    if (correction_.state == LearnedRuleState::active)
        button("Revert", &DictionaryPaneModel::revert)
            ->setToolTip("Puts the rule back to Suggested. Two reverts turn it off for good.");
    if (correction_.state != LearnedRuleState::ignored) button("Ignore", &DictionaryPaneModel::ignore);
    actions->addStretch(1);
    layout->addLayout(actions);
    // The row is read as a single element, so its name has to say what the labels inside it show.
    setAccessibleName(QString::fromStdString(PersonalizationPaneTexts::correctionAccessibilityLabel(correction_)));
    // The panel measures rows by width; never let it squeeze a rule below
    // its lines set once each.
    setMinimumHeight(sizeHint().height());
}

// --- The section ---

LearnedCorrectionsSection::LearnedCorrectionsSection(std::shared_ptr<DictionaryPaneModel> model,
                                                     const ViewEnvironment& environment, QWidget* parent)
    : QWidget(parent), model_(std::move(model)), environment_(environment) {
    setObjectName("learnedCorrections");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    section_ = new PaneSection("Learned corrections", std::nullopt, environment);
    layout->addWidget(section_);
    // Made before the subscriptions, since their closures call it. Changes request a rebuild
    // instead of running one, because the change often comes from a widget in the rows: a click on
    // a tab sets correctionTab, and rebuilding on the spot would clear that tab inside its own
    // click handler.
    deferredRebuild_ = new RebuildWhenNoButtonIsDown(this, [this] { rebuild(); });
    auto again = [this](const auto&) { deferredRebuild_->request(); };
    subscriptions_.push_back(model_->corrections.subscribe(again));
    subscriptions_.push_back(model_->correctionTab.subscribe(again));
    subscriptions_.push_back(model_->preferences.subscribe(again));
    subscriptions_.push_back(model_->capability.subscribe(again));
    // The problem is drawn inside the form, but the form reads it just once, so a new problem
    // needs a rebuild.
    subscriptions_.push_back(model_->mishearingProblem.subscribe(again));
    // Compares whether a draft is open with whether a form is shown. Opening gives true against
    // false and requests a rebuild, typing gives true against true and does nothing, and
    // cancelling gives false against true and requests one. A rebuild on each keystroke would
    // replace the field being typed in, and its cursor with it.
    subscriptions_.push_back(model_->mishearingDraft.subscribe([this](const auto& draft) {
        // Typing changes the draft; only its opening and closing redraw.
        if (draft.has_value() != (form_ != nullptr)) deferredRebuild_->request();
    }));
    // The first build runs directly, since there are no rows yet that could be in use.
    rebuild();
}

LearnedCorrectionsSection::~LearnedCorrectionsSection() = default;

// Clears the section and makes its rows again from top to bottom: the switches, the mishearing
// form or its button, the tabs, the rules of the chosen tab and the history note.
void LearnedCorrectionsSection::rebuild() {
    section_->clearRows();
    // These members point to widgets inside the rows just cleared, so they are reset along with
    // them. `form_` also tells the draft subscription whether a form is shown.
    tabs_.clear();
    form_ = nullptr;
    const auto& preferences = model_->preferences.get();

    auto* learn = new SwitchToggle(environment_);
    learn->setObjectName("learnsFromMyEdits");
    // Set before connecting, or a rebuild with this preference on would write the preferences back
    // and start a save.
    learn->setChecked(preferences.learnsFromMyEdits);
    connect(learn, &QCheckBox::toggled, this, [this](bool on) {
        // Takes the current preferences at the time of the click and changes one field, so another
        // preference changed since the rebuild is not overwritten with an old value.
        auto p = model_->preferences.get();
        p.learnsFromMyEdits = on;
        // Set before the save starts, because savePreferences takes no argument and has to find
        // the new value in the model. Setting it also requests the rebuild that enables or
        // disables the second switch.
        model_->preferences.set(p);
        model_->start(model_->savePreferences());
    });
    section_->addRow(labelledSwitch(
        learn, "Learn from my edits",
        "When you fix a dictation, the app remembers the pair. The same fix twice in two sessions is a suggestion. "
        "Three times with no undos, and it applies on its own.",
        environment_));
    if (model_->capability.get().canWatchEdits) {
        auto* watch = new SwitchToggle(environment_);
        watch->setObjectName("watchesEdits");
        watch->setChecked(preferences.watchesEdits);
        // With learning off the switch is greyed out but keeps its value, so the earlier choice is
        // back when learning is turned on again.
        watch->setEnabled(preferences.learnsFromMyEdits);
        connect(watch, &QCheckBox::toggled, this, [this](bool on) {
            auto p = model_->preferences.get();
            p.watchesEdits = on;
            model_->preferences.set(p);
            model_->start(model_->savePreferences());
        });
        section_->addRow(labelledSwitch(watch, "Also watch what I edit in other apps",
                                        "After the app inserts text, it watches that one field for two minutes and "
                                        "keeps only the words that changed. Never the rest of the field, never a "
                                        "password field.",
                                        environment_));
    }

    if (model_->mishearingDraft.get()) {
        form_ = new MishearingForm(model_, environment_);
        section_->addRow(form_);
    } else {
        auto* add = new QuietButton("Add a mishearing", false, "plus");
        add->setObjectName("addAMishearing");
        add->setAccessibleDescription("Opens two fields: a word Quillotte hears, and the word you mean.");
        connect(add, &QAbstractButton::clicked, this, [this] { model_->beginMishearing(); });
        // The stretch in this holder keeps the button at its natural width on the leading side
        // instead of letting it fill the row.
        auto* holder = new QWidget;
        auto* h = new QHBoxLayout(holder);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(add);
        h->addStretch(1);
        section_->addRow(holder);
    }

    auto* picker = new QWidget;
    picker->setObjectName("show");
    picker->setAccessibleName("Show");
    auto* segments = new QHBoxLayout(picker);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    // A button group is exclusive by default, so checking one segment unchecks the one before.
    auto* group = new QButtonGroup(picker);
    for (LearnedRuleState state : {LearnedRuleState::suggested, LearnedRuleState::active, LearnedRuleState::ignored}) {
        auto* segment = new QToolButton;
        segment->setText(QString::fromStdString(
            PersonalizationPaneTexts::tabTitle(state, model_->correctionCount(state), environment_.locale)));
        segment->setCheckable(true);
        segment->setChecked(model_->correctionTab.get() == state);
        group->addButton(segment);
        // Connected to clicked and not to toggled: setChecked above and the group's unchecking of
        // the former segment both emit toggled, which would set the tab to a state the user did
        // not choose.
        connect(segment, &QToolButton::clicked, this, [this, state] { model_->correctionTab.set(state); });
        segments->addWidget(segment);
        tabs_.push_back(segment);
    }
    segments->addStretch(1);
    section_->addRow(picker);

    // The list is returned by value, so the rows are built from a copy that later changes of the
    // model do not touch.
    const auto shown = model_->correctionsInTab(model_->correctionTab.get());
    if (shown.empty())
        section_->addRow(
            new SymbolText("text.magnifyingglass",
                           QString::fromStdString(PersonalizationPaneTexts::emptyTab(model_->correctionTab.get())),
                           Role::interface, environment_));
    for (const auto& correction : shown) section_->addRow(new LearnedCorrectionRow(correction, model_, environment_));

    // A count of zero leaves the note out altogether.
    if (const auto count = model_->suggestedFromHistoryCount(); count > 0) {
        auto* note = new QWidget;
        note->setObjectName("historyNote");
        auto* lines = new QVBoxLayout(note);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(2);
        auto* title = new SymbolText(
            "sparkles", QString::fromStdString(PersonalizationPaneTexts::historyNoteTitle(count, environment_.locale)),
            Role::interfaceEmphasis, environment_, false);
        lines->addWidget(title);
        // Both lines stand beside the symbol, the second under the first.
        auto* detail = new TextBlock(PersonalizationPaneTexts::historyNoteDetail,
                                     PersonalizationTypography::style(Role::interface, environment_, true));
        detail->setObjectName("historyNoteDetail");
        auto* beside = new QHBoxLayout;
        // The indent is read from the title's own layout instead of being a fixed number, so the
        // detail follows when the room left for the symbol changes.
        beside->setContentsMargins(title->layout()->contentsMargins().left(), 0, 0, 0);
        beside->addWidget(detail, 1);
        lines->addLayout(beside);
        section_->addRow(note);
    }
}

} // namespace quillotte
