#pragma once

namespace quillotte::platform {

// Makes Xlib safe to use from several threads at once. Several of our
// components (the trigger watch, the key poster, the workspace, Qt's own
// connection) talk to the X server from threads of their own, and Xlib
// requires this call before any other Xlib call of the process: make it
// first thing in main(). Calling it again does no harm. False when Xlib
// refused.
bool initialiseXlibThreads();

} // namespace quillotte::platform
