# Cross build for 64-bit Windows with Debian's mingw-w64 (posix threads variant, for std::thread
# and std::mutex): cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake (scripts/build-win32.sh).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(unit_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${unit_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${unit_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${unit_mingw}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${unit_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
