# Builds the speech model runtimes that scripts/install-deps.sh unpacked into
# third_party/: llama.cpp with its ggml first, then whisper.cpp against that
# same ggml, so one ggml serves both in one binary. They are built once,
# statically and without our sanitizers, into third_party/prefix, which the
# plain and the sanitizer builds both link; a stamp of the sources and flags
# tells when the prefix is current. whisper.cpp's CLI and llama.cpp's bench
# tool are built only as the references of the benchmarks.
#
# Defines: the imported ggml targets (ggml::ggml ...), QuillotteWhisperCpp
# (whisper.cpp's library and header) and QuillotteLlamaCpp (llama.cpp's), and
# QUILLOTTE_WHISPER_CLI / QUILLOTTE_LLAMA_BENCH, the paths of the two tools.

set(QUILLOTTE_THIRD_PARTY_DIR ${PROJECT_SOURCE_DIR}/third_party CACHE PATH "Unpacked third-party sources")
# Resolved, so that checkouts sharing one folder through a link build it once.
get_filename_component(tp ${QUILLOTTE_THIRD_PARTY_DIR} REALPATH)
set(tp_prefix ${tp}/prefix)
foreach(src whisper.cpp llama.cpp)
  if(NOT EXISTS ${tp}/${src}/.quillotte-source)
    message(FATAL_ERROR "${tp}/${src} is missing: run scripts/install-deps.sh")
  endif()
endforeach()

# With GGML_NATIVE off the CPU code is built for a fixed instruction set;
# the x86-64-v3 level (AVX2, FMA, F16C) when the build machine has it, the
# baseline otherwise.
set(ggml_cpu_flags)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64" AND EXISTS /proc/cpuinfo)
  file(STRINGS /proc/cpuinfo cpu_flags REGEX "^flags" LIMIT_COUNT 1)
  if(cpu_flags MATCHES " avx2( |$)" AND cpu_flags MATCHES " fma( |$)" AND cpu_flags MATCHES " f16c( |$)"
     AND cpu_flags MATCHES " bmi2( |$)")
    set(ggml_cpu_flags -DGGML_AVX=ON -DGGML_AVX2=ON -DGGML_FMA=ON -DGGML_F16C=ON -DGGML_BMI2=ON)
  endif()
endif()

set(tp_common
  -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=ON
  -DCMAKE_C_COMPILER=${CMAKE_C_COMPILER} -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
  -DCMAKE_INSTALL_PREFIX=${tp_prefix} -DCMAKE_PREFIX_PATH=${tp_prefix})
if(QUILLOTTE_CCACHE)
  list(APPEND tp_common -DCMAKE_C_COMPILER_LAUNCHER=${QUILLOTTE_CCACHE} -DCMAKE_CXX_COMPILER_LAUNCHER=${QUILLOTTE_CCACHE})
endif()
set(llama_args ${tp_common} -DGGML_NATIVE=OFF ${ggml_cpu_flags}
  -DLLAMA_BUILD_TESTS=OFF -DLLAMA_BUILD_EXAMPLES=OFF -DLLAMA_BUILD_SERVER=OFF -DLLAMA_BUILD_APP=OFF
  -DLLAMA_BUILD_TOOLS=ON -DLLAMA_BUILD_COMMON=ON -DLLAMA_OPENSSL=OFF -DLLAMA_CURL=OFF)
set(whisper_args ${tp_common} -DWHISPER_USE_SYSTEM_GGML=ON
  -DWHISPER_BUILD_TESTS=OFF -DWHISPER_BUILD_EXAMPLES=ON -DWHISPER_BUILD_SERVER=OFF -DWHISPER_CURL=OFF
  -DWHISPER_SDL2=OFF)

file(READ ${tp}/whisper.cpp/.quillotte-source whisper_source)
file(READ ${tp}/llama.cpp/.quillotte-source llama_source)
file(SHA256 ${CMAKE_CURRENT_LIST_FILE} recipe_hash)
string(SHA256 tp_stamp "${whisper_source}|${llama_source}|${recipe_hash}|${CMAKE_CXX_COMPILER_VERSION}|${llama_args}|${whisper_args}")

function(tp_run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    file(WRITE ${tp}/build/${what}.log "${out}")
    message(FATAL_ERROR "third-party ${what} failed (${rc}); see ${tp}/build/${what}.log")
  endif()
endfunction()

file(MAKE_DIRECTORY ${tp}/build)
file(LOCK ${tp}/build/prefix.lock GUARD FILE TIMEOUT 3600)
set(current_stamp "")
if(EXISTS ${tp_prefix}/.quillotte-stamp)
  file(READ ${tp_prefix}/.quillotte-stamp current_stamp)
endif()
if(NOT current_stamp STREQUAL tp_stamp)
  message(STATUS "Building llama.cpp, ggml and whisper.cpp into ${tp_prefix} (once; a few minutes)")
  file(REMOVE_RECURSE ${tp_prefix} ${tp}/build/llama.cpp ${tp}/build/whisper.cpp)
  set(llama_build ${tp}/build/llama.cpp)
  set(whisper_build ${tp}/build/whisper.cpp)

  tp_run(llama-configure ${CMAKE_COMMAND} -S ${tp}/llama.cpp -B ${llama_build} ${llama_args})
  tp_run(llama-build ${CMAKE_COMMAND} --build ${llama_build} --target llama llama-bench)
  # Only what was built is installed: ggml, the llama library and the
  # package files; the tools' own install rules are left out.
  foreach(dir ggml ggml/src src)
    tp_run(llama-install ${CMAKE_COMMAND} -DCMAKE_INSTALL_PREFIX=${tp_prefix} -P ${llama_build}/${dir}/cmake_install.cmake)
  endforeach()
  tp_run(llama-install ${CMAKE_COMMAND} -DCMAKE_INSTALL_LOCAL_ONLY=1 -DCMAKE_INSTALL_PREFIX=${tp_prefix}
         -P ${llama_build}/cmake_install.cmake)
  file(COPY ${llama_build}/bin/llama-bench DESTINATION ${tp_prefix}/bin)

  tp_run(whisper-configure ${CMAKE_COMMAND} -S ${tp}/whisper.cpp -B ${whisper_build} ${whisper_args})
  tp_run(whisper-build ${CMAKE_COMMAND} --build ${whisper_build} --target whisper whisper-cli)
  file(COPY ${whisper_build}/src/libwhisper.a DESTINATION ${tp_prefix}/lib)
  file(COPY ${tp}/whisper.cpp/include/whisper.h DESTINATION ${tp_prefix}/include)
  file(COPY ${whisper_build}/bin/whisper-cli DESTINATION ${tp_prefix}/bin)

  file(WRITE ${tp_prefix}/.quillotte-stamp "${tp_stamp}")
endif()
file(LOCK ${tp}/build/prefix.lock RELEASE)

find_package(ggml CONFIG REQUIRED PATHS ${tp_prefix} NO_DEFAULT_PATH)

# Both libraries sit on the same static ggml, so one link item carries them
# in one order (whisper.cpp, llama.cpp, then ggml): a program linking both
# through two items would get ggml between them and miss its symbols.
add_library(QuillotteModelRuntimes INTERFACE)
target_include_directories(QuillotteModelRuntimes SYSTEM INTERFACE ${tp_prefix}/include)
target_link_libraries(QuillotteModelRuntimes INTERFACE
  ${tp_prefix}/lib/libwhisper.a ${tp_prefix}/lib/libllama.a ggml::ggml)

add_library(QuillotteWhisperCpp INTERFACE)
target_link_libraries(QuillotteWhisperCpp INTERFACE QuillotteModelRuntimes)

add_library(QuillotteLlamaCpp INTERFACE)
target_link_libraries(QuillotteLlamaCpp INTERFACE QuillotteModelRuntimes)

set(QUILLOTTE_WHISPER_CLI ${tp_prefix}/bin/whisper-cli)
set(QUILLOTTE_LLAMA_BENCH ${tp_prefix}/bin/llama-bench)
