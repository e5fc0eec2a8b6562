# quillotte_fuzz_target(NAME SOURCE DEPS targets...)
# A libFuzzer entry point in <library>/fuzz/NAME.cpp with its corpus in
# <library>/fuzz/corpus/NAME/. Built with the project's compiler it is a
# plain program that replays the corpus, registered with ctest (so the
# sanitizer build replays it too); with QUILLOTTE_FUZZ (clang,
# scripts/fuzz.sh) it is the fuzzer itself.
function(quillotte_fuzz_target name source)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/${name})
  if(QUILLOTTE_FUZZ)
    add_executable(${name} ${source})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    add_executable(${name} ${source} ${PROJECT_SOURCE_DIR}/cmake/fuzz/FuzzReplayMain.cpp)
    target_compile_options(${name} PRIVATE ${QUILLOTTE_WARNINGS})
    add_test(NAME ${name}Replay COMMAND ${name} ${corpus})
    set_tests_properties(${name}Replay PROPERTIES TIMEOUT 120)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
endfunction()
