cmake_minimum_required(VERSION 3.25)
# Installs the build into a scratch prefix and checks what a desktop needs
# of it: the program, the model runtimes' module where the program looks for
# it, the desktop file (valid for desktop-file-validate), the icon and the
# sound cues, the acknowledgements and the voice course's sentences. Run as:
#   cmake -DBUILD=<build dir> -DVALIDATE=<desktop-file-validate> -P CheckInstall.cmake
if(NOT VALIDATE)
  message(FATAL_ERROR "desktop-file-validate is missing (run scripts/install-deps.sh)")
endif()
set(prefix ${BUILD}/install-check)
file(REMOVE_RECURSE ${prefix})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix} RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "the install failed")
endif()
foreach(file bin/quillotte lib/quillotte/libquillotte-model-runtimes.so share/applications/com.zop.quillotte.desktop
             share/icons/hicolor/scalable/apps/com.zop.quillotte.svg
             share/quillotte/Sounds/start.caf share/quillotte/Sounds/stop.caf
             share/quillotte/Sounds/done.caf share/quillotte/Sounds/error.caf
             share/quillotte/Acknowledgements.md share/quillotte/VoiceSets.json)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
execute_process(COMMAND ${VALIDATE} ${prefix}/share/applications/com.zop.quillotte.desktop
                RESULT_VARIABLE valid OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT valid EQUAL 0 OR out MATCHES "error")
  message(FATAL_ERROR "desktop-file-validate: ${out}")
endif()
file(REMOVE_RECURSE ${prefix})
message(STATUS "install ok")
