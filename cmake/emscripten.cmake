# The browser build with Debian's Emscripten:
#   cmake -S . -B build-web --toolchain cmake/emscripten.cmake
# Its JavaScript optimiser runs on the machine's node and needs the acorn
# module Debian keeps in /usr/share/nodejs; its tests run under node.
set(RIMO_EMSCRIPTEN_ROOT /usr/share/emscripten CACHE PATH "Where Emscripten is")
include(${RIMO_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)
find_program(RIMO_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${RIMO_NODE})
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
