# Debian s390x: IBM Z, big-endian, char unsigned.
# Built with Debian's cross compiler, run under qemu-s390x.
set(MORVEK_TRIPLET s390x-linux-gnu)
set(MORVEK_QEMU qemu-s390x)
set(CMAKE_SYSTEM_PROCESSOR s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
