#pragma once

#include "DictationCore/Insertion/InsertionAvailability.h"
#include "DictationCore/Insertion/InsertionError.h"

#include <string>

namespace quillotte {

// The texts log lines show for an insertion error or an availability: the
// case name with its payload, as in "failed(code: axWriteNotVisible)".
std::string describe(const InsertionError& error);
std::string describe(const BlockedInsertionReason& reason);
std::string describe(const InsertionAvailability& availability);

} // namespace quillotte
