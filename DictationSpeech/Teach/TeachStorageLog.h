#pragma once

#include "DictationCore/Teach/TeachStorage.h"

namespace quillotte {

// Logs (category "Teach") each takes file the storage moved aside.
TeachStorage::MovedAsideObserver teachStorageLogger();

} // namespace quillotte
