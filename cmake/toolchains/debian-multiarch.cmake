# Shared by the cross toolchains: Debian's cross compiler for ZARVA_TRIPLET, the target's multiarch libraries
# (/usr/lib/TRIPLET, from the :ARCH -dev packages), and qemu-user to run what the build runs.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${ZARVA_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${ZARVA_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${ZARVA_TRIPLET})

# pkg-config reads the target's .pc files only, never the build machine's.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${ZARVA_TRIPLET}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# Test discovery and ctest run the target's programs under the emulator. No -L: the multiarch libraries
# bring the target's own C library to /lib, and its loader must match it (the cross compiler's older copy in
# /usr/TRIPLET hangs at the first thread with it).
find_program(ZARVA_QEMU ${ZARVA_QEMU_NAME})
if(ZARVA_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZARVA_QEMU})
endif()

# Headers and libraries from the target's folders; programs (python3, javac) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${ZARVA_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
