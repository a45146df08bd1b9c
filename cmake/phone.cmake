# The phone build: libzarva_jni.so from the engine core, the phone's backends and the game module, and the
# check that it needs no library a phone lacks (scripts/phone-deps). No tests of the game run here: they
# need the desktop's test framework and content, and run in the desktop build (on ARM too, under qemu).
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(jni/jni.cmake)
enable_testing()
add_test(NAME PhoneBuild.LibraryNeedsOnlyThePhonesLibraries
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/phone-deps $<TARGET_FILE:zarva_jni>)
