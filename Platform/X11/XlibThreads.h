#pragma once

namespace quillotte::platform {

// Makes Xlib safe to use from several threads (XInitThreads). It protects
// only what is done after it, so every program that touches X calls it first
// thing in main, before any Xlib use of its own or of a library it loads
// (Qt's X11 plugin opens displays too). Later calls do nothing; any thread.
// Debian's libX11 also does it by itself when it loads, others may not.
void initialiseXlibThreads();

} // namespace quillotte::platform
