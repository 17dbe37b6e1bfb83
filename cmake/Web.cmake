# Settings of the browser build with Debian's emscripten. Nothing is downloaded: no emcc ports, only
# what the package has built in, header-only libraries from Debian and our own page code.

set(RIDDLET_TESTS OFF CACHE BOOL "" FORCE)
set(RIDDLET_BENCH OFF CACHE BOOL "" FORCE)

# nlohmann-json from Debian, seen through a folder that holds only it: the rest of /usr/include is
# the host's C library, which must not shadow emscripten's.
set(web_include ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${web_include})
find_path(NLOHMANN_JSON_DIR nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(CREATE_LINK ${NLOHMANN_JSON_DIR}/nlohmann ${web_include}/nlohmann SYMBOLIC)
add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE ${web_include})

# What the package's libc++ (13) lacks of C++20, supplied in platform/web/compat.
include_directories(SYSTEM ${PROJECT_SOURCE_DIR}/platform/web/compat)
# Exceptions as WebAssembly's own: with emscripten's JavaScript ones, every call that may unwind
# goes out to JavaScript and back (an invoke_ wrapper), which made the whole program, and above all
# JSON parsing, several times slower.
add_compile_options(-fwasm-exceptions -Wno-deprecated-experimental-coroutine)
# The rasteriser's SSE2 paths run as WebAssembly SIMD, as they run natively.
add_compile_options(-msimd128 -msse2)
add_link_options(-fwasm-exceptions)
