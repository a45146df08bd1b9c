# The module as a phone's native library (libzarva_jni.so) exporting only its JNI entry points, and, in the
# desktop build, the Java host that ctest runs it in. Not built in sanitizer or fuzz builds (a JVM cannot
# load them).
#
# jni.h: ZARVA_JNI_INCLUDE when given; cross-building, the toolchain's own (its sysroot or
# CMAKE_FIND_ROOT_PATH, as an NDK has it), else Debian's JDK for the target processor, else the build
# machine's JDK (OpenJDK's Linux jni.h and jni_md.h are the same for every processor); natively, the JDK
# of javac.
if(ZARVA_SANITIZE OR ZARVA_TSAN OR ZARVA_FUZZ)
  message(STATUS "A sanitizer or fuzz build: the JNI library and its Java host are not built")
  return()
endif()
find_package(Java COMPONENTS Development)
set(ZARVA_HOST_JDK_INCLUDE "")
if(Java_JAVAC_EXECUTABLE)
  get_filename_component(ZARVA_JDK_BIN ${Java_JAVAC_EXECUTABLE} REALPATH)
  get_filename_component(ZARVA_JDK ${ZARVA_JDK_BIN} DIRECTORY)
  get_filename_component(ZARVA_JDK ${ZARVA_JDK} DIRECTORY)
  set(ZARVA_HOST_JDK_INCLUDE ${ZARVA_JDK}/include)
endif()
if(CMAKE_CROSSCOMPILING)
  find_path(ZARVA_JNI_INCLUDE jni.h)
  if(NOT ZARVA_JNI_INCLUDE AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
    set(debian_arch ${CMAKE_SYSTEM_PROCESSOR})
    if(debian_arch MATCHES "^(aarch64|arm64)$")
      set(debian_arch arm64)
    elseif(debian_arch MATCHES "^arm")
      set(debian_arch armhf)
    endif()
    file(GLOB target_jdks /usr/lib/jvm/java-*-openjdk-${debian_arch}/include)
    find_path(ZARVA_JNI_INCLUDE jni.h PATHS ${target_jdks} ${ZARVA_HOST_JDK_INCLUDE} NO_DEFAULT_PATH
      NO_CMAKE_FIND_ROOT_PATH)
  endif()
else()
  find_path(ZARVA_JNI_INCLUDE jni.h PATHS ${ZARVA_HOST_JDK_INCLUDE} NO_DEFAULT_PATH)
endif()
if(NOT ZARVA_JNI_INCLUDE)
  if(ZARVA_PHONE)
    message(FATAL_ERROR "No jni.h for the phone's library: install a JDK or pass -DZARVA_JNI_INCLUDE=DIR")
  endif()
  message(STATUS "No JDK (javac and jni.h): the JNI library and its Java host are not built")
  return()
endif()
message(STATUS "jni.h from ${ZARVA_JNI_INCLUDE}")

# The game's libraries go into a shared library too; so does every backend the phone uses.
set_target_properties(engine module ${ZARVA_PHONE_BACKENDS} PROPERTIES POSITION_INDEPENDENT_CODE ON)
file(GLOB ZARVA_JNI_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/jni/*.cpp)
add_library(zarva_jni SHARED ${ZARVA_JNI_SOURCES})
target_include_directories(zarva_jni PRIVATE ${ZARVA_JNI_INCLUDE} ${ZARVA_JNI_INCLUDE}/linux)
target_compile_options(zarva_jni PRIVATE ${ZARVA_WARNINGS})
target_link_libraries(zarva_jni PRIVATE module engine ${ZARVA_PHONE_BACKENDS})
# The house ad's HTTP: libcurl where the build has it (the desktop's test harness); the phone has none.
if(TARGET engine_curl)
  set_target_properties(engine_curl PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_link_libraries(zarva_jni PRIVATE engine_curl)
  target_compile_definitions(zarva_jni PRIVATE ZARVA_JNI_CURL)
endif()
set_target_properties(zarva_jni PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
  LINK_DEPENDS ${CMAKE_SOURCE_DIR}/jni/exports.map)
target_link_options(zarva_jni PRIVATE -Wl,--version-script=${CMAKE_SOURCE_DIR}/jni/exports.map
  -Wl,--exclude-libs,ALL -Wl,--no-undefined)
# The Java host runs the library in this machine's JVM, on the desktop build's content.
if(ZARVA_PHONE OR CMAKE_CROSSCOMPILING)
  return()
endif()

set(ZARVA_JAVA_OUT ${CMAKE_BINARY_DIR}/java)
file(GLOB ZARVA_JAVA_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/jni/java/zarvadungeon/host/*.java
  ${CMAKE_SOURCE_DIR}/tests/jni/*.java)
add_custom_command(
  OUTPUT ${ZARVA_JAVA_OUT}/TestHost.class
  COMMAND ${Java_JAVAC_EXECUTABLE} -Xlint:all -Werror -d ${ZARVA_JAVA_OUT} ${ZARVA_JAVA_SOURCES}
  DEPENDS ${ZARVA_JAVA_SOURCES}
  COMMENT "Compiling the Java host"
  VERBATIM)
add_custom_target(java-host ALL DEPENDS ${ZARVA_JAVA_OUT}/TestHost.class)
add_dependencies(java-host zarva_jni content content-zip)
# One game a process: each run of the Java host is a JVM of its own, on the resource folder or the packed
# archive.
function(zarva_java_host name resources)
  add_test(NAME JniHost.${name}
    COMMAND ${Java_JAVA_EXECUTABLE} -Xcheck:jni -cp ${ZARVA_JAVA_OUT} TestHost $<TARGET_FILE:zarva_jni>
            ${CMAKE_BINARY_DIR}/${resources} ${ARGN})
  set_tests_properties(JniHost.${name} PROPERTIES ENVIRONMENT "LANG=C;LC_ALL=C;SDL_AUDIODRIVER=dummy" TIMEOUT 120)
endfunction()
zarva_java_host(RealJvmDrivesTheGameAndAnswersFromItsThreads content flow ${CMAKE_SOURCE_DIR}/replays/story-en.txt)
zarva_java_host(MissingSoundIsOneLineAndTheGameGoesOn content missing-sound)
zarva_java_host(JapaneseDeviceGetsJapaneseTexts content locale ja-JP)
zarva_java_host(AmericanDeviceGetsEnglishTexts content locale en-US)
zarva_java_host(FrenchDeviceGetsEnglishTextsFromThePackedResources zarva-content.zip locale fr-FR)
zarva_java_host(FramesFromManyThreadsAreRefusedNeverACrash content threads)
