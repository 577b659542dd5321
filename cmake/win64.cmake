# 64-bit Windows, by Debian's MinGW-w64 cross compiler, run here under wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++)
# wine's own notes (its 32-bit half missing, say) would mix with the program's errors.
set(CMAKE_CROSSCOMPILING_EMULATOR env WINEDEBUG=-all wine)
