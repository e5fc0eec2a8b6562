# quillotte_library(NAME [SOURCE_DIR dir] [DEPS targets...] [TEST_DEPS targets...]
#                   [EXCLUDE_SOURCES files...])
# The files come from the lists of the library's sources.cmake, which its
# CMakeLists.txt includes first and scripts/update-sources.sh writes from the
# disk (paths relative to the folder): NAME_SOURCES, the .cpp files below the
# folder but tests/ and tools/ and a main.cpp (which its CMakeLists.txt
# builds into a program), less the EXCLUDE_SOURCES, which it builds into
# targets of their own; NAME_HEADERS; NAME_TESTS, NAME_DESKTOP_TESTS,
# NAME_WAYLAND_TESTS, NAME_GNOME_TESTS and NAME_DESKTOP_SUPPORT below tests/. It builds the
# sources into one static library, and the tests into one gtest executable
# whose cases are each a ctest entry (tests/desktop/ apart, see below). Every header is also compiled on its own once, so none depends on
# what its includer included first: the target header-checks, which the
# default build leaves out and CI builds (scripts/test.sh). Warnings are
# errors, in the product and in the tests alike. Every test executable links
# TestSupport (the manual scheduler, the matchers); no product target does.
include(GoogleTest)
set(QUILLOTTE_WARNINGS -Wall -Wextra -Wpedantic -Werror)
# Under the sanitizers GCC's flow analysis reports uninitialized reads and
# overflows that are not there (through the instrumentation); the plain build
# holds the warnings, the sanitized one looks for faults at run time.
if(QUILLOTTE_SANITIZE)
  list(APPEND QUILLOTTE_WARNINGS -Wno-error)
endif()
if(NOT TARGET header-checks)
  add_custom_target(header-checks)
endif()

function(quillotte_library name)
  cmake_parse_arguments(ARG "" "SOURCE_DIR" "DEPS;TEST_DEPS;DESKTOP_TEST_DEPS;EXCLUDE_SOURCES" ${ARGN})
  if(NOT ARG_SOURCE_DIR)
    set(ARG_SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  if(NOT EXISTS ${ARG_SOURCE_DIR}/sources.cmake)
    message(FATAL_ERROR "${ARG_SOURCE_DIR}/sources.cmake is missing: name the library in LIBRARIES of "
                        "scripts/update-sources.sh, run it, and include(sources.cmake) before quillotte_library(${name})")
  endif()
  set(sources ${${name}_SOURCES})
  list(TRANSFORM sources PREPEND ${ARG_SOURCE_DIR}/)
  if(ARG_EXCLUDE_SOURCES)
    list(REMOVE_ITEM sources ${ARG_EXCLUDE_SOURCES})
  endif()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_compile_options(${name} PRIVATE ${QUILLOTTE_WARNINGS})
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} ${scope} ${ARG_DEPS})

  set(headers ${${name}_HEADERS})
  list(TRANSFORM headers PREPEND ${ARG_SOURCE_DIR}/)
  if(headers)
    set(checks)
    foreach(header IN LISTS headers)
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${header})
      string(MAKE_C_IDENTIFIER ${rel} id)
      set(check ${CMAKE_CURRENT_BINARY_DIR}/header-check/${id}.cpp)
      set(content "#include \"${rel}\"\n")
      if(EXISTS ${check})
        file(READ ${check} old)
      endif()
      if(NOT old STREQUAL content)
        file(WRITE ${check} ${content})
      endif()
      list(APPEND checks ${check})
    endforeach()
    add_library(${name}HeaderCheck OBJECT EXCLUDE_FROM_ALL ${checks})
    add_dependencies(header-checks ${name}HeaderCheck)
    target_compile_options(${name}HeaderCheck PRIVATE ${QUILLOTTE_WARNINGS})
    target_link_libraries(${name}HeaderCheck PRIVATE ${name})
  endif()

  set(tests ${${name}_TESTS})
  list(TRANSFORM tests PREPEND ${ARG_SOURCE_DIR}/)
  # A library whose CMakeLists.txt builds its tests/support/ as a test-only
  # library of its own (<name>TestSupport) keeps those sources out of here.
  if(TARGET ${name}TestSupport)
    list(FILTER tests EXCLUDE REGEX "/tests/support/")
  endif()
  if(tests AND BUILD_TESTING)
    add_executable(${name}Tests ${tests})
    target_compile_options(${name}Tests PRIVATE ${QUILLOTTE_WARNINGS})
    target_link_libraries(${name}Tests PRIVATE ${name} ${ARG_TEST_DEPS} TestSupport GTest::gtest GTest::gmock GTest::gtest_main)
    gtest_discover_tests(${name}Tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES NO_PRETTY_TYPES)
  endif()

  # Tests against the real desktop (X server, accessibility bus, PulseAudio):
  # tests/desktop/, one more executable, labelled "desktop"; scripts/test.sh
  # runs them inside scripts/with-desktop.sh. tests/desktop/helpers/ holds
  # helpers that a CMakeLists.txt builds itself; Platform's test-support
  # library (test windows, XTest keys) is linked into every such executable.
  set(desktop_tests ${${name}_DESKTOP_TESTS})
  list(TRANSFORM desktop_tests PREPEND ${ARG_SOURCE_DIR}/)
  if(desktop_tests AND BUILD_TESTING)
    add_executable(${name}DesktopTests ${desktop_tests})
    target_compile_options(${name}DesktopTests PRIVATE ${QUILLOTTE_WARNINGS})
    target_link_libraries(${name}DesktopTests PRIVATE ${name} ${ARG_TEST_DEPS} ${ARG_DESKTOP_TEST_DEPS} TestSupport
                          GTest::gtest GTest::gmock)
    # Our own main: Xlib made safe for threads first, and no key left down
    # from one test to the next.
    target_link_libraries(${name}DesktopTests PRIVATE PlatformDesktopTestSupport PlatformDesktopTestMain)
    gtest_discover_tests(${name}DesktopTests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES LABELS desktop TIMEOUT 300)
  endif()

  # Tests against a Wayland desktop (scripts/with-desktop.sh --wayland):
  # tests/wayland/, with the desktop tests' own support sources
  # (tests/desktop/support/), labelled "wayland"; scripts/test.sh runs them
  # after the X11 ones.
  set(wayland_tests ${${name}_WAYLAND_TESTS})
  list(TRANSFORM wayland_tests PREPEND ${ARG_SOURCE_DIR}/)
  if(wayland_tests AND BUILD_TESTING)
    set(desktop_support ${${name}_DESKTOP_SUPPORT})
    list(TRANSFORM desktop_support PREPEND ${ARG_SOURCE_DIR}/)
    add_executable(${name}WaylandTests ${wayland_tests} ${desktop_support})
    target_compile_options(${name}WaylandTests PRIVATE ${QUILLOTTE_WARNINGS})
    target_link_libraries(${name}WaylandTests PRIVATE ${name} ${ARG_TEST_DEPS} ${ARG_DESKTOP_TEST_DEPS} TestSupport
                          PlatformDesktopTestSupport PlatformDesktopTestMain GTest::gtest GTest::gmock)
    gtest_discover_tests(${name}WaylandTests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES LABELS wayland TIMEOUT 300)
  endif()

  # Tests against GNOME's compositor (scripts/with-desktop.sh
  # --wayland=mutter): tests/gnome/, built as the Wayland tests are,
  # labelled "gnome"; scripts/test.sh runs them after the Wayland ones.
  set(gnome_tests ${${name}_GNOME_TESTS})
  list(TRANSFORM gnome_tests PREPEND ${ARG_SOURCE_DIR}/)
  if(gnome_tests AND BUILD_TESTING)
    set(desktop_support ${${name}_DESKTOP_SUPPORT})
    list(TRANSFORM desktop_support PREPEND ${ARG_SOURCE_DIR}/)
    add_executable(${name}GnomeTests ${gnome_tests} ${desktop_support})
    target_compile_options(${name}GnomeTests PRIVATE ${QUILLOTTE_WARNINGS})
    target_link_libraries(${name}GnomeTests PRIVATE ${name} ${ARG_TEST_DEPS} ${ARG_DESKTOP_TEST_DEPS} TestSupport
                          PlatformDesktopTestSupport PlatformDesktopTestMain GTest::gtest GTest::gmock)
    gtest_discover_tests(${name}GnomeTests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES LABELS gnome TIMEOUT 300)
  endif()
endfunction()
