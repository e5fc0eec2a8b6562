#pragma once

#include "DictationCore/Calendar/Date.h"

namespace quillotte {

// "Now" for the date fields of new objects (their declared default).
namespace ModelClock {
Date now();
}

} // namespace quillotte
