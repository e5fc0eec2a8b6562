cmake_minimum_required(VERSION 3.25)
# Fails when a library includes a folder it may not depend on, or the header
# of a system library that only Platform/ may use, or, outside tests, a
# Platform fake; when a folder inside a library includes one that includes
# it back (directly or through others), so the folders of a library stay in
# layers; when anything but tests and benchmarks includes the tests' own
# support (TestSupport/); and when anything but the application's composition root, its
# tests and main.cpp includes the composition root's header.
# Run as: cmake -DROOT=<tree> -P CheckLayering.cmake
if(NOT ROOT)
  message(FATAL_ERROR "ROOT is not set")
endif()

set(allowed_DictationCore DictationCore)
set(allowed_Platform Platform DictationCore)
set(allowed_DictationSpeech DictationSpeech DictationCore Platform)
set(allowed_DictationCleanup DictationCleanup DictationCore Platform)
set(allowed_DictationData DictationData DictationCore Platform)
set(allowed_DictationUI DictationUI DictationCore DictationData)
set(allowed_ZudavavozIze ZudavavozIze DictationCore DictationSpeech DictationCleanup DictationData DictationUI Platform)
set(allowed_bench ZudavavozIze DictationCore DictationSpeech DictationCleanup DictationData DictationUI Platform bench)
set(allowed_TestSupport TestSupport DictationCore)
set(libraries DictationCore Platform DictationSpeech DictationCleanup DictationData DictationUI ZudavavozIze bench
              TestSupport)

# The headers of the system libraries that Platform/ wraps. Only Platform/
# includes them, apart from the few a library is built on: the store on
# SQLite, the views on Qt (and the share card's QR codes), the application on
# Qt, Core's checksum on zlib's; the benchmarks compare against the libraries
# themselves. The desktop tests look at the X server the way a user's
# desktop would, so they may use Xlib.
set(facility_headers "^(Q[A-Za-z]*|Qt[A-Za-z]*/.*|sqlite3\\.h|X11/.*|pulse/.*|atspi/.*|glib[a-z-]*\\.h|glib/.*|gio/.*|gtk/.*|gdk/.*|dbus/.*|libevdev/.*|linux/input[a-z-]*\\.h|systemd/.*|xkbcommon/.*|sndfile\\.h|samplerate\\.h|pocketsphinx.*|sphinxbase/.*|espeak-ng/.*|hunspell.*|whisper\\.h|llama\\.h|ggml.*|gguf\\.h|curl/.*|openssl/.*|zlib\\.h|cblas\\.h|qrencode\\.h)$")
set(allowed_system_DictationCore "^zlib\\.h$")
set(allowed_system_DictationData "^sqlite3\\.h$")
set(allowed_system_DictationUI "^(Q[A-Za-z]*|Qt[A-Za-z]*/.*|qrencode\\.h)$")
set(allowed_system_ZudavavozIze "^(Q[A-Za-z]*|Qt[A-Za-z]*/.*)$")
set(allowed_system_Platform ".*")
set(allowed_system_bench ".*")

# Only the composition root builds on the environment; features take the
# narrow interfaces they use.
set(environment_header "ZudavavozIze/App/AppEnvironment.h")
set(environment_users "^ZudavavozIze/(App/|tests/|main\\.cpp$)")

set(violations 0)
foreach(lib IN LISTS libraries)
  if(NOT IS_DIRECTORY ${ROOT}/${lib})
    continue()
  endif()
  file(GLOB_RECURSE files ${ROOT}/${lib}/*.h ${ROOT}/${lib}/*.hpp ${ROOT}/${lib}/*.cpp)
  foreach(file IN LISTS files)
    file(RELATIVE_PATH file_in_tree ${ROOT} ${file})
    # The folder of the library the file is in, for the check of the
    # library's own layers; tests and tools are no layer.
    set(from_folder "")
    if(NOT file_in_tree MATCHES "/(tests|tools)/" AND file_in_tree MATCHES "^${lib}/([^/]+)/")
      set(from_folder ${CMAKE_MATCH_1})
    endif()
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS lines)
      if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
        set(target ${CMAKE_MATCH_1})
        if(from_folder AND target MATCHES "^${lib}/([^/]+)/")
          set(to_folder ${CMAKE_MATCH_1})
          if(NOT to_folder STREQUAL from_folder)
            if(NOT DEFINED edges_${lib}_${from_folder})
              list(APPEND folders_${lib} ${from_folder})
              set(edges_${lib}_${from_folder} "")
            endif()
            if(NOT to_folder IN_LIST edges_${lib}_${from_folder})
              list(APPEND edges_${lib}_${from_folder} ${to_folder})
              set(example_${lib}_${from_folder}_${to_folder} ${file_in_tree})
            endif()
          endif()
        endif()
        if(target STREQUAL environment_header AND NOT file_in_tree MATCHES "${environment_users}")
          message(SEND_ERROR "${file_in_tree}: only the composition root (ZudavavozIze/App/) and main.cpp may include "
                             "\"${target}\"; take the narrow interfaces the feature uses")
          math(EXPR violations "${violations} + 1")
        endif()
        if(target MATCHES "^([^/]+)/")
          set(folder ${CMAKE_MATCH_1})
          if(folder STREQUAL "TestSupport")
            # The tests' scheduler and matchers: for tests and benchmarks only.
            if(NOT file_in_tree MATCHES "/tests/" AND NOT lib MATCHES "^(bench|TestSupport)$")
              message(SEND_ERROR "${file_in_tree}: only tests and benchmarks may include \"${target}\"")
              math(EXPR violations "${violations} + 1")
            endif()
          elseif(folder IN_LIST libraries AND NOT folder IN_LIST allowed_${lib})
            file(RELATIVE_PATH rel ${ROOT} ${file})
            message(SEND_ERROR "${rel}: ${lib} may not include \"${target}\"")
            math(EXPR violations "${violations} + 1")
          elseif(target MATCHES "^Platform/[^/]+/Fake[^/]*\\.h$" AND NOT file_in_tree MATCHES "/tests/" AND
                 NOT (lib STREQUAL "Platform" AND file_in_tree MATCHES "/Fake[^/]*$"))
            # Fakes are for tests; product code gets a real backend.
            file(RELATIVE_PATH rel ${ROOT} ${file})
            message(SEND_ERROR "${rel}: only tests may include the fake \"${target}\"")
            math(EXPR violations "${violations} + 1")
          elseif(lib STREQUAL "DictationUI" AND folder STREQUAL "DictationData" AND NOT target MATCHES "^DictationData/Records/")
            # Views see the store's record types and nothing else of it.
            file(RELATIVE_PATH rel ${ROOT} ${file})
            message(SEND_ERROR "${rel}: DictationUI may include only DictationData/Records/, not \"${target}\"")
            math(EXPR violations "${violations} + 1")
          endif()
        endif()
      elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
        set(header ${CMAKE_MATCH_1})
        if(header MATCHES "${facility_headers}" AND
           NOT (DEFINED allowed_system_${lib} AND header MATCHES "${allowed_system_${lib}}") AND
           NOT (header MATCHES "^X11/" AND file_in_tree MATCHES "/tests/desktop/"))
          file(RELATIVE_PATH rel ${ROOT} ${file})
          if(lib STREQUAL "DictationCore")
            message(SEND_ERROR "${rel}: pure logic may not include <${header}>")
          else()
            message(SEND_ERROR "${rel}: ${lib} may not include <${header}>; only Platform/ uses that library")
          endif()
          math(EXPR violations "${violations} + 1")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

# An include from folder A to folder B of the same library runs back up when
# B reaches A again through the library's includes.
foreach(lib IN LISTS libraries)
  foreach(from IN LISTS folders_${lib})
    foreach(to IN LISTS edges_${lib}_${from})
      set(seen ${to})
      set(queue ${to})
      set(cycle FALSE)
      while(queue)
        list(POP_FRONT queue current)
        foreach(next IN LISTS edges_${lib}_${current})
          if(next STREQUAL from)
            set(cycle TRUE)
            break()
          endif()
          if(NOT next IN_LIST seen)
            list(APPEND seen ${next})
            list(APPEND queue ${next})
          endif()
        endforeach()
        if(cycle)
          break()
        endif()
      endwhile()
      if(cycle)
        message(SEND_ERROR "${example_${lib}_${from}_${to}}: ${lib}/${from} includes ${lib}/${to}, which includes "
                           "${lib}/${from} again; move the shared type down or turn the include around")
        math(EXPR violations "${violations} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "${violations} layering violation(s)")
endif()
message(STATUS "layering ok")
