# Debian arm64: 64-bit ARM, little-endian, char unsigned.
# Built with Debian's cross compiler, run under qemu-aarch64.
set(MORVEK_TRIPLET aarch64-linux-gnu)
set(MORVEK_QEMU qemu-aarch64)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
