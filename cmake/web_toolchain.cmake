# The page build: C++ to WebAssembly with Debian's emscripten (its compiler drivers emcc/em++ and
# its CMake platform file). Used by scripts/web as
#   cmake -S . -B build-web -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/web_toolchain.cmake
#         -DMILTERRA_NATIVE_OUT=build/out
# Emscripten's tools are node programs that need Debian's node modules: NODE_PATH must name
# /usr/share/nodejs (scripts/web sets it). MILTERRA_NATIVE_OUT is the native build's output
# folder, whose generated pictures and world files are packed into the page's file system.
set(EMSCRIPTEN_ROOT_PATH /usr/share/emscripten CACHE PATH "Where emscripten is installed")
include(${EMSCRIPTEN_ROOT_PATH}/cmake/Modules/Platform/Emscripten.cmake)
