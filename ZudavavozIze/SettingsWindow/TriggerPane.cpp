/*
 * Builds the trigger page and keeps it in step with the settings. The constructor makes the
 * lasting sections; redrawStart throws away and rebuilds the first section when the trigger kind
 * changes, and redrawEditChord replaces only the row that reports a problem. Parts holds the
 * widgets these methods and the subscriptions reach later. Controls write settings, and the
 * subscriptions carry the change back to the widgets, so a choice made here and one made elsewhere
 * take the same path.
 */
#include "ZudavavozIze/SettingsWindow/TriggerPane.h"

#include "DictationCore/Hotkey/EditChordText.h"
#include "DictationCore/Hotkey/TriggerDescriptor.h"
#include "DictationUI/Editorial/EditorialPage.h"
#include "DictationUI/Editorial/EditorialRows.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Settings/SettingsEditorial.h"
#include "ZudavavozIze/Settings/AppSettings.h"
#include "ZudavavozIze/SettingsWindow/ChordRecorderRow.h"
#include "ZudavavozIze/SettingsWindow/SettingsBinding.h"
#include "ZudavavozIze/SettingsWindow/TriggerPaneModel.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace quillotte {

namespace {
QString qs(const std::string& text) { return QString::fromStdString(text); }
} // namespace

// Plain pointers to widgets that Qt's parent chain owns. A null recorder, desktopShortcut or
// problemRow means the page has no such row now. When a section or row is replaced, its pointers
// must be cleared or overwritten in the same step, or a later subscription would reach a deleted
// widget.
class TriggerPane::Parts {
public:
    SettingsSection* start = nullptr;
    SettingsChooserRow* kind = nullptr;
    ChordRecorderRow* recorder = nullptr;
    EditorialValueRow* rightNow = nullptr;
    TextBlock* desktopShortcut = nullptr;
    SettingsSection* edit = nullptr;
    SettingsChooserRow* editChord = nullptr;
    QWidget* problemRow = nullptr;
    QVBoxLayout* startLayout = nullptr;
};

TriggerPane::TriggerPane(Services services, QWidget* parent)
    : QWidget(parent), s_(std::move(services)), p_(std::make_unique<Parts>()) {
    setObjectName(QStringLiteral("triggerPane"));
    AppSettings& settings = *s_.settings;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* page = new EditorialPage(settingsPageLayout(), this);
    layout->addWidget(page);

    // How you start a dictation: rebuilt when the kind changes.
    auto* startHolder = new QWidget;
    // The holder keeps the first place on the page. A rebuilt section goes into this layout and so
    // stays above the sections added after it.
    p_->startLayout = new QVBoxLayout(startHolder);
    p_->startLayout->setContentsMargins(0, 0, 0, 0);
    page->addContent(startHolder);

    auto* hold = new SettingsSection(QStringLiteral("How long to hold"));
    const std::int64_t held = settings.holdThresholdMilliseconds.get();
    // The end labels repeat the range's 120 and 600 as text, so the two must be changed together.
    auto* slider = new SettingsSliderRow(
        QStringLiteral("Hold threshold"), double(held), {120, 600, 5}, qs(TriggerPaneModel::holdText(held)),
        qs(TriggerPaneModel::holdAccessibilityValue(held)), QStringLiteral("120"), QStringLiteral("600"),
        [&settings](double value) { settings.holdThresholdMilliseconds = TriggerPaneModel::storedHold(value); });
    slider->setObjectName(QStringLiteral("holdThreshold"));
    SettingsBinding::keep(slider, settings.holdThresholdMilliseconds.subscribe([slider](const std::int64_t& ms) {
        slider->setValue(double(ms));
        slider->setValueText(qs(TriggerPaneModel::holdText(ms)), qs(TriggerPaneModel::holdAccessibilityValue(ms)));
    }));
    hold->addRow(slider);
    // Alt-Tab is the Linux desktop's application switch, where the Mac has Command-Tab.
    hold->setFooter(new SettingsFooterText(QStringLiteral(
        "A press shorter than this starts nothing, so a quick Alt-Tab does not begin a dictation.")));
    page->addContent(hold);

    p_->edit = new SettingsSection(QStringLiteral("Edit selected text by voice"));
    p_->edit->addRow(SettingsBinding::switchRow(settings.editByVoiceEnabled, QStringLiteral("Turn on the second chord")));
    std::vector<SettingsChooserRow::Choice> chords;
    // Marks the stored chord as the current choice. If the stored chord is not among those
    // offered, no choice is marked.
    for (const auto& chord : TriggerPaneModel::editChords())
        chords.push_back({qs(EditChordText::chordSpokenText(chord)), chord == settings.editByVoiceChord.get()});
    p_->editChord = new SettingsChooserRow(QStringLiteral("Chord"), std::nullopt,
                                           qs(EditChordText::chordSpokenText(settings.editByVoiceChord.get())), chords,
                                           [&settings](std::size_t i) {
                                               // The index counts in the list the choices were made
                                               // from, so editChords() must return the same order
                                               // at every call.
                                               settings.editByVoiceChord = TriggerPaneModel::editChords()[i];
                                           });
    p_->editChord->setObjectName(QStringLiteral("editChord"));
    p_->edit->addRow(p_->editChord);
    p_->edit->setFooter(
        new SettingsFooterText(QStringLiteral("Hold the chord, say what to change, and the selected text is rewritten.")));
    page->addContent(p_->edit);

    auto* ready = new SettingsSection(QStringLiteral("Always ready"));
    ready->addRow(SettingsBinding::switchRow(settings.alwaysReady, QStringLiteral("Keep the microphone warm")));
    ready->addRow(SettingsBinding::switchRow(settings.showsWordsWhileSpeaking, QStringLiteral("Show words while I speak")));
    // No orange dot marks an open microphone on this desktop, so the footer does not promise one.
    ready->setFooter(new SettingsFooterText(QStringLiteral(
        "Keeps the microphone always open. When off, it opens while you hold the key. Words appear as you talk. The "
        "final text still lands when you let go.")));
    page->addContent(ready);
    // No rows for what the fn key is set to do: a Linux desktop keeps no
    // setting for it (the key is mostly handled in the keyboard itself), so
    // there is nothing to read, nothing to fix, and no grants to re-read
    // when the pane appears.

    SettingsBinding::keep(this, settings.triggerKind.subscribe([this](const TriggerKind&) { redrawStart(); }));
    // A new chord changes only texts, in place, so the section and its recorder survive. The
    // checks are needed because the recorder and the desktop note exist only in some states. An
    // existing note label stands for a yes from triggerIsDesktopShortcut, hence the true; if there
    // is no note any more, the label is emptied and its row stays until the next redrawStart.
    SettingsBinding::keep(this, settings.triggerChord.subscribe([this](const std::string&) {
        if (p_->rightNow) p_->rightNow->setValue(qs(TriggerPaneModel::rightNow(*s_.settings)));
        if (p_->desktopShortcut)
            p_->desktopShortcut->setText(qs(TriggerPaneModel::desktopShortcutNote(*s_.settings, true).value_or("")));
        if (p_->recorder) p_->recorder->display()->setText(qs(p_->recorder->model().displayText()));
    }));
    SettingsBinding::keep(this, settings.editByVoiceEnabled.subscribe([this](const bool&) { redrawEditChord(); }));
    SettingsBinding::keep(this, settings.editByVoiceChord.subscribe([this](const std::string& chord) {
        p_->editChord->setValue(qs(EditChordText::chordSpokenText(chord)),
                                choiceIndex(TriggerPaneModel::editChords(), chord));
    }));
    // Null when the service did not exist as the pane was built; this pane then never watches for
    // a problem.
    if (s_.editByVoiceProblem)
        SettingsBinding::keep(this,
                              s_.editByVoiceProblem->subscribe(
                                  [this](const std::optional<HotkeyMonitorAvailability>&) { redrawEditChord(); }));
    // These two calls finish the page: the first fills the empty holder, the second sets the
    // chooser's enabled state and adds a problem row if there is one. They need startLayout, edit
    // and editChord, all set above.
    redrawStart();
    redrawEditChord();
}

// Defaulted here, where Parts is a complete type, as the unique_ptr needs to delete it.
TriggerPane::~TriggerPane() = default;

// Null unless the trigger kind is a chord. Do not keep the pointer: the next redrawStart replaces
// or drops it.
ChordRecorderRow* TriggerPane::chordRecorder() const { return p_->recorder; }

void TriggerPane::redrawStart() {
    AppSettings& settings = *s_.settings;
    // The first section follows the kind.
    if (p_->start) {
        // Hidden at once but deleted later, because this can run from a choice in the old
        // section's own chooser, and deleting that widget inside its handler would pull it away
        // while in use.
        p_->start->hide();
        p_->start->deleteLater();
        // The old recorder goes with its section. Another kind makes no new one, and the
        // triggerChord subscription must then find null.
        p_->recorder = nullptr;
    }
    p_->start = new SettingsSection(QStringLiteral("How you start a dictation"));
    const TriggerKind kind = settings.triggerKind.get();
    const auto kinds = TriggerPaneModel::offeredKinds(kind);
    std::vector<SettingsChooserRow::Choice> choices;
    for (TriggerKind offered : kinds) choices.push_back({qs(TriggerPaneModel::kindLabel(offered)), offered == kind});
    // The handler captures its own copy of kinds, so the index picks from the very list the
    // choices were made from, even though offeredKinds depends on the current kind.
    p_->kind = new SettingsChooserRow(QStringLiteral("Trigger"), qs(TriggerPaneModel::kindDetail(kind)),
                                      qs(TriggerPaneModel::kindLabel(kind)), choices,
                                      [&settings, kinds](std::size_t i) { settings.triggerKind = kinds[i]; });
    p_->kind->setObjectName(QStringLiteral("triggerKind"));
    p_->start->addRow(p_->kind);
    if (kind == TriggerKind::chord) {
        // The model reaches the setting only through these functions: one reads the stored chord,
        // one writes it, and one tells whether a text parses as a chord.
        p_->recorder = new ChordRecorderRow(
            QStringLiteral("Chord"),
            std::make_unique<ChordRecorderModel>(
                [&settings] { return settings.triggerChord.get(); },
                [&settings](const std::string& chord) { settings.triggerChord = chord; },
                [](const std::string& chord) { return TriggerDescriptor::parseChord(chord).has_value(); }));
        p_->start->addRow(p_->recorder);
    }
    // One element for a screen reader: "Right now: fn".
    p_->rightNow = new EditorialValueRow(QStringLiteral("Right now"), qs(TriggerPaneModel::rightNow(settings)));
    p_->rightNow->setObjectName(QStringLiteral("rightNow"));
    p_->start->addRow(p_->rightNow);
    // The old label went with the old section; the pointer is set again only if there is a note to
    // show.
    p_->desktopShortcut = nullptr;
    const bool desktopShortcut = s_.triggerIsDesktopShortcut && s_.triggerIsDesktopShortcut();
    if (const auto note = TriggerPaneModel::desktopShortcutNote(settings, desktopShortcut)) {
        p_->desktopShortcut = new TextBlock(qs(*note), EditorialStyles::quietText(13, {}));
        p_->desktopShortcut->setObjectName(QStringLiteral("desktopShortcut"));
        p_->start->addRow(new EditorialRow(QStringLiteral("On this desktop"), std::nullopt, p_->desktopShortcut));
    }
    // The old section may still be in the layout, waiting for deletion, but a hidden widget takes
    // no room there.
    p_->startLayout->addWidget(p_->start);
}

// Only the edit chord's own rows: the problem changes on its own, and
// drawing the first section anew would end a chord being recorded there.
void TriggerPane::redrawEditChord() {
    AppSettings& settings = *s_.settings;
    // With the second chord off, the chooser is disabled but stays visible and keeps its value.
    p_->editChord->setEnabled(settings.editByVoiceEnabled.get());
    // The old row always goes first, so at most one problem row shows, and none once the problem
    // has passed.
    if (p_->problemRow) {
        p_->problemRow->hide();
        p_->problemRow->deleteLater();
        p_->problemRow = nullptr;
    }
    const auto problem =
        TriggerPaneModel::problem(s_.editByVoiceProblem ? s_.editByVoiceProblem->get() : std::nullopt);
    if (problem) {
        std::optional<QString> action;
        std::function<void()> fix;
        // Without a fix, both the label and the handler stay empty. The link is copied because
        // problem ends with this call, while a click comes later.
        if (problem->fix) {
            action = QStringLiteral("Fix");
            fix = [open = s_.openSettings, link = *problem->fix] {
                if (open) open(link);
            };
        }
        auto* row = new SettingsStatusRow(QStringLiteral("The chord is not running"), qs(problem->value), false,
                                          qs(problem->detail), action, fix);
        row->setObjectName(QStringLiteral("editChordProblem"));
        p_->problemRow = row;
        p_->edit->addRow(row);
    }
}

} // namespace quillotte
