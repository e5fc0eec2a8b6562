# The files the build compiles, written by scripts/update-sources.sh from
# the files on disk: run it again after adding, moving or removing one.

set(PlatformDesktopTestSupport_SOURCES
  support/AccessibleTree.cpp
  support/BusNameHolder.cpp
  support/EventPump.cpp
  support/FieldWindowProcess.cpp
  support/MutterRemoteKeyboard.cpp
  support/ShortcutsPortalProcess.cpp
  support/SwayIpc.cpp
  support/WaylandTestPointer.cpp
  support/X11TestDesktop.cpp
)
