/*
 * Speaks a text and completes when the voice reports its end or a time ceiling passes, whichever
 * comes first. Both signal one VoiceEnd: the voice with false, the timer with true.
 */
#include "DictationSpeech/Teach/SystemVoiceSpeaker.h"

#include "DictationCore/Concurrency/Cancellation.h"
#include "DictationCore/Concurrency/Sleep.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationSpeech/Teach/VoiceEnd.h"
#include "Platform/SpeechSynthesis/SpeechSynthesizer.h"

namespace quillotte {
namespace {

// Holds the end weakly, so a sleeping timer does not keep it alive.
Task<void> ceilingTask(ContinuousClock& clock, Duration ceiling, std::weak_ptr<VoiceEnd> weak) {
    auto slept = co_await sleep(clock, ceiling);
    if (!slept || isCancelled()) co_return;
    if (auto end = weak.lock()) end->end(true);
}

Task<void> speakOnce(std::shared_ptr<SystemVoice> voice, ContinuousClock& clock, Executor& pool, Duration ceiling,
                     std::string text) {
    auto end = std::make_shared<VoiceEnd>(pool);
    voice->speak(std::move(text), platform::SpeechSynthesizer::defaultRate * SystemVoiceSpeaker::rateFactor,
                 [end] { end->end(false); });
    TaskHandle<void> timer = spawn(pool, ceilingTask(clock, ceiling, end));
    const bool atTheCeiling = co_await end->wait();
    timer.cancel();
    // Silences a voice that overran the ceiling or still speaks after the wait.
    if (atTheCeiling || voice->isSpeaking()) voice->stopSpeaking();
}

} // namespace

SystemVoiceSpeaker::SystemVoiceSpeaker(std::shared_ptr<SystemVoice> voice, ContinuousClock& clock, Executor& pool,
                                       Duration ceiling)
    : voice_(std::move(voice)), clock_(clock), pool_(pool), ceiling_(ceiling) {}

// The task gets its own share of the voice, but clock and pool are references and must outlive it.
Task<void> SystemVoiceSpeaker::speak(std::string text) { return speakOnce(voice_, clock_, pool_, ceiling_, std::move(text)); }

} // namespace quillotte
