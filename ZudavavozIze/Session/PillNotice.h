#pragma once

// The notice is a plain value the pill's views draw too; it lives with the
// pill's other values.
#include "DictationCore/Pill/PillNotice.h"
