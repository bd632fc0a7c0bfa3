# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (GCC, posix threads).
# The dependencies built by scripts/windows/build-deps live in ZENSOMAT_WINDOWS_PREFIX.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triple}-windres)

if(NOT ZENSOMAT_WINDOWS_PREFIX AND DEFINED ENV{ZENSOMAT_WINDOWS_PREFIX})
  set(ZENSOMAT_WINDOWS_PREFIX "$ENV{ZENSOMAT_WINDOWS_PREFIX}")
endif()
# try_compile projects read this file again and need the same prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZENSOMAT_WINDOWS_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triple})
if(ZENSOMAT_WINDOWS_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH ${ZENSOMAT_WINDOWS_PREFIX} ${ZENSOMAT_WINDOWS_PREFIX}/qt)
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
