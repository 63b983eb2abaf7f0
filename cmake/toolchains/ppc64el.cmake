# Debian ppc64el: 64-bit POWER, little-endian, char unsigned.
# Built with Debian's cross compiler, run under qemu-ppc64le.
set(MORVEK_TRIPLET powerpc64le-linux-gnu)
set(MORVEK_QEMU qemu-ppc64le)
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
