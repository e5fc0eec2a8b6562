#pragma once

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Concurrency/MainExecutor.h"
#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Concurrency/TaskHandle.h"
#include "DictationCore/Teach/TeachSet.h"
#include "DictationCore/Teach/TeachTake.h"
#include "DictationCore/Teach/TeachTakeStoring.h"
#include "DictationCore/Teach/TeachTaking.h"
#include "DictationUI/Teach/TeachSession.h"
#include "DictationUI/Teach/TeachStopSignal.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

// Runs the takes of one reading session: has the current sentence spoken
// first when the reader wants that, records it through the take service,
// feeds the meter, ends the take on the second press, stores the take and
// reports its outcome to the session; it also stores skipped sentences. It
// has no timers of its own: every wait is for the previous take, the spoken
// sentence or the take itself. One take records at a time.
//
// Main thread only. Level readings arrive on the recorder's threads and are
// posted to the main executor; readings of a take that has ended are dropped.
// The page creates one per session and awaits end() before leaving it.
class TeachRecordingController : public std::enable_shared_from_this<TeachRecordingController> {
public:
    struct Environment {
        MainExecutor& main;
        // The wall-clock date a take is stamped with.
        std::function<Date()> now;
    };

    static std::shared_ptr<TeachRecordingController>
    make(std::shared_ptr<TeachSession> session, TeachSet set, std::shared_ptr<TeachTaking> recorder,
         std::shared_ptr<TeachTakeStoring> store, Environment environment, std::function<void()> tick = nullptr);

    // The latest level reading of the running take; 0 when none records.
    Observable<double> meterLevel{0};
    // The failure line under the controls.
    Observable<std::optional<std::string>> message;
    // Every take stored, in order of storing (kept and skipped).
    Observable<std::vector<TeachTake>> written;
    // Held while a take records.
    Observable<std::shared_ptr<TeachStopSignal>, Notify::byIdentity> stopSignal;
    Observable<bool> isStarting{false};
    // The user ended the take; it is still being finished and transcribed.
    Observable<bool> isBeingRead{false};
    Observable<bool> hasEnded{false};

    bool isRecording() const { return stopSignal.get() != nullptr; }
    // "Finish the take" while recording, "Record again" on a kept sentence,
    // "Record" otherwise.
    std::string recordButtonTitle() const;
    // The line under the controls while a start has the sentence read out:
    // the button still says "Record" then, and nothing records yet, so
    // words said meanwhile would be lost without it.
    std::optional<std::string> hearingLine() const;

    // The record button: ends the running take, or starts one.
    void primaryAction();
    // Records the current sentence; ends when that take has been processed
    // or the start was refused.
    Task<void> start();
    // Stores a skipped take of the current sentence and moves the session on.
    void skip();
    // No take starts after this; ends when the last take has been processed
    // (a take that was recording is stopped and still stored).
    Task<void> end();

    const TeachSession& session() const { return *session_; }
    const std::shared_ptr<TeachSession>& sharedSession() const { return session_; }

private:
    TeachRecordingController(std::shared_ptr<TeachSession> session, TeachSet set, std::shared_ptr<TeachTaking> recorder,
                             std::shared_ptr<TeachTakeStoring> store, Environment environment,
                             std::function<void()> tick);

    static Task<void> run(std::shared_ptr<TeachRecordingController> self);
    static Task<void> take(std::shared_ptr<TeachRecordingController> self, VoiceSentence sentence, std::int64_t index,
                           std::shared_ptr<TeachStopSignal> signal);
    static Task<void> finish(std::shared_ptr<TeachRecordingController> self);

    void stopTake();
    void settle(const std::shared_ptr<TeachStopSignal>& signal, std::int64_t index, double peak);
    void abandon(const std::shared_ptr<TeachStopSignal>& signal, std::int64_t index);
    void receiveLevel(const std::shared_ptr<TeachStopSignal>& signal, double value);
    void keep(const TeachTake& take);
    void storeSkipped(const VoiceSentence& sentence, std::int64_t index);
    void tickOnce();

    std::shared_ptr<TeachSession> session_;
    TeachSet set_;
    std::shared_ptr<TeachTaking> recorder_;
    std::shared_ptr<TeachTakeStoring> store_;
    Environment env_;
    std::function<void()> tick_;

    // The session's entry for the take's sentence as it was when the take began.
    struct Before {
        std::optional<TeachOutcome> outcome;
        std::optional<double> peak;
        friend bool operator==(const Before&, const Before&) = default;
    };
    Observable<std::optional<TaskHandle<void>>, Notify::byIdentity> lastTake_;
    Observable<std::int64_t> recordingIndex_{0};
    Observable<Before> before_;
    Observable<bool> microphoneIsOpen_{false};
    Observable<double> loudest_{0};
};

} // namespace quillotte
