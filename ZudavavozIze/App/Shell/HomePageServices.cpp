/*
 * Fills the set of values and callbacks through which the home page reaches the session, the
 * settings, the clipboard, the dialogs and the other windows. The parts of the environment are
 * captured when the set is built, but the presentation controller is looked up at each use, so a
 * page can be made before the controller is registered. Callbacks that lead to a dialog, the mail
 * program or the setup window hide the panel first. Copying, sharing and saving treat an empty
 * text as nothing to do.
 */
#include "ZudavavozIze/App/Shell/HomePageServices.h"

#include "DictationCore/Teach/TeachStorage.h"
#include "DictationUI/Kinds/KindMarkMenuLabel.h"
#include "DictationUI/Kit/AppDisplayName.h"
#include "Platform/Log/Logger.h"
#include "Platform/Pasteboard/Pasteboard.h"
#include "Platform/Paths/PrivateFiles.h"
#include "ZudavavozIze/App/AppEnvironment.h"
#include "ZudavavozIze/App/Shell/PresentationController.h"
#include "ZudavavozIze/Formatting/NextDictationKindMenu.h"
#include "ZudavavozIze/Formatting/ToneOverridePicker.h"
#include "ZudavavozIze/Home/HomeShare.h"
#include "ZudavavozIze/Insights/InsightsPage.h"
#include "ZudavavozIze/Presentation/SystemSettingsLink.h"
#include "ZudavavozIze/Settings/AppSettings.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace quillotte {

namespace {

// A save dialog of its own (the panel closes as it opens); never a nested
// event loop.
void askWhereToSave(const std::string& text) {
    if (auto presentation = PresentationController::shared()) presentation->panel().hide();
    auto* dialog = new QFileDialog(nullptr, QStringLiteral("Save the Dictation"), QDir::homePath(),
                                   QStringLiteral("Text files (*.txt)"));
    // The dialog has no parent and no other owner, so closing it is what frees it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // Applies to names typed without an ending: "notes" is saved as "notes.txt".
    dialog->setDefaultSuffix(QStringLiteral("txt"));
    dialog->selectFile(QStringLiteral("Dictation.txt"));
    // The text is captured by copy, since this runs long after `askWhereToSave` has returned and
    // its reference may be dead. Cancelling the dialog does not send this signal, so nothing is
    // written then.
    QObject::connect(dialog, &QFileDialog::fileSelected, [text](const QString& path) {
        const tl::expected<void, std::string> saved = HomeShare::saveText(path, text);
        if (saved) return;
        platform::Logger("Home").error("could not save the dictation: %{public}s", saved.error().c_str());
        auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Something went wrong"),
                                    QString::fromStdString(saved.error()), QMessageBox::Ok);
        box->setAttribute(Qt::WA_DeleteOnClose);
        // Opened without waiting, like the dialog itself; the box frees itself when closed.
        box->open();
    });
    dialog->open();
}

} // namespace

HomePage::Services homePageServices(AppEnvironment& environment, std::shared_ptr<HomeModel> model,
                                    AppFormattingCenter* formatting) {
    const AppServices& services = environment.services();
    HomePage::Services s;
    s.model = std::move(model);
    s.session = environment.coordinator();
    // Takes a share in the ownership, so the permissions object lives at least as long as the
    // services that use it.
    s.permissions = environment.permissions().shared_from_this();
    s.settings = &environment.settings();
    // One card for the main window's home and the panel's.
    s.invitation = HomePage::makeInvitation(environment.settings());
    s.main = services.main;
    s.clock = services.continuousClock;
    s.followHistory = environment.store().historyFollower();
    const WallClock* wall = services.wallClock;
    s.now = [wall] {
        return Date::fromUnixSeconds(std::chrono::duration<double>(wall->now().time_since_epoch()).count());
    };
    // Points at the observable, not at its value, so each call reads the problem of the moment.
    // The environment must outlive the page for this pointer to hold.
    const auto* problem = &environment.trigger().hotkeyProblem;
    s.triggerProblem = [problem] { return problem->get(); };
    const auto* preparation = &environment.speech().speechModelPreparation;
    // Only the presence of a value counts: a preparation under way has one, whatever it contains,
    // and an empty one means false.
    s.isPreparingSpeechModel = [preparation] { return preparation->get().has_value(); };
    s.openSettingsFor = [](HomeStatus::Action action) {
        using A = HomeStatus::Action;
        // The two named actions have their own pages; every other action ends at the microphone
        // page.
        openSystemSettings(action == A::turnOnInputMonitoring ? SystemSettingsLink::inputMonitoring
                           : action == A::turnOnAccessibility ? SystemSettingsLink::accessibility
                                                              : SystemSettingsLink::microphone);
    };
    // `shared_from_this` throws if no shared_ptr owns the environment, so this function cannot be
    // used on one that lives on the stack.
    std::weak_ptr<AppEnvironment> weak = environment.shared_from_this();
    s.openSetup = [weak] {
        auto env = weak.lock();
        if (!env) return;
        // The panel goes first, then the setup window opens, and only then is the application
        // activated, if a function for that was supplied.
        if (auto presentation = PresentationController::shared()) presentation->panel().hide();
        env->setup().openSetupWindow();
        if (env->services().activate) env->services().activate();
    };
    s.relaunch = [weak] {
        if (auto env = weak.lock()) env->relauncher().relaunch();
    };
    s.openHistory = [] {
        if (auto presentation = PresentationController::shared())
            presentation->open(PresentationController::Destination::history);
    };
    s.openVoicePage = [] {
        if (auto presentation = PresentationController::shared()) presentation->showVoicePage();
    };
    std::shared_ptr<platform::Pasteboard> pasteboard = services.pasteboard;
    s.copy = [pasteboard](const std::string& text) {
        // Tested before the clipboard is cleared, so an empty text leaves what the user had copied
        // before untouched.
        if (!pasteboard || text.empty()) return;
        pasteboard->clearContents();
        platform::PasteboardItem item;
        item.set(std::string(platform::Pasteboard::plainTextType), text);
        if (pasteboard->writeItems({item}))
            platform::Logger("Home").info("copied a dictation of %{public}ld characters",
                                          static_cast<long>(text.size()));
        else
            platform::Logger("Home").error("the dictation could not be put on the clipboard");
    };
    s.shareByEmail = [](const std::string& text) {
        if (text.empty()) return;
        if (auto presentation = PresentationController::shared()) presentation->panel().hide();
        // The mail program we may start keeps the user's own umask.
        const platform::PrivateFiles::WithUserUmask userUmask;
        // The umask object above has to be a named local that is still alive here; a temporary
        // would be gone before the mail program is started.
        if (!QDesktopServices::openUrl(HomeShare::mailLink(text)))
            platform::Logger("Home").error("no mail application took the dictation");
    };
    s.saveAsText = [](const std::string& text) {
        if (!text.empty()) askWhereToSave(text);
    };
    s.appName = [](const std::string& identifier) { return AppDisplayName::of(identifier); };
    // Without a formatting center `makeKindControl` stays unset and there is no control to make.
    if (formatting) {
        s.makeKindControl = [formatting]() -> QWidget* {
            // Each call makes a new label with no parent, so the caller has to place it in a
            // widget that will own it. The `fromLatin1` calls read up to the terminating null, so
            // these texts must be null-terminated Latin-1.
            auto* label =
                new KindMarkMenuLabel(nextDictationKindMenu([formatting] { return formatting; }),
                                      QString::fromLatin1(NextDictationKindControl::accessibilityLabel.data()),
                                      QString::fromLatin1(NextDictationKindControl::accessibilityHint.data()));
            label->setHelpText(QString::fromLatin1(NextDictationKindControl::helpText.data()));
            return label;
        };
    }
    std::shared_ptr<platform::UserDefaults> defaults = services.defaults;
    s.claimFlameBounce = [defaults](const std::string& day) {
        // Without stored defaults the answer is false and no claim is made.
        return defaults && InsightsPage::claimFlameBounce(*defaults, day);
    };
    const std::filesystem::path data = services.dataFolder;
    s.hasAnyTake = [data] {
        // Looked up at each call, so a take recorded after the page was made counts at the next
        // question. No data folder, no storage and a storage without takes all give false.
        if (data.empty()) return false;
        const std::optional<TeachStorage> storage = TeachStorage::standard(data);
        return storage && !storage->allTakes().empty();
    };
    return s;
}

} // namespace quillotte
