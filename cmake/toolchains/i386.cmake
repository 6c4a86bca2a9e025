# 32-bit x86 (Debian's i386); see DebianCross.cmake.
#
# Left to itself, g++ computes floats there on the x87 unit, whose registers keep 64
# bits of significand: a float sum held in a register is then not the float that
# x86-64 rounds to, and results change with the compiler's choice of what to spill.
# SSE2's scalar arithmetic rounds every operation to float or double as written, as
# on every other machine, so the game is built for processors with SSE2 (every x86
# processor since 2004): the top-level CMakeLists.txt adds -msse2 -mfpmath=sse for any
# 32-bit x86 target, this one included. The game's vectorised kernels stay x86-64's:
# this build runs the plain path (see src/game/base/SimdPath.h).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(INKFLY_CROSS_TRIPLET i686-linux-gnu)
set(INKFLY_QEMU qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
