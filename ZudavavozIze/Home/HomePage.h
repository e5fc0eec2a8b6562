#pragma once

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Concurrency/Subscription.h"
#include "DictationCore/Hotkey/HotkeyMonitorAvailability.h"
#include "DictationUI/Home/HomeStatus.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QWidget;

namespace quillotte {

class AppSettings;
class ContinuousClock;
class DictationSessionCoordinator;
class Executor;
class HomeModel;
class PermissionProbe;
class TeachInvitationModel;

// The home page of the main window and of the tray's panel, over the one
// home model: it follows the session, the rights, the trigger's problem,
// the speech model's preparation and the settings, loads the model when it
// comes into view, 0.6 s after each dictation and after each change of the
// stored dictations, and carries out the
// headline's actions through the shell's own fixes. Main thread.
namespace HomePage {

struct Services {
    std::shared_ptr<HomeModel> model;
    std::shared_ptr<DictationSessionCoordinator> session;
    std::shared_ptr<PermissionProbe> permissions;
    AppSettings* settings = nullptr;
    Executor* main = nullptr;
    ContinuousClock* clock = nullptr;
    std::function<Date()> now;
    // Read with observation tracking.
    std::function<std::optional<HotkeyMonitorAvailability>()> triggerProblem;
    std::function<bool()> isPreparingSpeechModel;
    // The shell's fixes and routes.
    std::function<void(HomeStatus::Action)> openSettingsFor; // the settings pages of microphone, keys, accessibility
    std::function<void()> openSetup;
    std::function<void()> relaunch;
    std::function<void()> openHistory;
    std::function<void()> openVoicePage;
    std::function<void(const std::string& text)> copy;
    std::function<void(const std::string& text)> shareByEmail;
    std::function<void(const std::string& text)> saveAsText;
    std::function<std::string(const std::string& bundleIdentifier)> appName;
    std::function<QWidget*()> makeKindControl;
    std::function<bool(const std::string& day)> claimFlameBounce;
    std::function<bool()> hasAnyTake;
    // Calls back on the main executor after each change of the stored
    // dictations, for as long as the subscription is kept. A dictation of
    // the same words as the last one leaves the last inserted text as it
    // was, and its row may be stored after the 0.6 s: this is what tells
    // the page that today's counts moved.
    std::function<Subscription(std::function<void()>)> followHistory;
    // The one invitation model of the process, shared by every home page
    // (the main window's and the tray panel's), so that a card one page put
    // up shows on the other too. A page made without one makes its own.
    std::shared_ptr<TeachInvitationModel> invitation;
};

// The invitation model over the settings' stored invitation state.
std::shared_ptr<TeachInvitationModel> makeInvitation(AppSettings& settings);
// The page, made afresh each time it comes into view.
QWidget* make(Services services);
// The headline for the session and facts as they are now (tracked).
HomeStatus statusOf(const Services& services);

} // namespace HomePage

} // namespace quillotte
