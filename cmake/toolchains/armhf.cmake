# Debian armhf: 32-bit ARM (hard float), 32-bit long and pointers, char unsigned.
# Built with Debian's cross compiler, run under qemu-arm.
set(MORVEK_TRIPLET arm-linux-gnueabihf)
set(MORVEK_QEMU qemu-arm)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
