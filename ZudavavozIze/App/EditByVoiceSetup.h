#pragma once

#include "ZudavavozIze/EditByVoice/EditByVoiceService.h"

#include <memory>

namespace quillotte {

class AppEnvironment;

// Builds the whole edit-by-voice feature over the environment's services;
// none when they lack edit by voice's own microphone.
std::shared_ptr<EditByVoiceService> makeEditByVoiceService(AppEnvironment& environment);
// Tells the keyboard the edit chord before the environment starts, where
// edit by voice is on and can be built, so that a desktop binding the keys
// binds the trigger's and the chord's together, asking the user once.
void announceEditChord(AppEnvironment& environment);
// Builds, keeps as current() and starts the service, once the environment
// has started; nothing when the services lack edit by voice's microphone.
void startEditByVoice(AppEnvironment& environment);

} // namespace quillotte
