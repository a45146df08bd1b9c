# Cross-builds for 32-bit ARM Linux (armv7 hard-float, armhf) with Debian's g++-arm-linux-gnueabihf and
# :armhf libraries.
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(ZARVA_TRIPLET arm-linux-gnueabihf)
set(ZARVA_QEMU_NAME qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-multiarch.cmake)
