#pragma once

namespace quillotte::detail {

// Called from inside a coroutine's unhandled_exception(): writes the escaping
// exception's type and message to standard error, then ends the process. The
// runtime's interfaces carry no exceptions, so one reaching a task is a bug;
// the line says which one before the process goes.
[[noreturn]] void terminateOnUnhandledException() noexcept;

} // namespace quillotte::detail
