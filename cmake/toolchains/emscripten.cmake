# The page, compiled with Emscripten through its own toolchain file, wherever
# Emscripten is installed. Its root is EMSCRIPTEN_ROOT_PATH where given (-D),
# else the EMSCRIPTEN environment variable, else what `em-config
# EMSCRIPTEN_ROOT` says (the em-config on the PATH, beside emcc), else
# Debian's place. The root found is kept in EMSCRIPTEN for CMake's checks of
# the compiler, which read this file again.
if(NOT EMSCRIPTEN_ROOT_PATH)
  if(NOT "$ENV{EMSCRIPTEN}" STREQUAL "")
    set(EMSCRIPTEN_ROOT_PATH "$ENV{EMSCRIPTEN}")
  else()
    execute_process(COMMAND em-config EMSCRIPTEN_ROOT
      OUTPUT_VARIABLE EMSCRIPTEN_ROOT_PATH OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE em_config_result ERROR_QUIET)
    if(NOT em_config_result EQUAL 0 OR NOT IS_DIRECTORY "${EMSCRIPTEN_ROOT_PATH}")
      set(EMSCRIPTEN_ROOT_PATH /usr/share/emscripten)
    endif()
  endif()
  set(ENV{EMSCRIPTEN} "${EMSCRIPTEN_ROOT_PATH}")
endif()

set(emscripten_toolchain "${EMSCRIPTEN_ROOT_PATH}/cmake/Modules/Platform/Emscripten.cmake")
if(NOT EXISTS "${emscripten_toolchain}")
  message(FATAL_ERROR "No Emscripten in ${EMSCRIPTEN_ROOT_PATH}: install it (apt-get install emscripten), "
                      "or give its root in the EMSCRIPTEN environment variable")
endif()
include("${emscripten_toolchain}")
