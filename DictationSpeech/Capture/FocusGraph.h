#pragma once

#include "DictationCore/Concurrency/UptimeClock.h"
#include "DictationSpeech/Capture/AudioCaptureError.h"
#include "DictationSpeech/Capture/CaptureSink.h"
#include "DictationSpeech/Capture/ConverterBox.h"
#include "Platform/Audio/AudioFormat.h"
#include "Platform/Audio/AudioInputEngine.h"
#include "Platform/Log/Logger.h"

#include <tl/expected.hpp>

#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace quillotte {

// The "focus on my voice" graph of the capture engine: a second input
// engine of its own (never the plain graph's) whose input runs with voice
// processing, and whose tap feeds the same sink as the plain graph with the
// source `focus`. The capture engine makes one at its first bring-up and
// keeps it for its life.
//
// build, start and release run on background threads or the engine's actor,
// never on the audio thread, and are made exclusive by one lock. unitHeld()
// has a lock of its own so the actor can read it while a build runs.
class FocusGraph {
public:
    // `input` may be null (this machine offers no second input engine): then
    // voice processing cannot be enabled and every build fails. `sink` and
    // `uptime` must outlive the graph, or close() must have been called.
    FocusGraph(std::shared_ptr<platform::AudioInputEngine> input, platform::AudioFormat target, CaptureSink& sink,
               platform::Logger log, UptimeClock& uptime);

    // Prepares the input with voice processing on, pinned to `device` (a
    // device uid) when one is given, with the tap installed; not running.
    // Fails with engineFailed (voice processing, the tap), deviceNotReady
    // (no usable format) or formatUnsupported (no conversion to the target).
    // A failure after voice processing was enabled leaves it on; the caller
    // releases the graph.
    [[nodiscard]] tl::expected<void, AudioCaptureError> build(std::optional<std::string> device);
    // Starts the input when it is not running; engineFailed with its code.
    [[nodiscard]] tl::expected<void, AudioCaptureError> start();
    // Stops the input, removes the tap and turns voice processing off; true
    // when afterwards no voice-processing unit is held.
    bool release();
    // Whether voice processing is on, that is, a voice-processing unit is held.
    bool unitHeld() const;
    // For the owner's destruction: releases the graph for good; later builds
    // fail, so no tap can outlive the sink it writes to.
    void close();

private:
    void setUnitHeld(bool held);
    void stopAndRemoveTapLocked();

    std::mutex lock_;
    std::shared_ptr<platform::AudioInputEngine> input_;
    platform::AudioFormat target_;
    CaptureSink& sink_;
    platform::Logger log_;
    UptimeClock& uptime_;
    std::shared_ptr<ConverterBox> converter_;
    bool isTapInstalled_ = false;
    bool closed_ = false;
    mutable std::mutex unitLock_;
    bool unitHeld_ = false;
};

} // namespace quillotte
