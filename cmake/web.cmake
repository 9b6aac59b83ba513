# The web build (scripts/web, emscripten): C++ exceptions as WebAssembly's own, which cost
# nothing until one is thrown, and its vector instructions (every browser with WebGL 2 and
# WebAssembly's exceptions has them). Optimised across the game's libraries at the link: the
# open world's frame in the page takes some three quarters of the time it does without.
add_compile_options(-fwasm-exceptions -msimd128 -flto)
add_link_options(-fwasm-exceptions -msimd128 -flto)
# What emscripten's libc++ names differently from the standard (web/include).
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/web/include)
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:-include${PROJECT_SOURCE_DIR}/web/include/web_compat.h>")
# The compiler's coroutines come from <experimental/coroutine> there; it says so every time.
add_compile_options(-Wno-deprecated-experimental-coroutine)
