# What the toolchain files beside this one share: a build of the game for another
# Debian architecture with Debian's cross compiler for it (g++-<triplet>), whose C
# library lies under /usr/<triplet> (the libc6-dev-<arch>-cross packages). Each file
# sets INKFLY_CROSS_TRIPLET and CMAKE_SYSTEM_PROCESSOR, then includes this one.
#
# The programs built run under Debian's qemu-user, which CMake records as the
# emulator (ctest and add_test use it for the targets they start), so
#   qemu-<cpu> -L /usr/<triplet> build/cross-<arch>/replay_runner FILE
# plays a replay on that architecture. The deterministic-math options of the top-level
# CMakeLists.txt (-ffp-contract=off above all: GCC fuses multiplications and
# additions by default on arm64 and s390x) reach every file from there, as they do in
# the native builds; scripts/cross-replays.sh checks that they did.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${INKFLY_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${INKFLY_CROSS_TRIPLET}-g++)

# Libraries and headers come from the target's tree alone, never from the build
# machine's (a GoogleTest or an SDL for x86-64 must not be found); programs such as
# pkg-config are the build machine's.
set(CMAKE_FIND_ROOT_PATH /usr/${INKFLY_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config too, which would otherwise offer this machine's libraries (MPFR, say).
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${INKFLY_CROSS_TRIPLET}/pkgconfig:/usr/share/pkgconfig)

set(CMAKE_CROSSCOMPILING_EMULATOR ${INKFLY_QEMU} -L /usr/${INKFLY_CROSS_TRIPLET})
