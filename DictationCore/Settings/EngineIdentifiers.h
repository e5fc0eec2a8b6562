#pragma once

#include <string_view>

namespace quillotte {

// The identifiers stored in "engine.speech" and "engine.cleanup". The Whisper
// engine reports whisperEngineIdentifier, and a stored "coreai" of an older
// vocabulary is read as it.
inline constexpr std::string_view appleDictationTranscriberIdentifier = "apple.dictation-transcriber";
inline constexpr std::string_view appleSpeechTranscriberIdentifier = "apple.speech-transcriber";
inline constexpr std::string_view whisperEngineIdentifier = "whisper";
inline constexpr std::string_view coreAIEngineIdentifier = "coreai";

inline constexpr std::string_view appleOnDeviceCleanupIdentifier = "apple.on-device";
inline constexpr std::string_view applePrivateCloudCleanupIdentifier = "apple.private-cloud";
inline constexpr std::string_view ruleBasedCleanupIdentifier = "rule-based";
// A clean-up engine of an older vocabulary, read as the on-device one.
inline constexpr std::string_view legacyOllamaCleanupIdentifier = "ollama";

} // namespace quillotte
