# Cross-builds for 64-bit ARM Linux (arm64) with Debian's g++-aarch64-linux-gnu and :arm64 libraries.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(ZARVA_TRIPLET aarch64-linux-gnu)
set(ZARVA_QEMU_NAME qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-multiarch.cmake)
