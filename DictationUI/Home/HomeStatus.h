#pragma once

#include "DictationCore/Hotkey/HotkeyMonitorAvailability.h"
#include "DictationCore/Pill/PillProgressHint.h"
#include "DictationCore/Session/SessionState.h"
#include "DictationCore/Speech/SpeechModelPreparationProgress.h"
#include "DictationCore/Support/Enumeration.h"
#include "DictationUI/Pill/WaveformSweep.h"

#include <array>
#include <optional>
#include <string>

namespace quillotte {

// The headline of the home page: what the application is doing, or what
// keeps dictation from working, with the one action that helps. A pure
// function of the session and a few facts about the rights, the trigger,
// the pause and the speech model; the same inputs give the same status.
struct HomeStatus {
    enum class Action {
        allowMicrophone,
        openMicrophoneSettings,
        turnOnInputMonitoring,
        turnOnAccessibility,
        openSetup,
        restart,
        pillAction,
        resume
    };

    std::string symbolName;
    std::string title;
    std::optional<std::string> headlineOverride;
    std::optional<std::string> detail;
    bool showsWaveform = false;
    WaveformWork meterWork = WaveformWork::none;
    bool isLive = false;
    bool needsAttention = false;
    std::optional<std::string> actionTitle;
    std::optional<Action> action;

    // The microphone as the rights probe reads it.
    enum class Microphone { granted, denied, notDetermined };

    struct Inputs {
        SessionState state = SessionState::idle();
        PillProgressHint hint = PillProgressHint::onTime;
        bool isPaused = false;
        std::optional<HotkeyMonitorAvailability> triggerProblem;
        Microphone microphone = Microphone::granted;
        std::string triggerName;
        std::optional<SpeechModelPreparationProgress> preparation;
        // Words were heard in this session: giving up on a very slow
        // transcript then puts them in; with none the dictation would only
        // be cancelled, so the headline offers no button for it.
        bool hasHeardWords = false;
        // While listening, the microphone sends nothing at all.
        bool microphoneIsSilent = false;
    };

    static HomeStatus make(const Inputs& inputs);
    // The readiness headline of idle and armed.
    static HomeStatus makeIdle(const Inputs& inputs);
    // "+12 words", ", raw transcript" after it when the text went in raw.
    static std::string doneDetail(std::int64_t wordCount, bool wasRaw);

    friend bool operator==(const HomeStatus&, const HomeStatus&) = default;
};

template <>
struct EnumTable<HomeStatus::Action> {
    using A = HomeStatus::Action;
    static constexpr std::array entries{EnumEntry{A::allowMicrophone, "allowMicrophone"},
                                        EnumEntry{A::openMicrophoneSettings, "openMicrophoneSettings"},
                                        EnumEntry{A::turnOnInputMonitoring, "turnOnInputMonitoring"},
                                        EnumEntry{A::turnOnAccessibility, "turnOnAccessibility"},
                                        EnumEntry{A::openSetup, "openSetup"},
                                        EnumEntry{A::restart, "restart"},
                                        EnumEntry{A::pillAction, "pillAction"},
                                        EnumEntry{A::resume, "resume"}};
};

} // namespace quillotte
