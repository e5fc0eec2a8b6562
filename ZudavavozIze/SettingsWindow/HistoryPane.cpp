/*
 * Builds the whole page once in the constructor, with several texts left empty, and lets redraw()
 * bring it in line with the model's state and the settings. Clicks and choices travel outwards, to
 * the model or straight into a setting, and the subscriptions made at the end of the constructor
 * bring the resulting change back as a redraw. The erase question takes the same loop: the model
 * raises a flag, redraw() sees it and calls ask(), and the answer goes back to the model. redraw()
 * uses the widgets without null checks, so they must be built before it first runs.
 */
#include "ZudavavozIze/SettingsWindow/HistoryPane.h"

#include "DictationUI/Editorial/EditorialButtons.h"
#include "DictationUI/Editorial/EditorialPage.h"
#include "DictationUI/Editorial/EditorialRows.h"
#include "DictationUI/Kit/ControlSize.h"
#include "DictationUI/Kit/QuestionBoxWidth.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Settings/SettingsEditorial.h"
#include "ZudavavozIze/Settings/AppSettings.h"
#include "ZudavavozIze/SettingsWindow/SettingsBinding.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace quillotte {

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

// The clock is read as seconds since the Unix epoch in a double, so fractions of a second are
// kept.
Date today() {
    return Date::fromUnixSeconds(
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count());
}

// The detail under "Retention", which says what the chosen preset does.
TextBlock* presetDetailText(SettingsChooserRow& row) {
    // The chooser wraps an inner row that holds the detail. The result is null when there is no
    // such row, so callers have to check it.
    auto* inner = row.findChild<EditorialRow*>();
    return inner ? inner->detailText() : nullptr;
}

// The choices stand in the order of allCases, and the constructor's callback turns a chosen index
// back into a preset through that same list. Filtering or sorting here alone would store the wrong
// preset.
std::vector<SettingsChooserRow::Choice> presetChoices(RetentionPreset chosen) {
    std::vector<SettingsChooserRow::Choice> choices;
    for (RetentionPreset preset : allCases<RetentionPreset>())
        choices.push_back({qs(HistoryPaneModel::presetLabel(preset)), preset == chosen});
    return choices;
}

} // namespace

// Raw pointers to the widgets that redraw() and the constructor reach again. They are borrowed:
// the widgets live in the Qt widget tree, and nothing here deletes them.
class HistoryPane::Parts {
public:
    EditorialPage* page = nullptr;
    QVBoxLayout* retentionBox = nullptr;
    SettingsSection* retention = nullptr;
    SettingsChooserRow* preset = nullptr;
    SettingsNoteRow* fixThisWarning = nullptr;
    TextBlock* count = nullptr;
    QPushButton* applyNow = nullptr;
    SettingsChooserRow* goal = nullptr;
    SettingsSwitchRow* sync = nullptr;
    SettingsNoteRow* syncStatus = nullptr;
    SettingsNoteRow* whatSyncs = nullptr;
    // Only the latest redraw's follow of the sync status redraws again.
    std::uint64_t syncFollow = 0;
    // One button for each export format, kept so that redraw() can disable them together while the
    // model works.
    std::vector<QPushButton*> exports;
    SettingsButtonRow* import = nullptr;
    SettingsButtonRow* erase = nullptr;
    SettingsSection* noteSection = nullptr;
    SettingsNoteRow* note = nullptr;
};

HistoryPane::HistoryPane(std::shared_ptr<HistoryPaneModel> model, AppSettings& settings, QWidget* parent)
    : QWidget(parent), model_(std::move(model)), settings_(settings), p_(std::make_unique<Parts>()) {
    setObjectName(QStringLiteral("historyPane"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    p_->page = new EditorialPage(settingsPageLayout(), this);
    layout->addWidget(p_->page);
    // The handlers below borrow this raw pointer. model_ shares ownership of the model, so it
    // stays valid as long as the pane does.
    HistoryPaneModel* m = model_.get();

    // Keep dictations for.
    p_->retention = new SettingsSection(QStringLiteral("Keep dictations for"));
    {
        const RetentionPreset chosen = settings.retentionPreset.get();
        p_->preset = new SettingsChooserRow(QStringLiteral("Retention"), qs(HistoryPaneModel::presetDetail(chosen)),
                                            qs(HistoryPaneModel::presetLabel(chosen)), presetChoices(chosen),
                                            [&settings](std::size_t i) {
                                                // Choosing only writes the setting. The label, the
                                                // detail and the warning follow when the
                                                // subscription below calls redraw(), so a change
                                                // made elsewhere shows up in the same way.
                                                settings.retentionPreset = allCases<RetentionPreset>()[i];
                                            });
        p_->preset->setObjectName(QStringLiteral("retention"));
        p_->retention->addRow(p_->preset);
    }
    p_->fixThisWarning = new SettingsNoteRow(
        QStringLiteral("Fix this needs the text of a dictation, so it stops working with this setting."),
        "exclamationmark.triangle");
    // The warning row is added whatever the preset is; redraw() shows or hides it, which keeps its
    // place in the section fixed.
    p_->retention->addRow(p_->fixThisWarning);
    auto* trailing = new QWidget;
    auto* h = new QHBoxLayout(trailing);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    TextStyle countStyle = EditorialStyles::quietText(13, {});
    // Digits of equal width keep the text from shifting sideways as the count changes.
    countStyle.tabularDigits = true;
    p_->count = new TextBlock({}, countStyle, trailing);
    p_->count->setObjectName(QStringLiteral("dictationCount"));
    p_->applyNow = new QPushButton(QStringLiteral("Apply now"), trailing);
    p_->applyNow->setObjectName(QStringLiteral("applyNow"));
    p_->applyNow->setAccessibleName(QStringLiteral("Apply the retention now"));
    ControlSize::makeSmall(*p_->applyNow);
    // Passing the pane as context ends the connection with the pane, so the borrowed model pointer
    // is not used after that.
    connect(p_->applyNow, &QPushButton::clicked, this, [m] { m->applyRetentionNow(); });
    h->addWidget(p_->count, 0, Qt::AlignVCenter);
    h->addWidget(p_->applyNow);
    // "this Mac" would be untrue on this desktop, here and in the audio footer.
    p_->retention->addRow(new EditorialRow(QStringLiteral("On this computer"), std::nullopt, trailing));
    p_->page->addContent(p_->retention);

    auto* audio = new SettingsSection(QStringLiteral("Audio"));
    audio->addRow(SettingsBinding::switchRow(settings.keepCorrectedAudio,
                                             QStringLiteral("Keep the audio of dictations you correct")));
    audio->setFooter(new SettingsFooterText(QStringLiteral(
        "The recording of a dictation you fixed stays on this computer, for training a personal model later.")));
    p_->page->addContent(audio);

    auto* streak = new SettingsSection(QStringLiteral("Streak"));
    {
        std::vector<SettingsChooserRow::Choice> choices;
        // The list is built once and copied into the callback below, so index i there means the
        // same goal as the label shown at that place.
        const auto goals = m->goalChoices();
        for (const auto& goal : goals) choices.push_back({qs(goal.label), goal.goal == settings.dailyGoal.get()});
        p_->goal = new SettingsChooserRow(
            QStringLiteral("A day counts after"),
            QStringLiteral("What keeps the streak alive. One dictation is enough to build the habit. Raise it when "
                           "that feels easy."),
            qs(m->goalText()), choices, [&settings, goals](std::size_t i) { settings.dailyGoal = goals[i].goal; });
        streak->addRow(p_->goal);
    }
    const QString streakDetail = QStringLiteral(
        "One line at the top of the menu: how many days in a row, and from six in the evening, whether today still "
        "needs a dictation. Never a window, never a sound.");
    // The streak line stands in the tray icon's menu: there is no menu bar here.
    streak->addRow(SettingsBinding::switchRow(settings.streakRemindersEnabled,
                                              QStringLiteral("Show my streak in the tray menu"), streakDetail,
                                              streakDetail));
    p_->page->addContent(streak);

    auto* learning = new SettingsSection(QStringLiteral("Learning"));
    learning->addRow(SettingsBinding::switchRow(settings.learnFromMyEdits, QStringLiteral("Learn from my edits")));
    learning->setFooter(new SettingsFooterText(
        QStringLiteral("Turning this off stops new rules being learned. The rules you already have are kept.")));
    p_->page->addContent(learning);

    // No iCloud on this desktop: naming it, or a sync that runs today, would be untrue.
    auto* sync = new SettingsSection(QStringLiteral("Sync"));
    p_->sync = SettingsBinding::switchRow(settings.syncEnabled, QStringLiteral("Sync across your devices"));
    p_->sync->setObjectName(QStringLiteral("syncEnabled"));
    sync->addRow(p_->sync);
    // Starts empty; redraw() fills in the sentence and symbol, and hides the row when there is no
    // sentence.
    p_->syncStatus = new SettingsNoteRow({});
    p_->syncStatus->setObjectName(QStringLiteral("syncStatus"));
    sync->addRow(p_->syncStatus);
    p_->whatSyncs = new SettingsNoteRow({}, "tray.full");
    p_->whatSyncs->setObjectName(QStringLiteral("whatSyncs"));
    sync->addRow(p_->whatSyncs);
    sync->setFooter(new SettingsFooterText(QStringLiteral(
        "Your dictionary, snippets, rules and history would sync through your own private database. Audio never "
        "leaves this computer.")));
    p_->page->addContent(sync);

    auto* transfer = new SettingsSection(QStringLiteral("Export and erase"));
    auto* formats = new QWidget;
    auto* f = new QHBoxLayout(formats);
    f->setContentsMargins(0, 0, 0, 0);
    f->setSpacing(8);
    for (HistoryExportFormat format : allCases<HistoryExportFormat>()) {
        // This overload of fromLatin1 reads up to a zero byte, so the display name has to be
        // zero-terminated and within Latin-1. The same goes for the raw value below.
        const QString name = QString::fromLatin1(displayName(format).data());
        auto* button = new QPushButton(name + QStringLiteral("\u2026"), formats);
        button->setObjectName(QStringLiteral("export.") + QString::fromLatin1(rawValue(format).data()));
        // The spoken name carries the verb and leaves out the ellipsis, because the visible label
        // is just the format's name and says little when heard alone.
        button->setAccessibleName(QStringLiteral("Export ") + name);
        ControlSize::makeSmall(*button);
        connect(button, &QPushButton::clicked, this, [m, format] { m->exportHistory(format); });
        p_->exports.push_back(button);
        f->addWidget(button);
    }
    transfer->addRow(new EditorialRow(QStringLiteral("Export"),
                                      QStringLiteral("Only text is exported. Audio is never included."), formats));
    // No converter tool is offered on Linux, so the first sentence tells what it reads instead of naming one; the
    // history's own export is no import file (its rows carry no source), so it is not offered as one.
    p_->import =
        new SettingsButtonRow(QStringLiteral("Import history JSON"),
                              QStringLiteral("A history file that a converter wrote from another dictation app. "
                                             "Dictations already here are skipped."),
                              QStringLiteral("Import\u2026"), std::nullopt, [m] { m->importHistory(); });
    p_->import->setObjectName(QStringLiteral("import"));
    transfer->addRow(p_->import);
    // The click does not erase. It makes the model raise its confirming flag, and the deletion
    // starts only after the question is answered with yes.
    p_->erase =
        new SettingsButtonRow(QStringLiteral("Erase all dictations"), std::nullopt, QStringLiteral("Erase\u2026"),
                              SettingsButtonRole::destructive, [m] { m->askToErase(); });
    p_->erase->setObjectName(QStringLiteral("erase"));
    transfer->addRow(p_->erase);
    p_->page->addContent(transfer);

    // The note has a section of its own without a title, so redraw() can hide the whole block when
    // the model has nothing to report.
    p_->noteSection = new SettingsSection(std::nullopt);
    p_->note = new SettingsNoteRow({}, "info.circle");
    p_->note->setObjectName(QStringLiteral("note"));
    p_->noteSection->addRow(p_->note);
    p_->page->addContent(p_->noteSection);

    // A redraw reads everything afresh, so the four subscriptions ignore the value they are handed
    // and share this one function.
    auto redrawLater = [this] { redraw(); };
    SettingsBinding::keep(this, model_->state().subscribe([redrawLater](const HistoryPaneModel::State&) { redrawLater(); }));
    SettingsBinding::keep(this, settings.retentionPreset.subscribe([redrawLater](const RetentionPreset&) { redrawLater(); }));
    SettingsBinding::keep(this, settings.syncEnabled.subscribe([redrawLater](const bool&) { redrawLater(); }));
    SettingsBinding::keep(this, settings.dailyGoal.subscribe([redrawLater](const DailyGoal&) { redrawLater(); }));
    // Fills the parts left empty above before the load has any result; until then the count reads
    // as still counting. Loading comes last, so the subscriptions are in place when its results
    // arrive.
    redraw();
    model_->load();
}

// Defined here because Parts is complete only in this file, and the unique_ptr needs the complete
// type to delete it.
HistoryPane::~HistoryPane() = default;

void HistoryPane::ask(const QString& title, const QString& message, const QString& yes, const QString& no,
                      std::function<void(bool)> answer) {
    // redraw() calls this again whenever it runs while the model is still confirming, for example
    // after a setting changes. Without this check a second box would open over the first. The open
    // box keeps the title it was given, even if the count has changed since.
    if (question_) return;
    question_ = new QMessageBox(QMessageBox::Warning, title, title, QMessageBox::NoButton, this);
    question_->setObjectName(QStringLiteral("historyQuestion"));
    question_->setInformativeText(message);
    QPushButton* confirm = question_->addButton(yes, QMessageBox::DestructiveRole);
    confirm->setObjectName(QStringLiteral("confirm"));
    QPushButton* keep = question_->addButton(no, QMessageBox::RejectRole);
    keep->setObjectName(QStringLiteral("keep"));
    // Return picks the harmless answer, so erasing takes a deliberate choice of the other button.
    question_->setDefaultButton(keep);
    // The box deletes itself once closed, which is why the handler below must clear question_ and
    // not leave it pointing at a deleted widget.
    question_->setAttribute(Qt::WA_DeleteOnClose);
    QuestionBoxWidth::fitTitle(*question_);
    connect(question_, &QMessageBox::finished, this, [this, confirm, answer] {
        // Only the confirm button counts as yes. Escape or closing the box gives no, so the model
        // still gets an answer and can lower its flag.
        const bool yes = question_ && question_->clickedButton() == confirm;
        // Cleared before the answer goes out, because the answer changes the model's state and so
        // can run redraw() again at once; a new question must then be able to open.
        question_ = nullptr;
        answer(yes);
    });
    // open() returns at once, without a nested event loop. The answer arrives later through
    // finished.
    question_->open();
}

void HistoryPane::redraw() {
    const auto& st = model_->state().get();
    const RetentionPreset preset = settings_.retentionPreset.get();
    // The label and the marked choice are set together, so the closed row and its list agree after
    // a change from outside.
    p_->preset->setValue(qs(HistoryPaneModel::presetLabel(preset)), choiceIndex(allCases<RetentionPreset>(), preset));
    if (TextBlock* detail = presetDetailText(*p_->preset)) detail->setText(qs(HistoryPaneModel::presetDetail(preset)));
    p_->fixThisWarning->setVisible(HistoryPaneModel::presetBreaksFixThis(preset));
    p_->count->setText(qs(model_->countText()));
    p_->applyNow->setEnabled(!st.isWorking);
    {
        const auto goals = model_->goalChoices();
        const auto chosen = std::find_if(goals.begin(), goals.end(),
                                         [&](const auto& goal) { return goal.goal == settings_.dailyGoal.get(); });
        // A stored goal that is not on offer marks no choice, while its text is still shown.
        // Otherwise the distance from the start is the index: the third choice gives 2.
        p_->goal->setValue(qs(model_->goalText()),
                           chosen == goals.end() ? std::nullopt : std::optional<std::size_t>(chosen - goals.begin()));
    }
    p_->sync->setEnabled(model_->canChangeSync());
    // The status follows the account and the activity while the pane is shown.
    const std::uint64_t follow = ++p_->syncFollow;
    // The callback is posted and may run after the pane is gone; the QPointer is null by then.
    QPointer<HistoryPane> self(this);
    const SyncStatus status = model_->followSyncStatus(today(), [self, follow] {
        if (self && self->p_->syncFollow == follow) self->redraw();
    });
    p_->syncStatus->setText(qs(status.sentence));
    // An empty name means no symbol, so it is passed on as none and not as a symbol with an empty
    // name.
    p_->syncStatus->setSymbol(status.symbolName.empty() ? std::nullopt : std::optional(status.symbolName));
    p_->syncStatus->setVisible(!status.sentence.empty());
    const auto whatSyncs = model_->whatSyncsSentence();
    // Needs both a sync that is running and counts that have been loaded. Either one alone keeps
    // the row hidden.
    p_->whatSyncs->setVisible(status.isRunning && whatSyncs.has_value());
    if (whatSyncs) p_->whatSyncs->setText(qs(*whatSyncs));
    for (auto* button : p_->exports) button->setEnabled(!st.isWorking);
    p_->import->setEnabled(!st.isWorking);
    // Stricter than the buttons above: erasing also needs a count that has been read and is above
    // zero.
    p_->erase->setEnabled(model_->canErase());
    p_->noteSection->setVisible(st.note.has_value());
    if (st.note) p_->note->setText(qs(*st.note));

    HistoryPaneModel* m = model_.get();
    // Runs last, after the page has its new values. The flag stays up until confirmErase() lowers
    // it, so later redraws come through here too and are stopped in ask().
    if (st.isConfirmingErase)
        ask(qs(model_->eraseTitle()),
            QStringLiteral("This cannot be undone. Your dictionary, snippets and settings are not touched."),
            QStringLiteral("Erase"), QStringLiteral("Keep them"), [m](bool yes) { m->confirmErase(yes); });
}

} // namespace quillotte
