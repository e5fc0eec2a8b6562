/*
 * Stands in for the system's rights and its settings pages, so that tests decide when a grant
 * arrives. Requests are noted in calls and answered from state, which the test changes through
 * give; the pages opened are kept in order in a list of their own.
 */
#pragma once

#include "ZudavavozIze/App/SystemSettingsLink.h"
#include "ZudavavozIze/Onboarding/SetupGrants.h"

#include <string>
#include <vector>

namespace quillotte::testing {

// Rights the test gives and takes; every request is recorded by name.
class FakeSetupGrants final : public SetupGrants {
public:
    void setStepOnScreen(bool isOnScreen) override { stepOnScreen = isOnScreen; }
    Task<void> requestMicrophone() override {
        calls.push_back("requestMicrophone");
        // With microphoneAnswer empty the request is noted but state stays as it was, like a
        // prompt nobody has answered.
        if (microphoneAnswer) give([&](SetupGrantsState& s) { s.microphone = *microphoneAnswer; });
        co_return;
    }
    bool requestInputMonitoring() override {
        calls.push_back("requestInputMonitoring");
        return state.get().inputMonitoring == PermissionState::granted;
    }
    bool requestAccessibility() override {
        calls.push_back("requestAccessibility");
        return state.get().accessibility == PermissionState::granted;
    }
    bool requestPostEvents() override {
        calls.push_back("requestPostEvents");
        // Posting counts as held exactly when no restart is needed, so one flag drives both.
        return !state.get().needsRestartToType;
    }
    void sentToSystemSettings(OnboardingStep step) override {
        calls.push_back("sentToSystemSettings " + std::string(caseName(step)));
    }

    template <class F>
    void give(F&& change) {
        // Changes a copy and sets it once, so a change of several fields arrives as one new state,
        // with no half-changed state in between.
        SetupGrantsState s = state.get();
        change(s);
        state.set(s);
    }
    void grantAll() {
        give([](SetupGrantsState& s) {
            s.microphone = s.inputMonitoring = s.accessibility = PermissionState::granted;
        });
    }

    bool stepOnScreen = false;
    std::optional<PermissionState> microphoneAnswer = PermissionState::granted;
    std::vector<std::string> calls;
};

class RecordingSettingsPages final : public SystemSettingsOpening {
public:
    bool open(SystemSettingsLink link) override {
        opened.push_back(link);
        return true;
    }
    std::vector<SystemSettingsLink> opened;
};

} // namespace quillotte::testing
