#pragma once

#include "DictationCore/Concurrency/UptimeClock.h"
#include "DictationSpeech/Capture/CaptureSink.h"
#include "DictationSpeech/Capture/ConverterBox.h"
#include "Platform/Audio/AudioInputEngine.h"

#include <tl/expected.hpp>

#include <cstdint>
#include <memory>
#include <string_view>

namespace quillotte {

// The two routines both capture graphs share: the tap that converts each
// buffer and hands it to the sink as the given source, and the one-line
// summary of what voice processing does to other audio.
namespace CaptureTap {

inline constexpr std::uint32_t bufferSize = 4800;

// Installs the capture tap on `input` in the hardware `format`. The handler
// runs on the backend's audio thread and touches only `converter` and
// `sink`, each under its own lock; both must outlive the tap.
[[nodiscard]] tl::expected<void, platform::AudioInputFailure> installCaptureTap(platform::AudioInputEngine& input,
                                                                                const platform::AudioFormat& format,
                                                                                std::shared_ptr<ConverterBox> converter,
                                                                                CaptureSink& sink, UptimeClock& uptime,
                                                                                CaptureSink::Source source);

std::string_view voiceProcessingSummary(bool enabled);

} // namespace CaptureTap

} // namespace quillotte
