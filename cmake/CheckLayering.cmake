cmake_minimum_required(VERSION 3.25)
# Fails when a library includes a folder it may not depend on, or the header
# of a system library that only Platform/ may use, or, outside tests, a
# Platform fake.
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
set(libraries DictationCore Platform DictationSpeech DictationCleanup DictationData DictationUI ZudavavozIze bench)

# The headers of the system libraries that Platform/ wraps. Only Platform/
# includes them, apart from the few a library is built on: the store on
# SQLite, the views on Qt (and the share card's QR codes), the application on
# Qt and Xlib, Core's checksum on zlib's; the benchmarks compare against the
# libraries themselves.
set(facility_headers "^(Q[A-Za-z]*|Qt[A-Za-z]*/.*|sqlite3\\.h|X11/.*|pulse/.*|atspi/.*|glib[a-z-]*\\.h|glib/.*|gio/.*|gtk/.*|gdk/.*|dbus/.*|libevdev/.*|linux/input[a-z-]*\\.h|systemd/.*|xkbcommon/.*|sndfile\\.h|samplerate\\.h|pocketsphinx.*|sphinxbase/.*|espeak-ng/.*|hunspell.*|whisper\\.h|llama\\.h|ggml.*|gguf\\.h|curl/.*|openssl/.*|zlib\\.h|cblas\\.h|qrencode\\.h)$")
set(allowed_system_DictationCore "^zlib\\.h$")
set(allowed_system_DictationData "^sqlite3\\.h$")
set(allowed_system_DictationUI "^(Q[A-Za-z]*|Qt[A-Za-z]*/.*|qrencode\\.h)$")
set(allowed_system_ZudavavozIze "^(Q[A-Za-z]*|Qt[A-Za-z]*/.*|X11/.*)$")
set(allowed_system_Platform ".*")
set(allowed_system_bench ".*")

set(violations 0)
foreach(lib IN LISTS libraries)
  if(NOT IS_DIRECTORY ${ROOT}/${lib})
    continue()
  endif()
  file(GLOB_RECURSE files ${ROOT}/${lib}/*.h ${ROOT}/${lib}/*.hpp ${ROOT}/${lib}/*.cpp)
  foreach(file IN LISTS files)
    file(RELATIVE_PATH file_in_tree ${ROOT} ${file})
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS lines)
      if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
        set(target ${CMAKE_MATCH_1})
        if(target MATCHES "^([^/]+)/")
          set(folder ${CMAKE_MATCH_1})
          if(folder IN_LIST libraries AND NOT folder IN_LIST allowed_${lib})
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
           NOT (DEFINED allowed_system_${lib} AND header MATCHES "${allowed_system_${lib}}"))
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

if(violations GREATER 0)
  message(FATAL_ERROR "${violations} layering violation(s)")
endif()
message(STATUS "layering ok")
