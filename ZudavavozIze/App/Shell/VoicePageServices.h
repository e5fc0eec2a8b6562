#pragma once

#include "DictationSpeech/Teach/TeachTakeService.h"
#include "ZudavavozIze/Voice/VoicePage.h"

namespace quillotte {

class AppEnvironment;

// What the Voice page is given of the application: the take service over
// the shared capture, the system voice and the speech engine in use at each
// take; the take store under the data folder; the personalization store;
// the clipboard and the course's two settings.
VoicePage::Services voicePageServices(AppEnvironment& environment);

// The speech engine dictation uses at the moment of the take, prepared,
// with the capture format it wants; none without one or when it cannot be
// prepared.
Task<std::optional<TeachTakeEngine>> voiceTakeEngine(std::weak_ptr<AppEnvironment> environment, MainExecutor* main);

} // namespace quillotte
