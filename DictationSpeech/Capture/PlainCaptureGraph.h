#pragma once

#include "DictationCore/Concurrency/UptimeClock.h"
#include "DictationSpeech/Capture/AudioCaptureError.h"
#include "DictationSpeech/Capture/CaptureSink.h"
#include "DictationSpeech/Capture/ConverterBox.h"
#include "Platform/Audio/AudioDeviceCatalog.h"
#include "Platform/Audio/AudioFormat.h"
#include "Platform/Audio/AudioInputEngine.h"
#include "Platform/Log/Logger.h"

#include <tl/expected.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace quillotte {

// The plain graph of the capture engine: its input engine pinned to the
// chosen device with voice processing off, the conversion into the target
// format and the tap that feeds the sink as the source `plain`. With a
// stand-in (tests) every step works on flags instead of the input.
//
// Used only on the capture engine's actor; the tap it installs runs on the
// audio thread and touches only the converter and the sink.
class PlainCaptureGraph {
public:
    struct Environment {
        std::shared_ptr<platform::AudioInputEngine> input;
        std::shared_ptr<platform::AudioDeviceCatalog> catalogue;
        // Whether the user refused the microphone (the sound server refused us).
        std::function<bool()> microphoneAccessDenied;
        // Substitutes for the input's snapshot and for the whole graph.
        std::function<std::optional<platform::AudioInputSnapshot>()> inputSnapshot;
        std::function<tl::expected<void, AudioCaptureError>()> standIn;
    };

    // `sink` and `uptime` must outlive the graph.
    PlainCaptureGraph(Environment environment, CaptureSink& sink, UptimeClock& uptime, platform::Logger log);

    bool isStandIn() const { return static_cast<bool>(env_.standIn); }

    // Builds the graph afresh for chunks in `target` (the hardware format when
    // none) on `device`, or on the default input when that device is gone.
    [[nodiscard]] tl::expected<void, AudioCaptureError> build(std::optional<platform::AudioFormat> target,
                                                              const std::optional<std::string>& device);
    void tearDown();
    [[nodiscard]] tl::expected<void, AudioCaptureError> start();
    bool isRunning() const;
    void stop();
    // For the owner's destruction: stops the input and removes its tap.
    void shutDownInput();

    std::optional<platform::AudioInputSnapshot> snapshot(const std::optional<std::string>& device);
    bool isBuilt() const { return isBuilt_; }
    const std::optional<platform::AudioFormat>& targetFormat() const { return targetFormat_; }
    const std::optional<platform::AudioInputSnapshot>& lastInputSnapshot() const { return lastInputSnapshot_; }

private:
    bool conversionCarriesSound(ConverterBox& box, const platform::AudioFormat& hardware,
                                const platform::AudioFormat& target);

    Environment env_;
    CaptureSink& sink_;
    UptimeClock& uptime_;
    platform::Logger log_;
    std::shared_ptr<ConverterBox> converter_;
    std::optional<platform::AudioFormat> targetFormat_;
    std::optional<platform::AudioFormat> hardwareFormat_;
    std::optional<platform::AudioInputSnapshot> lastInputSnapshot_;
    bool isTapInstalled_ = false;
    bool isBuilt_ = false;
    bool standInIsRunning_ = false;
    // Whether a conversion carried a test tone, by hardware and target format.
    std::map<std::string, bool> toneGuardResults_;
};

} // namespace quillotte
