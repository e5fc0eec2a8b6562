/*
 * Builds the General settings page in one pass inside the constructor, section by section from top
 * to bottom. A control's edit is written to the shared settings object at once, with no apply
 * step, and subscriptions to the same settings carry changes made elsewhere back into the widgets.
 * Opening at login works differently: there the desktop's autostart entry is the truth, and the
 * setting only records what that entry turned out to be. Optional callbacks and the login item are
 * tested before they are called, so the page can still be built without them.
 */
#include "ZudavavozIze/SettingsWindow/GeneralPane.h"

#include "DictationCore/Apps/InsertionDenyList.h"
#include "DictationCore/Teach/TeachStrings.h"
#include "DictationUI/Design/EditorialType.h"
#include "DictationUI/Design/ViewEnvironment.h"
#include "DictationUI/Editorial/EditorialPage.h"
#include "DictationUI/Editorial/EditorialRows.h"
#include "DictationUI/Guide/GuideView.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Settings/SettingsEditorial.h"
#include "Platform/Workspace/LoginItem.h"
#include "ZudavavozIze/Presentation/LaunchAtLogin.h"
#include "ZudavavozIze/Presentation/PresentationSettingsSection.h"
#include "ZudavavozIze/Settings/AppSettings.h"
#include "ZudavavozIze/SettingsWindow/BackgroundWorkSection.h"
#include "ZudavavozIze/SettingsWindow/MicrophoneModeText.h"
#include "ZudavavozIze/SettingsWindow/NeverTypeInto.h"
#include "ZudavavozIze/SettingsWindow/SettingsBinding.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillotte {

namespace {

// Passes the length explicitly because a string_view need not end in a null character.
QString qs(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

QString teach(TeachStrings::Key key) { return qs(TeachStrings::text(key)); }

// Shared by the chooser's list, its starting value and its later updates, so the same appearance
// reads the same in all three.
QString pillLabel(PillAppearance appearance) { return qs(title(appearance)); }

} // namespace

// The settings pointer is dereferenced straight away and must not be null. The lambdas below keep
// this reference, or the pane itself, so the settings object has to live as long as the page's
// widgets do.
GeneralPane::GeneralPane(Services services, QWidget* parent) : QWidget(parent), s_(std::move(services)) {
    setObjectName(QStringLiteral("generalPane"));
    AppSettings& settings = *s_.settings;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* page = new EditorialPage(settingsPageLayout(), this);
    layout->addWidget(page);

    // How Quillotte shows itself.
    auto presentation = std::make_shared<PresentationSettingsSection>(settings);
    auto* shown = new SettingsSection(qs(PresentationSettingsSection::label));
    // Made before the radio rows because refresh captures it, though it is only added to the
    // section further down, once its place among the radios is reached.
    auto* keep = new SettingsSwitchRow(qs(PresentationSettingsSection::keepIconTitle), std::nullopt, std::nullopt,
                                       presentation->keepIconSwitch().isOn,
                                       [presentation](bool on) { presentation->setKeepsIcon(on); });
    keep->toggle()->setObjectName(QStringLiteral("keepsTrayIcon"));
    // Adds the indent to whatever left margin the row already has, which sets the switch in
    // beneath the radio it belongs to without losing the usual inset.
    if (auto* inset = keep->layout()) {
        QMargins margins = inset->contentsMargins();
        margins.setLeft(margins.left() + int(PresentationSettingsSection::switchIndent));
        inset->setContentsMargins(margins);
    }
    // Held through a shared pointer because refresh is copied into each radio's action while this
    // list is still being filled. The copies all see the finished list; a vector captured by value
    // would have stayed empty in them. It holds plain pointers, so the rows are not kept alive by
    // it.
    auto radios = std::make_shared<std::vector<SettingsRadioRow*>>();
    // Reads the radios and the switch afresh from the presentation object instead of patching the
    // one that changed, since choosing a mode can also alter whether the switch is on or enabled.
    // Radios are matched to rows by position, and the loop stops at the shorter of the two lists.
    auto refresh = [presentation, radios, keep] {
        const auto rows = presentation->radioRows();
        for (std::size_t i = 0; i < rows.size() && i < radios->size(); ++i)
            (*radios)[i]->setSelected(rows[i].isSelected);
        const auto toggle = presentation->keepIconSwitch();
        keep->setOn(toggle.isOn);
        keep->setEnabled(toggle.isEnabled);
    };
    // The row's action is the choice, whether its radio or its text is clicked.
    for (const auto& row : presentation->radioRows()) {
        // Copied out of the row because the list being looped over is a temporary that is gone
        // when the loop ends, while the action runs much later.
        const AppPresentationMode mode = row.mode;
        auto* radio =
            new SettingsRadioRow(qs(row.title), qs(row.detail), row.isSelected, [presentation, mode, refresh] {
                presentation->choose(mode);
                refresh();
            });
        radio->setObjectName(qs(caseName(mode)));
        radios->push_back(radio);
        shown->addRow(radio);
        // Places the icon switch directly under the dock window choice, the mode it is indented
        // beneath.
        if (mode == AppPresentationMode::dockWindow) shown->addRow(keep);
    }
    // Needed once by hand: the switch was built with its on state only, and this gives it the
    // right enabled state before anything changes.
    refresh();
    // The mode and the icon switch are two separate settings, so both are watched, and either one
    // redraws the whole group.
    SettingsBinding::keep(shown,
                          settings.presentationMode.subscribe([refresh](const AppPresentationMode&) { refresh(); }));
    SettingsBinding::keep(shown, settings.keepsMenuBarIconInDock.subscribe([refresh](const bool&) { refresh(); }));
    shown->setFooter(new SettingsFooterText(qs(PresentationSettingsSection::footer)));
    page->addContent(shown);

    // The guide: the small one beside the switch follows it at once.
    using Key = TeachStrings::Key;
    auto* guideSection = new SettingsSection(teach(Key::settingsGuideSection));
    auto* guideRow = new QWidget;
    guideRow->setObjectName(QStringLiteral("guideRow"));
    auto* guideLine = new QHBoxLayout(guideRow);
    // The guide stands at the row inset; the switch row keeps its own inset after the 8 points.
    guideLine->setContentsMargins(16, 0, 0, 0);
    guideLine->setSpacing(8);
    auto* guide =
        new GuideView(24, GuideExpression::rest, GuideSoundSide::trailing, std::nullopt, GuideView::defaultSeed, false);
    guide->setObjectName(QStringLiteral("guidePreview"));
    // A hidden widget normally gives up its space in a layout. Retaining its size keeps the switch
    // beside it from sliding left when the guide is turned off.
    QSizePolicy keepsPlace = guide->sizePolicy();
    keepsPlace.setRetainSizeWhenHidden(true);
    guide->setSizePolicy(keepsPlace);
    guide->setVisible(settings.showsGuide.get());
    guideLine->addWidget(guide, 0, Qt::AlignVCenter);
    const QString guideName = teach(Key::settingsGuideSection);
    // The switch's label is a template filled with the section's own heading, so the guide is
    // called the same thing in both places.
    auto* showGuide = SettingsBinding::switchRow(
        settings.showsGuide,
        qs(TeachStrings::fill(Key::settingsGuideShow, {TeachStrings::Argument(guideName.toStdString())})));
    showGuide->setObjectName(QStringLiteral("showsGuide"));
    guideLine->addWidget(showGuide, 1);
    SettingsBinding::keep(guide, settings.showsGuide.subscribe([guide](const bool& on) { guide->setVisible(on); }));
    guideSection->addRow(guideRow);
    guideSection->setFooter(new SettingsFooterText(teach(Key::settingsGuideLineMac)));
    page->addContent(guideSection);

    // Reading aloud in voice training.
    auto* reading = new SettingsSection(teach(Key::settingsReadingSection));
    auto* hearFirst = SettingsBinding::switchRow(settings.hearsEachSentenceFirst, teach(Key::hearFirstLabel));
    hearFirst->setObjectName(QStringLiteral("hearsEachSentenceFirst"));
    reading->addRow(hearFirst);
    reading->setFooter(new SettingsFooterText(teach(Key::hearFirstSettingsLine)));
    page->addContent(reading);

    // Starting up: the switch shows what the autostart entry really is.
    auto* startup = new SettingsSection(QStringLiteral("Starting up"));
    // The refusal is the section's footer, there until a later change succeeds. It names the
    // desktop's autostart folder: "macOS" and the Applications folder would be untrue here.
    auto* refused = new SettingsFooterLabel(
        QStringLiteral(
            "The desktop did not accept that. Check that the autostart folder can be written and try again."),
        "exclamationmark.triangle");
    refused->setObjectName(QStringLiteral("loginRefused"));
    startup->setFooter(refused);
    startup->setFooterVisible(false);
    // Without a login item this is false, and the switch is also disabled further down, so it
    // shows as off and cannot be moved.
    const bool registered = s_.loginItem && s_.loginItem->isRegistered();
    auto* login = new SettingsSwitchRow(QStringLiteral("Open Quillotte at login"), std::nullopt, std::nullopt,
                                        registered, [this, &settings, startup](bool on) {
                                            if (!s_.loginItem) return;
                                            const bool agreed =
                                                LaunchAtLogin::setEnabled(*s_.loginItem, s_.executable, on);
                                            // The refusal line follows the latest attempt: a
                                            // refused change shows it, and the next accepted one
                                            // hides it again.
                                            startup->setFooterVisible(!agreed);
                                            // Stores what the entry reports after the attempt, not
                                            // what was asked for. If switching on is refused and
                                            // the entry is still not registered, the setting is
                                            // saved as false.
                                            settings.launchAtLogin = s_.loginItem->isRegistered();
                                        });
    login->setObjectName(QStringLiteral("launchAtLogin"));
    login->setEnabled(s_.loginItem != nullptr);
    // After the change: the switch snaps to what the entry now is.
    auto* loginRow = login;
    // The signal's own value is ignored and the entry is read again, so a refused "on" falls back
    // to off. This relies on the row's action having run first, which is why it is connected after
    // the row is built.
    connect(login->toggle(), &QCheckBox::toggled, this, [this, loginRow](bool) {
        if (s_.loginItem) loginRow->setOn(s_.loginItem->isRegistered());
    });
    startup->addRow(login);
    page->addContent(startup);

    auto* dictating = new SettingsSection(QStringLiteral("While dictating"));
    const QString duckDetail = QStringLiteral("Other audio drops while you hold the key.");
    dictating->addRow(
        SettingsBinding::switchRow(settings.duckOtherAudio, QStringLiteral("Turn other sound down"), duckDetail, duckDetail));
    auto* mode = new SettingsButtonRow(QStringLiteral("Microphone mode"), std::nullopt,
                                       QStringLiteral("Sound settings\u2026"), std::nullopt, [this] {
                                           if (s_.openSoundSettings) s_.openSoundSettings();
                                       });
    mode->setObjectName(QStringLiteral("microphoneMode"));
    dictating->addRow(mode);
    // Starts with the wording for an unknown number of channels, which also stays if there is no
    // way to read them.
    auto* modeText = new SettingsFooterText(qs(microphoneModeText(std::nullopt)));
    modeText->setObjectName(QStringLiteral("microphoneModeText"));
    dictating->setFooter(modeText);
    if (s_.readInputChannels) {
        // The answer may arrive after the page has been closed. The QPointer turns null when the
        // label is destroyed, and a late answer is then dropped.
        QPointer<SettingsFooterText> footer = modeText;
        s_.readInputChannels([footer](std::optional<int> channels) {
            if (footer) footer->text()->setText(qs(microphoneModeText(channels)));
        });
    }
    page->addContent(dictating);

    // Reading size.
    auto* size = new SettingsSection(QStringLiteral("Reading size"));
    auto* sizes = new QWidget;
    auto* sizeRow = new QHBoxLayout(sizes);
    sizeRow->setContentsMargins(0, 0, 0, 0);
    // A button group is exclusive by default, so checking one size unchecks the other two. The
    // subscription below depends on this and only ever checks a button.
    auto* group = new QButtonGroup(sizes);
    const std::pair<TextSizePreference, const char*> sizeLabels[] = {
        {TextSizePreference::system, "100%"}, {TextSizePreference::large, "125%"}, {TextSizePreference::extraLarge, "150%"}};
    for (const auto& [preference, label] : sizeLabels) {
        auto* button = new QPushButton(QString::fromLatin1(label), sizes);
        button->setCheckable(true);
        button->setChecked(settings.textSize.get() == preference);
        // The name doubles as a lookup key: the subscription below rebuilds it from the chosen
        // size to find the button, so the prefix and the raw value must stay the same in both
        // places.
        button->setObjectName(QStringLiteral("textSize.") + qs(rawValue(preference)));
        group->addButton(button);
        // A plain copy for the lambda to capture, as the loop's binding refers into a local array
        // that ends with the constructor.
        const TextSizePreference chosen = preference;
        // Listens to clicked, which setChecked does not emit, so moving the mark from the
        // subscription does not write the setting a second time.
        connect(button, &QPushButton::clicked, this, [&settings, chosen] { settings.textSize = chosen; });
        sizeRow->addWidget(button);
    }
    // A size chosen elsewhere moves the mark too.
    SettingsBinding::keep(sizes, settings.textSize.subscribe([sizes](const TextSizePreference& chosen) {
        const QString name = QStringLiteral("textSize.") + qs(rawValue(chosen));
        if (auto* button = sizes->findChild<QPushButton*>(name)) button->setChecked(true);
    }));
    sizes->setObjectName(QStringLiteral("textSize"));
    sizes->setFixedWidth(200);
    sizes->setAccessibleName(QStringLiteral("Text size"));
    size->addRow(new EditorialRow(QStringLiteral("Text size"), std::nullopt, sizes));
    // Scales a base size of 14 by the preference, so a scale of 1.25 gives 17.5. The sample uses
    // it both at the start and on each change, and so grows or shrinks as soon as a size is
    // picked.
    const auto previewStyle = [](TextSizePreference preference) {
        return EditorialStyles::system(14 * readingScaleOf(preference));
    };
    auto* preview = new TextBlock(QStringLiteral("The quick brown fox jumps over the lazy dog."),
                                  previewStyle(settings.textSize.get()));
    preview->setObjectName(QStringLiteral("textSizePreview"));
    preview->setAccessibleName(QStringLiteral("A sample of the reading size"));
    preview->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    SettingsBinding::keep(preview,
                          settings.textSize.subscribe([preview, previewStyle](const TextSizePreference& chosen) {
                              preview->setStyle(previewStyle(chosen));
                          }));
    size->addRow(insetPreviewBlock(preview));
    size->setFooter(new SettingsFooterText(QStringLiteral("Applies to History, Insights and the text you read back.")));
    page->addContent(size);

    // Putting the text in.
    auto* insertion = new SettingsSection(QStringLiteral("Putting the text in"));
    const QString copyDetail = QStringLiteral(
        "Quillotte copies the text and the pill offers a Paste button, so you choose where it lands.");
    insertion->addRow(SettingsBinding::switchRow(settings.copyOnlyMode,
                                                 QStringLiteral("Copy the text instead of pasting it"), copyDetail,
                                                 copyDetail));
    // Choices are identified by position alone. This list, the index handed to the action and the
    // index worked out in the subscription all follow the order of allCases, so filtering or
    // sorting one of them would select the wrong appearance.
    std::vector<SettingsChooserRow::Choice> pills;
    for (PillAppearance appearance : allCases<PillAppearance>())
        pills.push_back({pillLabel(appearance), appearance == settings.pillAppearance.get()});
    auto* pill = new SettingsChooserRow(QStringLiteral("Pill appearance"), std::nullopt,
                                        pillLabel(settings.pillAppearance.get()), pills, [&settings](std::size_t i) {
                                            settings.pillAppearance = allCases<PillAppearance>()[i];
                                        });
    SettingsBinding::keep(pill, settings.pillAppearance.subscribe([pill](const PillAppearance& appearance) {
        pill->setValue(pillLabel(appearance), choiceIndex(allCases<PillAppearance>(), appearance));
    }));
    insertion->addRow(pill);
    insertion->setFooter(new SettingsFooterText(
        QStringLiteral("Switch to the plain material if the pill is hard to read over what is behind it.")));
    page->addContent(insertion);

    // The apps that only ever get the clipboard.
    auto* never = new SettingsSection(QStringLiteral("Apps Quillotte never types into"));
    // One row per application: its switch holds all the identifiers it is
    // known by, each stored as before. A Linux application has its own ids
    // and the macOS-only ones never run here, so the list is the desktop's.
    for (const auto& app : InsertionDenyList::applications()) {
        // Copied because the action and the subscription outlive the loop. The list must hold at
        // least one identifier, since the first one names the row and stands for the application.
        const std::vector<std::string> ids = app.identifiers;
        auto* row = new SettingsSwitchRow(qs(app.displayName), std::nullopt, std::nullopt,
                                          NeverTypeInto::isOn(settings, ids), [this, &settings, ids](bool on) {
                                              // One flick of the switch writes the same value for
                                              // each identifier: an application known by two gets
                                              // two stored overrides. The callback, when there is
                                              // one, is told right after each is stored, so what
                                              // it controls does not wait for the settings to be
                                              // read again.
                                              for (const std::string& id : ids) {
                                                  settings.setInsertionOverride(on, id);
                                                  if (s_.setInsertionDenied) s_.setInsertionDenied(on, id);
                                              }
                                          });
        row->setObjectName(QStringLiteral("never.") + qs(ids.front()));
        row->setApplication(qs(ids.front()));
        row->toggle()->setAccessibleName(QStringLiteral("Copy instead of typing in ") + qs(app.displayName));
        // The changed key passed in is not looked at. The row works out its state from all its
        // identifiers again, which gives the right answer whichever of them changed.
        SettingsBinding::keep(row, settings.insertionOverrides.subscribe([row, &settings, ids](const std::string&) {
            row->setOn(NeverTypeInto::isOn(settings, ids));
        }));
        never->addRow(row);
    }
    never->setFooter(new SettingsFooterText(
        QStringLiteral("These apps get the text on the clipboard with a Paste button, never a keystroke.")));
    page->addContent(never);

    // The answers asked for here are taken once, as the page is built, and handed over as values.
    // Where the sync callbacks or the login item are absent, their fields keep their defaults; a
    // missing model check counts as the model not being missing.
    BackgroundWorkSection::Inputs background;
    background.settings = &settings;
    if (s_.syncDecision) background.syncDecision = s_.syncDecision();
    if (s_.loginItem) background.startsAtLogin = s_.loginItem->isRegistered();
    background.cleanupModelIsMissing = s_.cleanupModelIsMissing && s_.cleanupModelIsMissing();
    background.speechModelIsBuilt = s_.speechModelIsBuilt;
    if (s_.lastSyncSuccess) background.lastSyncSuccess = s_.lastSyncSuccess();
    background.locale = s_.locale;
    page->addContent(new BackgroundWorkSection(background));

    auto* setup = new SettingsSection(QStringLiteral("Setup"));
    auto* again = new SettingsButtonRow(
        QStringLiteral("Run the setup again"),
        QStringLiteral("Walks through the microphone, the permissions and the speech model from the start."),
        QStringLiteral("Run again\u2026"), std::nullopt, [this, &settings] {
            // A new question is made for each click. It is opened without blocking, so the answer
            // is handled in the finished signal, and the box deletes itself once closed.
            auto* ask = new QMessageBox(QMessageBox::Question, QStringLiteral("Run the setup again?"),
                                        QStringLiteral("Run the setup again?"), QMessageBox::NoButton, this);
            ask->setObjectName(QStringLiteral("setupQuestion"));
            ask->setInformativeText(QStringLiteral("Your dictionary, snippets, history and settings are not touched."));
            QPushButton* run = ask->addButton(QStringLiteral("Run it"), QMessageBox::AcceptRole);
            ask->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
            ask->setAttribute(Qt::WA_DeleteOnClose);
            connect(ask, &QMessageBox::finished, this, [this, &settings, ask, run] {
                // Compares against the button itself because the result code of a box with custom
                // buttons does not say plainly which was pressed. Cancel, Escape or closing the
                // window all end here and change nothing.
                if (ask->clickedButton() != run) return;
                // Cleared before the callback so that whatever it starts already finds the setup
                // marked as not done. The mark is cleared even when there is no callback to run.
                settings.hasCompletedOnboarding = false;
                if (s_.runSetupAgain) s_.runSetupAgain();
            });
            ask->open();
        });
    setup->addRow(again);
    page->addContent(setup);
}

GeneralPane::~GeneralPane() = default;

} // namespace quillotte
