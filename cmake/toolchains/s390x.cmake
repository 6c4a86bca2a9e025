# IBM Z (Debian's s390x): big-endian, so it checks that every file and hash of the
# game is read and written in its stated byte order; see DebianCross.cmake.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(INKFLY_CROSS_TRIPLET s390x-linux-gnu)
set(INKFLY_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
