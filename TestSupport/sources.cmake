# The files the build compiles, written by scripts/update-sources.sh from
# the files on disk: run it again after adding, moving or removing one.

set(TestSupport_DESKTOP_SUPPORT
)

set(TestSupport_DESKTOP_TESTS
)

set(TestSupport_GNOME_TESTS
)

set(TestSupport_HEADERS
  Concurrency/ManualScheduler.h
  Files/RunFolder.h
  Matchers/ExpectedMatchers.h
)

set(TestSupport_SOURCES
  Concurrency/ManualScheduler.cpp
)

set(TestSupport_TESTS
)

set(TestSupport_WAYLAND_TESTS
)
