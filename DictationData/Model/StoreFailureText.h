#pragma once

#include "DictationCore/Support/AnyError.h"

#include <string>

namespace quillotte {

// How a store failure is logged: the engine's own domain and code (SQLite's
// 13 for a full disk, 11 for a damaged file) and its message, not only the
// kind of failure the model layer reports.
std::string storeFailureText(const AnyError& error);

} // namespace quillotte
