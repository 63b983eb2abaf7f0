# What every Debian cross build shares; each architecture's file sets
# MORVEK_TRIPLET (the GNU triplet of Debian's cross compiler), MORVEK_QEMU
# (the qemu-user program that runs its binaries) and CMAKE_SYSTEM_PROCESSOR,
# then includes this file.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${MORVEK_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${MORVEK_TRIPLET}-g++)

# Libraries and headers come from the cross C library only; programs run here.
set(CMAKE_FIND_ROOT_PATH /usr/${MORVEK_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Linked statically, a program carries its own C library, so qemu-user runs it
# as it is, without a foreign root file system.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# ctest, test discovery and the tests that start the game run everything
# through the emulator.
set(CMAKE_CROSSCOMPILING_EMULATOR ${MORVEK_QEMU})
