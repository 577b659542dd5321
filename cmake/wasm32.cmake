# WebAssembly: a WASI preview-1 command for any WASI runtime (Node, wasmtime,
# the page in web/), by Debian's clang and binaryen's wasm-opt, run here
# under Node through the page's own host.
set(CMAKE_SYSTEM_NAME WASI)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
set(CMAKE_CROSSCOMPILING_EMULATOR node ${CMAKE_CURRENT_LIST_DIR}/../tests/wasi_run.mjs)
# How programs are linked (Platform/WASI.cmake): the platform's file where
# CMake has none (3.25), and loaded after CMake's own where it has one (3.31's
# is empty, and would win), so that it is ours on any CMake.
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})
set(CMAKE_USER_MAKE_RULES_OVERRIDE ${CMAKE_CURRENT_LIST_DIR}/Platform/WASI.cmake)
set(CMAKE_CXX_FLAGS_INIT -fno-exceptions)  # the runtime has no exceptions
