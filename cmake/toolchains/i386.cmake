# Debian i386: 32-bit x86, 32-bit long and pointers.
# Built with Debian's cross compiler, run under qemu-i386.
set(MORVEK_TRIPLET i686-linux-gnu)
set(MORVEK_QEMU qemu-i386)
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
