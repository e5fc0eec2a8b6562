#pragma once

#include "ZudavavozIze/App/PermissionState.h"

namespace quillotte {

// Whether this process can record: the sound server answers and holds a
// source to record from. Blocking (a round trip to the server, bounded); call
// it off the main thread. Granted with a source, denied when the server
// refuses us, not determined while no server answers.
class MicrophoneAccess {
public:
    virtual ~MicrophoneAccess() = default;
    virtual PermissionState check() = 0;
};

} // namespace quillotte
