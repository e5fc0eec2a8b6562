// quillotte: push-to-talk dictation. Hold the trigger key, speak, let go,
// and the text lands in the focused field.
//
//   quillotte                      the application, in the tray
//   quillotte --help | --version
//   quillotte --dictate-file FILE.wav [--engine ENGINE] [--kind KIND] [--print]
//                                  one dictation of a recording through the
//                                  same objects: into the focused field, or
//                                  with --print to standard output
#include "DictationCleanup/Commands/CommandWordModel.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Settings/EngineIdentifiers.h"
#include "DictationCore/Settings/SettingKeys.h"
#include "DictationCore/Teach/VoiceSets.h"
#include "DictationSpeech/Whisper/WhisperModels.h"
#include "DictationUI/Kit/ApplicationIcon.h"
#include "DictationUI/Kit/ScrollAreaAccessible.h"
#include "Platform/Accelerate/MatrixProduct.h"
#include "Platform/Audio/WavFileInputEngine.h"
#include "Platform/Defaults/JsonFileUserDefaults.h"
#include "Platform/Defaults/UserDefaultsSettingsStorage.h"
#include "Platform/Log/Logger.h"
#include "Platform/Paths/Paths.h"
#include "Platform/Paths/PrivateFiles.h"
#include "Platform/Session/DesktopSession.h"
#include "Platform/Speech/PocketsphinxNgramModel.h"
#include "Platform/Speech/PocketsphinxRecognitionSystem.h"
#include "Platform/Workspace/DBusSingleInstance.h"
#include "Platform/Workspace/LockFileSingleInstance.h"
#include "Platform/X11/X11Connection.h"
#include "Platform/X11/XlibThreads.h"
#include "ZudavavozIze/Activation/ApplicationActivation.h"
#include "ZudavavozIze/App/CommandLine.h"
#include "ZudavavozIze/App/DictateFileRoad.h"
#include "ZudavavozIze/App/DictationAppDelegate.h"
#include "ZudavavozIze/App/LinuxAppServices.h"
#include "ZudavavozIze/App/OnboardingShell.h"
#include "ZudavavozIze/App/OverlaySettingsStorage.h"
#include "ZudavavozIze/App/SessionDefaultSettingsStorage.h"
#include "ZudavavozIze/App/Shell/AppShell.h"
#include "ZudavavozIze/App/Shell/PresentationController.h"
#include "ZudavavozIze/App/Shell/StatusItemController.h"
#include "ZudavavozIze/App/StandardOutputInserter.h"
#include "ZudavavozIze/SettingsWindow/SettingsWindowInstall.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>

using namespace quillotte;

namespace {

int terminationFd = -1;

void onTerminationSignal(int) {
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(terminationFd, &one, sizeof one);
}

// SIGTERM and SIGINT end the application through its own quit, so a
// turned-down output is put back first.
void quitOnTerminationSignals(QApplication& app) {
    terminationFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (terminationFd < 0) return;
    auto* notifier = new QSocketNotifier(terminationFd, QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] { QCoreApplication::quit(); });
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

// A restart: the old process gets up to about 10 s to end first.
void waitForProcessToEnd(const char* text) {
    char* end = nullptr;
    const long pid = std::strtol(text, &end, 10);
    if (!end || *end || pid <= 0) return;
    for (int i = 0; i < 100 && ::kill(pid_t(pid), 0) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

int usage(const std::string& problem) {
    std::fprintf(stderr, "quillotte: %s\n%s", problem.c_str(), CommandLine::usageText().c_str());
    return 2;
}

// A window that could become the main window: not the tray's own
// embedded icon, not a pop-up or tooltip.
bool isMainWindowCandidate(const QWidget* widget) {
    if (!widget->isWindow() || !widget->isVisible()) return false;
    if (widget->windowFlags() & Qt::BypassWindowManagerHint) return false;
    if (std::string_view(widget->metaObject()->className()).starts_with("QSystemTrayIcon")) return false;
    const Qt::WindowType type = widget->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

std::int64_t visibleWindowCount() {
    std::int64_t count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) count += isMainWindowCandidate(widget) ? 1 : 0;
    return count;
}

bool hasVisibleWindow() { return visibleWindowCount() > 0; }

void fillShellServices(AppServices& services) {
    services.terminate = [] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
    };
    // A shown panel counts before the windows are looked at.
    services.isAppSurfaceVisible = [] {
        if (auto presentation = PresentationController::shared(); presentation && presentation->isPanelShown())
            return true;
        return hasVisibleWindow();
    };
    services.activate = [] { ApplicationActivation::activate(); };
    if (BlockingPool* blocking = services.blocking)
        services.loadedAhead = [blocking] { return CommandWordModel::whenLoaded(*blocking); };
}

// The user's settings, over the defaults of the desktop session.
std::shared_ptr<SettingsStorage> sessionSettingsStorage() {
    std::shared_ptr<SettingsStorage> user = platform::UserDefaultsSettingsStorage::open(
        std::nullopt, std::string(platform::UserDefaultsSettingsStorage::applicationPrefix));
    if (platform::DesktopSession::current() != platform::DesktopSessionType::wayland) return user;
    return std::make_shared<SessionDefaultSettingsStorage>(std::move(user),
                                                           SessionDefaultSettingsStorage::waylandDefaults());
}

// The Whisper model on this computer, for the help: its variant's name
// (empty when the folder does not say), none without one.
std::optional<std::string> installedWhisperModel() {
    const auto defaults = platform::JsonFileUserDefaults::standard();
    if (!WhisperModels::findsModelFolder(*defaults, WhisperModels::baseFolder(platform::Paths::current().data())))
        return std::nullopt;
    return WhisperModels::variant(*defaults).value_or(std::string());
}

// Loading the recogniser's model is most of a start, so when the speech
// engine that will run is one of the recogniser's (as the engine registry
// chooses it: the stored choice, else Whisper once its model is on disk),
// the load begins before Qt and the application start, beside them; the
// engine's warm-up then takes that decoder.
void loadRecogniserAhead(std::shared_ptr<SettingsStorage> storage) {
    const SettingsStore settings(std::move(storage));
    std::string engine;
    if (settings.storage()->value(SettingKeys::speechEngine.name))
        engine = SettingKeys::migratedSpeechEngine(settings.value(SettingKeys::speechEngine));
    else if (WhisperModels::findsModelFolder(*platform::JsonFileUserDefaults::standard(),
                                             WhisperModels::baseFolder(platform::Paths::current().data())))
        engine = whisperEngineIdentifier;
    if (engine != whisperEngineIdentifier) platform::PocketsphinxRecognitionSystem::loadStockModelAhead();
}

// The recogniser's English word model tells the clean-up a spoken command
// from the same words in a sentence ("a short period"). It is read beside
// the start, whichever speech engine runs; without it the commands go by
// their word lists.
void loadCommandWordModelAhead() {
    CommandWordModel::loadAhead([] { return platform::PocketsphinxNgramModel::shared(); });
}

int dictateFile(QApplication& app, const DictateFileRequest& request, std::shared_ptr<SettingsStorage> settings) {
    auto opened = platform::WavFileInputEngine::open(request.file);
    if (!opened) {
        std::fprintf(stderr, "quillotte: %s\n", opened.error().description.c_str());
        return 1;
    }
    std::shared_ptr<platform::WavFileInputEngine> input = std::move(*opened);
    if (auto warning = DictateFileRoad::lowRateWarning(request.file, input->inputFormat().sampleRate))
        std::fprintf(stderr, "quillotte: warning: %s\n", warning->c_str());
    // Lives until the process ends, as the application's objects do.
    auto& linuxServices = *new LinuxAppServices(LinuxAppServices::Choices{input, false});
    AppServices services = linuxServices.services();
    fillShellServices(services);
    if (request.print) {
        std::vector<std::shared_ptr<TextInserter>> printers;
        for (const InsertionStrategy strategy : allCases<InsertionStrategy>())
            printers.push_back(std::make_shared<StandardOutputInserter>(strategy));
        services.inserters = std::move(printers);
        // Nothing is typed into another window, so nothing is drawn either.
        services.panels.reset();
    }
    auto& delegate =
        *new DictationAppDelegate(SettingsStore(std::move(settings)), std::move(services), nullptr,
                                  DictationAppDelegate::Shell{}, AppEnvironment::Options{true, false, false});
    delegate.applicationDidFinishLaunching();

    int status = 1;
    const Duration limit = seconds(120) + seconds(std::int64_t(input->durationSeconds() * 2));
    spawnDetached(linuxServices.main(),
                  [](DictationAppDelegate* d, std::shared_ptr<platform::WavFileInputEngine> in,
                     std::optional<AppCategory> kind, std::optional<std::string> ownKind, Duration wait,
                     int* result) -> Task<void> {
                      DictateFileOutcome outcome = co_await DictateFileRoad::dictate(d, in, kind, wait, ownKind);
                      if (!outcome.delivered) std::fprintf(stderr, "quillotte: %s\n", outcome.problem.c_str());
                      *result = outcome.delivered ? 0 : 1;
                      QCoreApplication::exit(*result);
                  }(&delegate, input, request.kind, request.ownKind, limit, &status));
    app.exec();
    delegate.applicationWillTerminate();
    return status;
}

// The application's objects live until the process ends: nothing is torn
// down at quit (threads of the pools may still be finishing work), the
// process just ends once the delegate has put the audio back.
struct Application {
    LinuxAppServices services;
    std::unique_ptr<AppShell> shell;
    std::unique_ptr<DictationAppDelegate> delegate;
};

// Without a session bus a lock file keeps the one copy alone.
// A start that asks for the settings asks the running copy for them.
std::shared_ptr<platform::SingleInstance> singleInstance(bool asksForSettings) {
    auto instance = std::make_shared<platform::DBusSingleInstance>(
        platform::DBusSingleInstance::applicationName,
        std::make_unique<platform::LockFileSingleInstance>(platform::Paths::current().config() / "instance.lock"));
    instance->setAsksForSettings(asksForSettings);
    return instance;
}

int runApplication(QApplication& app, std::shared_ptr<SettingsStorage> settings, bool showsSettings) {
    auto* application = new Application();
    AppServices services = application->services.services();
    fillShellServices(services);
    DictationAppDelegate::Shell shell;
    shell.terminate = services.terminate;
    shell.applyPresentation = [application, terminate = services.terminate] {
        application->shell = AppShell::make({application->delegate->environment(), application->delegate->formatting(),
                                             &application->services.main(), terminate});
        application->shell->apply();
    };
    shell.showItself = [application](bool hasVisibleWindows) {
        if (!application->shell) return hasVisibleWindows;
        return application->shell->reopen(hasVisibleWindows);
    };
    shell.visibleWindowCount = [] { return visibleWindowCount(); };
    shell.showSettings = [] { showSettingsWindow(); };
    application->delegate = std::make_unique<DictationAppDelegate>(
        SettingsStore(std::move(settings)), std::move(services), singleInstance(showsSettings), shell);
    DictationAppDelegate& delegate = *application->delegate;
    if (!delegate.applicationDidFinishLaunching()) {
        if (!delegate.launchRefusal()) return 0;
        std::fprintf(stderr, "quillotte: %s\n", delegate.launchRefusal()->c_str());
        return 1;
    }
    if (showsSettings) showSettingsWindow();
    OnboardingShell::attach(delegate.environment());
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [&delegate, application] {
        if (application->shell) application->shell->willQuit();
        delegate.applicationWillTerminate();
    });
    QObject::connect(&app, &QGuiApplication::applicationStateChanged, [&delegate](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) delegate.applicationDidBecomeActive();
    });
    return app.exec();
}

// Files and folders an earlier version made readable to other users of the
// computer (the history, the voice takes) are narrowed before anything reads them.
void narrowEarlierFiles() {
    const platform::Paths paths = platform::Paths::current();
    std::int64_t narrowed = 0;
    for (const std::filesystem::path& root : {paths.config(), paths.data(), paths.cache()})
        narrowed += platform::PrivateFiles::narrow(root);
    if (narrowed > 0)
        platform::Logger("app").notice("%{public}ld files and folders of ours were open to other users; now they are "
                                       "yours alone",
                                       static_cast<long>(narrowed));
}

// Ends the process without running destructors of the application's
// objects (see Application).
[[noreturn]] void endProcess(int status) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}

} // namespace

int main(int argc, char** argv) {
    // Before any thread or file: what the application writes is the user's alone.
    platform::PrivateFiles::narrowUmask();
    // Before anything else touches Xlib: several threads of ours use it.
    platform::initialiseXlibThreads();
    platform::stopBlasThreads();

    std::vector<std::string_view> arguments;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--relaunch-after") && i + 1 < argc) {
            waitForProcessToEnd(argv[++i]);
            continue;
        }
        arguments.push_back(argv[i]);
    }
    const CommandLine line = CommandLine::parse(arguments);
    switch (line.action) {
    case CommandLine::Action::fail:
        return usage(line.error);
    case CommandLine::Action::showHelp:
        std::fputs(CommandLine::helpText(installedWhisperModel()).c_str(), stdout);
        return 0;
    case CommandLine::Action::showVersion:
        std::fputs(CommandLine::versionText().c_str(), stdout);
        return 0;
    case CommandLine::Action::runApplication:
    case CommandLine::Action::dictateFile:
        break;
    }
    narrowEarlierFiles();
    // The voice course's sentences come with the program's other resources.
    VoiceSets::useResourceFolder(LinuxAppServices::resourcesFolder());
    const std::optional<DictateFileRequest> request = line.request;
    std::shared_ptr<SettingsStorage> settings = sessionSettingsStorage();
    if (request) {
        // The user's settings, read but never written.
        auto overlay = std::make_shared<OverlaySettingsStorage>(settings);
        if (request->engine)
            overlay->setValue(SettingValue::ofString(*request->engine), SettingKeys::speechEngine.name);
        settings = std::move(overlay);
    }
    loadRecogniserAhead(settings);
    loadCommandWordModelAhead();

    // Without a display the application still starts (it has nothing to
    // show, and says what is missing in the log). On a Wayland session Qt's
    // own Wayland platform, never its X11 one through XWayland.
    if (!std::getenv("QT_QPA_PLATFORM")) {
        if (platform::DesktopSession::current() == platform::DesktopSessionType::wayland)
            setenv("QT_QPA_PLATFORM", "wayland;offscreen", 1);
        else if (!platform::X11Connection::open())
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication app(qtArgc, qtArgv);
    QApplication::setApplicationName("Quillotte");
    QApplication::setOrganizationDomain("zop.com");
    QGuiApplication::setDesktopFileName("com.zop.quillotte");
    QApplication::setWindowIcon(ApplicationIcon::icon());
    ScrollAreaAccessible::install();
    QApplication::setQuitOnLastWindowClosed(false);
    quitOnTerminationSignals(app);

    if (request) endProcess(dictateFile(app, *request, std::move(settings)));
    endProcess(runApplication(app, std::move(settings), line.showsSettings));
}
