/*
 * Answers the presentation's questions by reading the application environment at the moment of
 * each call, and hands its commands to the part of the environment that carries them out. No
 * status is kept here, so two calls can differ if the environment changed between them. The
 * coordinator may be absent: the pause and transcript questions then answer false, and the
 * matching commands do nothing.
 */
#include "ZudavavozIze/App/EnvironmentPresentation.h"

#include "ZudavavozIze/App/AppEnvironment.h"
#include "ZudavavozIze/App/UnsavedHistoryRows.h"
#include "ZudavavozIze/Home/HomePage.h"
#include "ZudavavozIze/Settings/AppSettings.h"

namespace quillotte {

std::string EnvironmentPresentation::menuBarSymbolName() const { return environment_->menuBarSymbolName(); }

std::string EnvironmentPresentation::menuBarAccessibilityTitle() const {
    return environment_->menuBarAccessibilityTitle();
}

std::string EnvironmentPresentation::triggerHint() const { return environment_->trigger().triggerHint(); }

std::optional<HotkeyMonitorAvailability> EnvironmentPresentation::hotkeyProblem() const {
    return environment_->trigger().hotkeyProblem.get();
}

// Two sources can report at once, the store itself and the rows it could not save. With "A" from
// the first and "B" from the second the result is "A", a line break and "B"; with one of them it
// is that text alone, and with neither it is empty.
std::optional<std::string> EnvironmentPresentation::storeProblem() const {
    std::optional<std::string> problem = environment_->store().problem.get();
    if (const auto& unsaved = environment_->store().unsavedRows()) {
        if (std::optional<std::string> rows = unsaved->problem.get())
            problem = problem ? *problem + "\n" + *rows : *rows;
    }
    return problem;
}

std::optional<std::string> EnvironmentPresentation::settingsNotice() const {
    return environment_->settingsNotice.get();
}

std::optional<std::string> EnvironmentPresentation::cleanupProblem() const {
    return environment_->cleanup().cleanupProblem.get();
}

bool EnvironmentPresentation::isPaused() const {
    const auto& coordinator = environment_->coordinator();
    return coordinator && coordinator->isPaused();
}

bool EnvironmentPresentation::hasLastTranscript() const {
    const auto& coordinator = environment_->coordinator();
    return coordinator && !coordinator->lastInsertedText().empty();
}

HomeStatus EnvironmentPresentation::homeStatus() const {
    // The same facts, gathered the same way, as the home page's headline.
    HomePage::Services s;
    s.session = environment_->coordinator();
    s.permissions = environment_->permissions().shared_from_this();
    s.settings = &environment_->settings();
    // The two callbacks below capture plain pointers into the environment, not shared ownership.
    // They hold because environment_ keeps it alive while statusOf() reads them within this call.
    const auto* problem = &environment_->trigger().hotkeyProblem;
    s.triggerProblem = [problem] { return problem->get(); };
    const auto* preparation = &environment_->speech().speechModelPreparation;
    s.isPreparingSpeechModel = [preparation] { return preparation->get().has_value(); };
    return HomePage::statusOf(s);
}

bool EnvironmentPresentation::openSetupWindow() {
    if (!environment_->setup().openSetupWindow()) return false;
    return true;
}

bool EnvironmentPresentation::requestInputMonitoring() { return environment_->permissions().requestInputMonitoring(); }

bool EnvironmentPresentation::requestAccessibility() { return environment_->permissions().requestAccessibility(); }

void EnvironmentPresentation::restartToFinishSetup() {
    // Stored before the relaunch is requested, so that the setting is already in place when the
    // application comes up again.
    environment_->settings().pendingSetupStepAfterRestart = 0;
    environment_->relauncher().relaunch();
}

// Repeats the test of hasLastTranscript(), because the transcript or the coordinator may have gone
// since the menu was drawn.
void EnvironmentPresentation::pasteLastTranscript() {
    if (const auto& coordinator = environment_->coordinator(); coordinator && !coordinator->lastInsertedText().empty())
        coordinator->pasteLastDictation();
}

// Flips the state found now, not the one the menu last showed.
void EnvironmentPresentation::togglePause() {
    if (const auto& coordinator = environment_->coordinator()) coordinator->setPaused(!coordinator->isPaused());
}

} // namespace quillotte
