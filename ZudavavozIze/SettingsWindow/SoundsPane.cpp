/*
 * Builds the sounds page once, in the constructor, and then keeps it in step with the settings.
 * Each control writes its setting at once, and a subscription brings changes made elsewhere back
 * to the control. The handlers hold references and pointers into the settings, which must
 * therefore outlive the page.
 */
#include "ZudavavozIze/SettingsWindow/SoundsPane.h"

#include "DictationUI/Editorial/EditorialPage.h"
#include "DictationUI/Editorial/EditorialRows.h"
#include "DictationUI/Kit/ControlSize.h"
#include "DictationUI/Kit/SwitchToggle.h"
#include "DictationUI/Settings/SettingsEditorial.h"
#include "ZudavavozIze/Settings/AppSettings.h"
#include "ZudavavozIze/SettingsWindow/SettingsBinding.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quillotte {

std::string SoundsPane::volumeText(std::int64_t percent) { return std::to_string(percent) + "%"; }
std::string SoundsPane::volumeAccessibilityValue(std::int64_t percent) { return std::to_string(percent) + " percent"; }
// Rounds first, then clamps: 42.5 gives 43, 99.6 gives 100 and -3 gives 0. The conversion to an
// integer comes before the clamp, so the value must be finite and fit 64 bits.
std::int64_t SoundsPane::storedVolume(double value) {
    return std::clamp<std::int64_t>(static_cast<std::int64_t>(std::round(value)), 0, 100);
}

SoundsPane::SoundsPane(AppSettings& settings, Preview preview, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("soundsPane"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* page = new EditorialPage(settingsPageLayout(), this);
    layout->addWidget(page);

    auto* main = new SettingsSection(std::nullopt, page);
    auto* playSounds = SettingsBinding::switchRow(settings.soundsEnabled, QStringLiteral("Play sounds"));
    playSounds->setObjectName(QStringLiteral("playSounds"));
    main->addRow(playSounds);
    main->setFooter(new SettingsFooterText(QStringLiteral("Short cues at the start and end of a dictation.")));
    page->addContent(main);

    auto* cues = new SettingsSection(QStringLiteral("Cues"), page);
    struct Cue {
        const char* title;
        SoundCue cue;
        SettingProperty<bool>* setting;
    };
    // The table lasts only as long as the constructor, while the settings its pointers reach live
    // on. The handlers below therefore capture copies of a row's cue and setting pointer, not the
    // row.
    const Cue rows[] = {{"Starting", SoundCue::start, &settings.startCueEnabled},
                        {"Stopping", SoundCue::stop, &settings.stopCueEnabled},
                        {"Done", SoundCue::done, &settings.doneCueEnabled},
                        {"Something went wrong", SoundCue::error, &settings.errorCueEnabled}};
    for (const Cue& row : rows) {
        const QString title = QString::fromLatin1(row.title);
        auto* trailing = new QWidget;
        auto* h = new QHBoxLayout(trailing);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(16);
        auto* play = new QPushButton(QStringLiteral("Preview"), trailing);
        // fromLatin1 reads up to a null character, so the text from caseName must end in one.
        play->setObjectName(QStringLiteral("preview.") + QString::fromLatin1(caseName(row.cue).data()));
        play->setAccessibleName(QStringLiteral("Preview the ") + title.toLower() + QStringLiteral(" sound"));
        ControlSize::makeSmall(*play);
        const SoundCue cue = row.cue;
        connect(play, &QPushButton::clicked, trailing, [preview, cue] {
            // Without a preview function the button does nothing. The cue's own switch is not
            // consulted.
            if (preview) preview(cue);
        });
        auto* toggle = new SwitchToggle(trailing);
        toggle->setObjectName(QStringLiteral("cue.") + QString::fromLatin1(caseName(row.cue).data()));
        toggle->setAccessibleName(title);
        // Set before toggled is connected, so showing the stored state does not write it back.
        toggle->setChecked(row.setting->get());
        SettingProperty<bool>* setting = row.setting;
        connect(toggle, &QCheckBox::toggled, trailing, [setting](bool on) { *setting = on; });
        SettingsBinding::keep(toggle, setting->subscribe([toggle](const bool& on) {
            // Without the blocker, setChecked would emit toggled and write the setting again from
            // inside its own change notice.
            const QSignalBlocker quiet(toggle);
            toggle->setChecked(on);
        }));
        h->addWidget(play);
        h->addWidget(toggle);
        cues->addRow(new EditorialRow(title, std::nullopt, trailing));
    }
    cues->setFooter(new SettingsFooterText(QStringLiteral("Preview plays the cue even when its switch is off.")));
    page->addContent(cues);

    auto* volume = new SettingsSection(QStringLiteral("Volume"), page);
    const std::int64_t percent = settings.cueVolumePercent.get();
    auto* slider = new SettingsSliderRow(
        QStringLiteral("Volume"), double(percent), {0, 100, 5}, QString::fromStdString(volumeText(percent)),
        QString::fromStdString(volumeAccessibilityValue(percent)), SettingsSliderRow::EndLabel::symbol("speaker"),
        SettingsSliderRow::EndLabel::symbol("speaker.wave.3"),
        [&settings](double value) { settings.cueVolumePercent = storedVolume(value); });
    slider->setObjectName(QStringLiteral("volume"));
    // The number and both texts are set together, so a volume changed elsewhere to 40 also shows
    // "40%" and reads "40 percent".
    SettingsBinding::keep(slider, settings.cueVolumePercent.subscribe([slider](const std::int64_t& value) {
        slider->setValue(double(value));
        slider->setValueText(QString::fromStdString(volumeText(value)),
                             QString::fromStdString(volumeAccessibilityValue(value)));
    }));
    volume->addRow(slider);
    page->addContent(volume);

    // Disabling a section disables everything in it, so with sounds off the Preview buttons cannot
    // be clicked either. The cue switches and the volume keep their stored values.
    auto enable = [cues, volume](bool on) {
        cues->setEnabled(on);
        volume->setEnabled(on);
    };
    // Sets the starting state by hand; the subscription below takes care of later changes.
    enable(settings.soundsEnabled.get());
    SettingsBinding::keep(this, settings.soundsEnabled.subscribe([enable](const bool& on) { enable(on); }));
}

} // namespace quillotte
