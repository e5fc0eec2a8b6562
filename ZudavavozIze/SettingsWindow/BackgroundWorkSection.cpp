#include "ZudavavozIze/SettingsWindow/BackgroundWorkSection.h"

#include "DictationCore/Calendar/DateFormat.h"
#include "DictationCore/Settings/BackgroundWork.h"
#include "DictationCore/Settings/EngineDisplayNames.h"
#include "DictationCore/Settings/EngineIdentifiers.h"
#include "DictationCore/Support/Duration.h"
#include "DictationUI/Editorial/EditorialRows.h"
#include "DictationUI/Settings/SettingsEditorial.h"
#include "ZudavavozIze/Settings/AppSettings.h"

#include <QVBoxLayout>

#include <algorithm>

namespace quillotte {

BackgroundWorkFacts BackgroundWorkSection::facts(const Inputs& in) {
    const AppSettings& settings = *in.settings;
    BackgroundWorkFacts f;
    f.microphoneWindow = seconds(60 * std::max<std::int64_t>(1, settings.lockedSessionCapMinutes.get()));
    f.microphoneWindowName = "Hands-free session";
    // "Open only while you are dictating" would be untrue while the microphone is kept warm between
    // dictations: then the reason is left empty, which gives the kept-open one.
    if (!settings.alwaysReady.get())
        f.microphoneWindowReason = std::string(BackgroundWork::Microphone::dictationOnlyReason);
    f.buildsSpeechModel = settings.speechEngineIdentifier.get() == whisperEngineIdentifier;
    if (f.buildsSpeechModel && in.speechModelIsBuilt) f.speechModelIsBuilt = in.speechModelIsBuilt();
    f.syncIsOn = in.syncDecision && in.syncDecision->isEnabled;
    if (f.syncIsOn)
        f.syncDetail = in.lastSyncSuccess
                           ? "On, last copied " + DateFormat::shortTime(*in.lastSyncSuccess, in.timeZone, in.locale)
                           : std::string("On");
    f.learnsFromEdits = settings.learnFromMyEdits.get();
    // The private cloud is a facility this desktop lacks, so its choice runs on the computer; and
    // naming a model whose file is not in place would be untrue when the rules clean up instead.
    std::string engine = settings.cleanupEngineIdentifier.get();
    if (engine == applePrivateCloudCleanupIdentifier) engine = std::string(appleOnDeviceCleanupIdentifier);
    if (in.cleanupModelIsMissing) engine = std::string(ruleBasedCleanupIdentifier);
    f.cleanupEngineName = engine.empty() ? std::string("Not recorded") : std::string(EngineDisplayNames::cleanupEngineName(engine));
    f.cleanupRunsOnDevice = true;
    f.startsAtLogin = in.startsAtLogin;
    return f;
}

BackgroundWorkSection::BackgroundWorkSection(const Inputs& inputs, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("backgroundWork"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* section = new SettingsSection(QString::fromLatin1(BackgroundWork::pageTitle.data()));
    for (const BackgroundWorkLine& line : BackgroundWork::lines(facts(inputs))) {
        auto* row = new EditorialValueRow(QString::fromStdString(line.title), QString::fromStdString(line.state),
                                          QString::fromStdString(line.reason));
        row->setObjectName(QString::fromStdString(line.id));
        section->addRow(row);
    }
    // "This Mac" would be untrue here.
    section->setFooter(new SettingsFooterText(QStringLiteral(
        "Every line is read from this computer as it is now, not from a list of what the app usually does.")));
    layout->addWidget(section);
}

} // namespace quillotte
