# 64-bit ARM (Debian's arm64), little-endian; see DebianCross.cmake.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(INKFLY_CROSS_TRIPLET aarch64-linux-gnu)
set(INKFLY_QEMU qemu-aarch64)
# g++ notes on every std::pair<float, float> returned that GCC 10 changed how arm64
# passes it; that matters only when linking with code built by an older GCC, and
# everything here is built together.
set(CMAKE_CXX_FLAGS_INIT "-Wno-psabi")
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
