/*
 * Builds the speech settings page once in the constructor and afterwards refreshes only the parts
 * that can change. Choices are written straight to the settings; the redraw methods then read the
 * current settings and published states again instead of being handed values, so a repeated redraw
 * does no harm. Control comes back through button handlers and through subscriptions to settings,
 * model state, capability and recommendation. The widgets that need refreshing are kept in one
 * private structure, which has to be filled before the redraw that uses it runs.
 */
#include "ZudavavozIze/SettingsWindow/VoicePane.h"

#include "DictationCore/Teach/TeachStorage.h"
#include "DictationCore/Teach/TeachStrings.h"
#include "DictationUI/Design/EditorialType.h"
#include "DictationUI/Editorial/EditorialPage.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Settings/SettingsEditorial.h"
#include "ZudavavozIze/Personalization/PersonalizationSettingKeys.h"
#include "ZudavavozIze/Settings/AppSettings.h"
#include "ZudavavozIze/SettingsWindow/SettingsBinding.h"
#include "ZudavavozIze/SettingsWindow/VoicePaneModel.h"

#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quillotte {

namespace {

// Reads the text as UTF-8, which is what QString::fromStdString expects.
QString qs(const std::string& text) { return QString::fromStdString(text); }
QString teach(TeachStrings::Key key) { return qs(TeachStrings::text(key)); }

// The number is formatted by the model; only the decimal separator comes from the default locale,
// so a locale that writes a comma gets a comma.
std::string fileSize(std::int64_t bytes) {
    return VoicePaneModel::fileSizeText(bytes, QLocale().decimalPoint().toStdString());
}

} // namespace

// The plain pointers are for access only: the widgets belong to the Qt widget tree they are put
// into. They start out null, and the redraw methods use them unchecked, so each must be set before
// its first redraw.
class VoicePane::Parts {
public:
    // A snapshot taken when the pane is built. The chooser's rows are matched to it by position,
    // entry n being row n + 1, so it must not be reordered or refilled without rebuilding the
    // chooser.
    std::vector<platform::AudioInputDevice> devices;
    SettingsChooserRow* engine = nullptr;
    TextBlock* engineSummary = nullptr;
    SettingsChooserRow* input = nullptr;
    SettingsNoteRow* missing = nullptr;
    SettingsSwitchRow* learning = nullptr;
    SettingsFooterText* learningNote = nullptr;
    SettingsSection* recordings = nullptr;
    SettingsStatusRow* recordingsValue = nullptr;
    SettingsSection* downloads = nullptr;
    // The rows now shown in the downloads section, remembered so that the next redraw can take
    // away exactly these.
    std::vector<QWidget*> downloadRows;
};

// Walks the set folders under the storage root and adds the durations of the takes that count:
// outcome kept, a file name recorded, and that file still on disk. With a kept take of 4.0 s, a
// kept take of 2.5 s whose file is gone and a 3 s take with another outcome, the result is 4.0.
double VoicePane::recordedSeconds(const std::filesystem::path& dataFolder) {
    TeachStorage storage(dataFolder);
    double seconds = 0;
    std::error_code error;
    // With the error code, a root that does not exist yet gives an empty range instead of an
    // exception, and the sum stays 0.
    for (const auto& item : std::filesystem::directory_iterator(storage.root(), error)) {
        const auto set = TeachSet::fromFolderName(item.path().filename().string());
        // An entry whose name does not stand for a set is passed over.
        if (!set) continue;
        // Only recordings still there: deleting them keeps the takes' lists.
        std::error_code missing;
        // The file check also uses an error code: a file that cannot be examined counts as absent
        // rather than ending the sum with an exception.
        for (const TeachTake& take : storage.loadTakes(*set))
            if (take.outcome == TeachOutcome::kept && take.audioFileName &&
                std::filesystem::exists(storage.folder(*set) / *take.audioFileName, missing))
                seconds += take.duration;
    }
    return seconds;
}

// The settings pointer is required and is used unchecked; every other service may be left out, and
// its part of the pane then falls back to a default or does nothing. The services are moved into
// the member, so the body must read s_ and not the emptied parameter.
VoicePane::VoicePane(Services services, QWidget* parent)
    : QWidget(parent), s_(std::move(services)), p_(std::make_unique<Parts>()) {
    setObjectName(QStringLiteral("voicePane"));
    AppSettings& settings = *s_.settings;
    if (s_.inputDevices) p_->devices = s_.inputDevices();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* page = new EditorialPage(settingsPageLayout(), this);
    layout->addWidget(page);

    // Speech model.
    auto* model = new SettingsSection(QStringLiteral("Speech model"));
    // The rows follow the order of engineOptions(), because the handler below turns the picked
    // row's index back into an id from that same list.
    std::vector<SettingsChooserRow::Choice> engines;
    for (const auto& option : VoicePaneModel::engineOptions())
        engines.push_back({qs(option.name), option.id == shownEngine()});
    // The handler keeps a reference to the settings object itself, not to a local of this
    // constructor, so the settings have to outlive the pane.
    p_->engine = new SettingsChooserRow(QStringLiteral("Speech model"), std::nullopt,
                                        qs(VoicePaneModel::engineName(shownEngine())), engines,
                                        [this, &settings](std::size_t i) {
                                            settings.speechEngineIdentifier = VoicePaneModel::engineOptions()[i].id;
                                            // Choosing the key's default while nothing is stored stores it
                                            // without changing the value, so nothing is told of it.
                                            redrawEngine();
                                            // The learning note depends on the shown engine too,
                                            // so it is refreshed together with the summary.
                                            redrawLearning();
                                        });
    p_->engine->setObjectName(QStringLiteral("speechModel"));
    model->addRow(p_->engine);
    auto* footer = new QWidget;
    auto* footerColumn = new QVBoxLayout(footer);
    footerColumn->setContentsMargins(0, 0, 0, 0);
    footerColumn->setSpacing(4);
    auto* summary = new SettingsFooterText(qs(VoicePaneModel::engineSummary(shownEngine())));
    // Kept so that redrawEngine() can replace the summary's words without building a new footer.
    p_->engineSummary = summary->text();
    footerColumn->addWidget(summary);
    footerColumn->addWidget(new SettingsFooterText(QStringLiteral("Changing this takes effect with your next dictation.")));
    model->setFooter(footer);
    // Covers changes of the engine made anywhere, not just in this chooser. After a pick here the
    // redraw may run twice, which only writes the same texts again.
    SettingsBinding::keep(this,
                          settings.speechEngineIdentifier.subscribe([this](const std::string&) { redrawEngine(); }));
    page->addContent(model);

    // Microphone.
    auto* microphone = new SettingsSection(QStringLiteral("Microphone"));
    // Row 0 is the system default, stored as an empty identifier. A pinned microphone that is not
    // in the list marks no row at all.
    std::vector<SettingsChooserRow::Choice> inputs{{QStringLiteral("System default"), settings.inputDeviceUID.get().empty()}};
    for (const auto& device : p_->devices) inputs.push_back({qs(device.name), device.uid == settings.inputDeviceUID.get()});
    p_->input = new SettingsChooserRow(QStringLiteral("Input"), std::nullopt,
                                       qs(VoicePaneModel::inputValue(settings.inputDeviceUID.get(), p_->devices)), inputs,
                                       [this, &settings](std::size_t i) {
                                           // Row 0 stores the empty identifier and the others are
                                           // shifted by one: row 2 stores the uid of devices[1].
                                           settings.inputDeviceUID = i == 0 ? std::string() : p_->devices[i - 1].uid;
                                       });
    p_->input->setObjectName(QStringLiteral("input"));
    microphone->addRow(p_->input);
    p_->missing = new SettingsNoteRow(
        QStringLiteral("The microphone you picked is not connected. The system default is being used."),
        "exclamationmark.triangle");
    p_->missing->setObjectName(QStringLiteral("microphoneMissing"));
    microphone->addRow(p_->missing);
    microphone->setFooter(new SettingsFooterText(QStringLiteral(
        "Pinning a microphone keeps a dictation on the same device when something else is plugged in mid-sentence.")));
    // The reverse of the chooser's handler: an empty uid selects row 0, and a uid found at index 1
    // selects row 2. A uid that is not found leaves the choice empty. The lambda captures nothing
    // but the pane, so the copy held by the subscription stays usable after the constructor
    // returns.
    auto redrawInput = [this](const std::string& uid) {
        std::optional<std::size_t> chosen;
        if (uid.empty()) chosen = 0;
        for (std::size_t i = 0; i < p_->devices.size(); ++i)
            if (p_->devices[i].uid == uid) chosen = i + 1;
        p_->input->setValue(qs(VoicePaneModel::inputValue(uid, p_->devices)), chosen);
        p_->missing->setVisible(VoicePaneModel::isPinnedDeviceMissing(uid, p_->devices));
    };
    // Run once directly, since this is what decides whether the row about the missing microphone
    // is visible from the start.
    redrawInput(settings.inputDeviceUID.get());
    SettingsBinding::keep(this, settings.inputDeviceUID.subscribe(redrawInput));
    page->addContent(microphone);

    // Personal model: the switch is stored at once; the coordinator then
    // rebuilds what the engine is given, and its status shows as the detail.
    auto* personal = new SettingsSection(QStringLiteral("Personal model"));
    const bool learnsOn = settings.store().value(PersonalizationSettingKeys::customLanguageModel);
    p_->learning = new SettingsSwitchRow(
        QStringLiteral("Learn from my dictations"), std::nullopt, std::nullopt, learnsOn, [this, &settings](bool on) {
            // Stored before the redraw, because redrawLearning() reads the switch's value back
            // from the store and is not given the new one.
            settings.store().setValue(on, PersonalizationSettingKeys::customLanguageModel);
            redrawLearning();
            if (s_.applyEngineConfiguration) s_.applyEngineConfiguration();
        });
    p_->learning->setObjectName(QStringLiteral("learnFromDictations"));
    personal->addRow(p_->learning);
    p_->learningNote = new SettingsFooterText({});
    personal->setFooter(p_->learningNote);
    page->addContent(personal);
    // Must come after both the switch and its note exist, since the redraw writes to both.
    redrawLearning();
    if (s_.capability)
        SettingsBinding::keep(this,
                              s_.capability->subscribe([this](const PersonalizationCapability&) { redrawLearning(); }));
    if (s_.customModelStatus)
        SettingsBinding::keep(
            this, s_.customModelStatus->subscribe([this](const CustomLanguageModelStatus&) { redrawLearning(); }));
    // A second subscription to the engine setting: the first refreshes the chooser and summary,
    // this one the learning note, whose text depends on the engine.
    SettingsBinding::keep(this,
                          settings.speechEngineIdentifier.subscribe([this](const std::string&) { redrawLearning(); }));

    // What the speech model listens for, as it was when the pane was built.
    auto* listening = new SettingsSection(QStringLiteral("What the speech model is listening for"));
    const std::vector<std::string> phrases = s_.listeningFor ? s_.listeningFor() : std::vector<std::string>{};
    if (phrases.empty()) {
        listening->addRow(new SettingsNoteRow(
            QStringLiteral("Nothing yet. Add words in Dictionary, or fix a dictation in History.")));
    } else {
        auto* line = new TextBlock(qs(VoicePaneModel::listeningLine(phrases)), EditorialStyles::system(13));
        line->setObjectName(QStringLiteral("listeningFor"));
        line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        listening->addRow(insetPreviewBlock(line));
        listening->addRow(new SettingsNoteRow(qs(VoicePaneModel::listeningNote(phrases.size()))));
    }
    page->addContent(listening);

    // Recordings.
    // Every text of the section is the voice course's own.
    using Key = TeachStrings::Key;
    p_->recordings = new SettingsSection(teach(Key::settingsRecordingsSection));
    p_->recordings->addRow(new SettingsButtonRow(teach(Key::pageEyebrow), std::nullopt, teach(Key::settingsVoiceTeach),
                                                 std::nullopt, [this] {
                                                     if (s_.showVoicePage) s_.showVoicePage();
                                                 }));
    // Created with an empty value; redrawRecordings() at the end of this section fills it in.
    p_->recordingsValue =
        new SettingsStatusRow(teach(Key::settingsRecordingsSection), {}, true, std::nullopt, std::nullopt, {});
    p_->recordingsValue->setObjectName(QStringLiteral("recordingsValue"));
    p_->recordings->addRow(p_->recordingsValue);
    // Both act at once: the buttons are marked destructive, and there is
    // nothing to ask.
    auto* remove =
        new SettingsButtonRow(teach(Key::settingsRecordingsDelete), std::nullopt,
                              teach(Key::settingsRecordingsConfirmDelete), SettingsButtonRole::destructive, [this] {
                                  // Without a data folder, or when no storage can be opened for
                                  // it, nothing is deleted. The redraw afterwards measures the
                                  // disk again, so the row shows what is really left.
                                  if (!s_.dataFolder) return;
                                  if (auto storage = TeachStorage::standard(*s_.dataFolder)) storage->deleteAll();
                                  redrawRecordings();
                              });
    remove->setObjectName(QStringLiteral("deleteRecordings"));
    p_->recordings->addRow(remove);
    auto* restart = new SettingsButtonRow(teach(Key::settingsResetRow), std::nullopt, teach(Key::settingsResetConfirm),
                                          SettingsButtonRole::destructive, [this] {
                                              if (!s_.dataFolder) return;
                                              // Removes just the one path file and leaves the
                                              // recordings alone. A file that is already gone is
                                              // no error for remove(), and other failures are
                                              // ignored.
                                              if (auto storage = TeachStorage::standard(*s_.dataFolder)) {
                                                  std::error_code ignored;
                                                  std::filesystem::remove(storage->pathFileURL(), ignored);
                                              }
                                          });
    restart->setObjectName(QStringLiteral("restartDeepSet"));
    p_->recordings->addRow(restart);
    page->addContent(p_->recordings);
    redrawRecordings();

    auto* cloud = new SettingsSection(QStringLiteral("Cloud model"));
    cloud->addRow(new SettingsStatusRow(QStringLiteral("Cloud speech"),
                                        settings.store().hasCloudEngine() ? QStringLiteral("Set up")
                                                                          : QStringLiteral("Not set up"),
                                        true, std::nullopt, std::nullopt, {}));
    // The length is passed along, so the footer's characters need no terminating zero.
    cloud->setFooter(new SettingsFooterText(
        QString::fromUtf8(VoicePaneModel::cloudSlotFooter.data(), qsizetype(VoicePaneModel::cloudSlotFooter.size()))));
    page->addContent(cloud);

    p_->downloads = new SettingsSection(QStringLiteral("Downloads"));
    p_->downloads->setObjectName(QStringLiteral("downloads"));
    // The small models come with the system's packages here, not with macOS.
    p_->downloads->setFooter(new SettingsFooterText(QStringLiteral(
        "The small speech models come with the system's packages. The large model downloads when you ask for it.")));
    page->addContent(p_->downloads);
    redrawDownloads();
    // The model's state affects three places: the download rows, the engine shown when none is
    // stored, and the learning note that depends on that engine.
    if (s_.whisperModel)
        SettingsBinding::keep(this, s_.whisperModel->subscribe([this](const WhisperModelState&) {
            redrawDownloads();
            // With nothing stored, a model that arrives or goes changes the engine that runs.
            redrawEngine();
            redrawLearning();
        }));
    if (s_.recommendedVariant)
        SettingsBinding::keep(
            this, s_.recommendedVariant->subscribe([this](const std::optional<std::string>&) { redrawDownloads(); }));
    // Asked last, with the subscription to the recommendation already in place, so that even an
    // immediate answer redraws the rows. The returned function is kept for the destructor.
    if (s_.askRecommendedVariant) cancelRecommendation_ = s_.askRecommendedVariant();
}

// Runs while the members are still alive. The function is empty when the question was never asked.
VoicePane::~VoicePane() {
    // The question ends with the pane that asked it.
    if (cancelRecommendation_) cancelRecommendation_();
}

// Only a model that is ready counts as found; one that is missing, downloading or failed does not,
// and neither does an absent model service.
std::string VoicePane::shownEngine() const {
    // The stored engine. With nothing stored the application picks the
    // engine itself, and the key's default is not the one that runs: naming
    // the default would name an engine that is not listening.
    const bool modelFound = s_.whisperModel && s_.whisperModel->get().is<WhisperModelState::Ready>();
    return s_.settings->effectiveSpeechEngineIdentifier(modelFound);
}

void VoicePane::redrawEngine() {
    const std::string engine = shownEngine();
    const auto& options = VoicePaneModel::engineOptions();
    // The position in the options is the row's index, so a match on the third option selects row
    // 2. An engine that is not among the options clears the selection but still gets its name and
    // summary shown.
    const auto chosen =
        std::find_if(options.begin(), options.end(), [&](const auto& option) { return option.id == engine; });
    p_->engine->setValue(qs(VoicePaneModel::engineName(engine)),
                         chosen == options.end() ? std::nullopt : std::optional<std::size_t>(chosen - options.begin()));
    p_->engineSummary->setText(qs(VoicePaneModel::engineSummary(engine)));
}

// Without the publishing services a default capability and the "off" status are used, so the pane
// also works before anything has been published.
void VoicePane::redrawLearning() {
    const PersonalizationCapability capability = s_.capability ? s_.capability->get() : PersonalizationCapability{};
    const CustomLanguageModelStatus status =
        s_.customModelStatus ? s_.customModelStatus->get() : CustomLanguageModelStatus::off();
    const bool isOn = s_.settings->store().value(PersonalizationSettingKeys::customLanguageModel);
    const auto text = status.displayText(isOn, capability.supportsCustomLanguageModel);
    const QString note = qs(VoicePaneModel::learningNote(capability.learnsFromDictations,
                                                         capability.supportsCustomLanguageModel, shownEngine()));
    const std::optional<QString> detail = text ? std::optional<QString>(qs(*text)) : std::nullopt;
    p_->learning->setDetail(detail);
    // While learning is possible the hint repeats the status. When it is not, the switch is
    // disabled and the hint carries the note instead, so the disabled switch itself gives the
    // explanation.
    p_->learning->setHint(capability.learnsFromDictations ? detail : std::optional<QString>(note));
    p_->learning->setEnabled(capability.learnsFromDictations);
    p_->learningNote->text()->setText(note);
}

void VoicePane::redrawRecordings() {
    // Stays "0" when there is no data folder or its storage cannot be opened.
    QString value = QStringLiteral("0");
    if (s_.dataFolder)
        if (auto storage = TeachStorage::standard(*s_.dataFolder)) {
            // A negative total is treated as 0 bytes before it is formatted.
            const std::int64_t bytes = std::max<std::int64_t>(0, storage->totalBytes());
            value = qs(VoicePaneModel::recordingsValue(recordedSeconds(*s_.dataFolder), fileSize(bytes)));
        }
    p_->recordingsValue->valueText()->setText(value);
}

// Each of the section's rows is a row of its box, with a divider between
// them; a download's status and its bar are one row.
void VoicePane::redrawDownloads() {
    // The rows are rebuilt from nothing at each change. deleteLater() waits for the event loop, so
    // a row whose own button is still being handled is not destroyed under it; hiding it first
    // keeps the old row from showing beside the new ones in the meantime.
    for (QWidget* row : p_->downloadRows) {
        row->hide();
        row->deleteLater();
    }
    p_->downloadRows.clear();
    auto add = [this](QWidget* row) {
        p_->downloadRows.push_back(row);
        p_->downloads->addRow(row);
    };
    // A copy, so the pointers taken from it below stay valid even if the published state changes
    // during the redraw. Without a model service it reads as not downloaded.
    const WhisperModelState state = s_.whisperModel ? s_.whisperModel->get() : WhisperModelState::notDownloaded();
    // Shared by the buttons for the first download, the retry and the stronger variant. It
    // captures nothing but the pane, so the buttons can keep their copies after this method
    // returns.
    auto download = [this] {
        if (s_.downloadWhisperModel) s_.downloadWhisperModel();
    };
    const QString title = QStringLiteral("Large model");
    if (const auto* downloading = state.getIf<WhisperModelState::Downloading>()) {
        auto* stack = new QWidget;
        auto* column = new QVBoxLayout(stack);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(new SettingsStatusRow(title, qs(VoicePaneModel::downloadingValue(downloading->progress)), true,
                                                std::nullopt, std::nullopt, {}));
        auto* bar = new QProgressBar;
        // The bar counts in thousandths of the progress fraction: 0.375 is shown as 375 of 1000,
        // and further digits are cut off.
        bar->setRange(0, 1000);
        bar->setValue(int(downloading->progress * 1000));
        bar->setTextVisible(false);
        bar->setObjectName(QStringLiteral("downloadProgress"));
        auto* inset = new QWidget;
        auto* insetLayout = new QVBoxLayout(inset);
        insetLayout->setContentsMargins(16, 0, 16, 10);
        insetLayout->addWidget(bar);
        column->addWidget(inset);
        add(stack);
    } else if (const auto* ready = state.getIf<WhisperModelState::Ready>()) {
        // "On this computer", "for this computer": there is no Mac here.
        add(new SettingsStatusRow(title, QStringLiteral("On this computer, ") + qs(fileSize(ready->bytes)), true,
                                  std::nullopt, std::nullopt, {}));
        // The extra row appears only when a recommendation is known and differs from the installed
        // variant; a recommendation that arrives later comes back here through its subscription.
        const auto recommended = s_.recommendedVariant ? s_.recommendedVariant->get() : std::nullopt;
        if (recommended && *recommended != ready->variant)
            add(new SettingsButtonRow(
                QStringLiteral("A stronger version of the large model is available for this computer."), std::nullopt,
                QStringLiteral("Download\u2026"), std::nullopt, download));
    } else if (const auto* failed = state.getIf<WhisperModelState::Failed>()) {
        add(new SettingsStatusRow(title, QStringLiteral("Download failed"), false, qs(failed->message),
                                  QStringLiteral("Try again"), download));
    } else {
        add(new SettingsStatusRow(title, QStringLiteral("Not downloaded"), false, std::nullopt,
                                  QStringLiteral("Download\u2026"), download));
    }
}

} // namespace quillotte
