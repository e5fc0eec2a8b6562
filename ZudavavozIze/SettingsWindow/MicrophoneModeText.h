#pragma once

#include <optional>
#include <string>

namespace quillotte {

// The explanation under the General pane's microphone-mode row: where the
// desktop sets the microphone's processing, and how many channels the
// microphone last opened with in this run (none: not opened yet). Pure.
std::string microphoneModeText(std::optional<int> inputChannels);

} // namespace quillotte
