# The module as a phone's native library (libzarva_jni.so) exporting only its JNI entry points, and the
# Java host that ctest runs it in. Needs a JDK; not built in sanitizer or fuzz builds (a JVM cannot load them).
find_package(Java COMPONENTS Development)
if(Java_JAVAC_EXECUTABLE AND NOT ZARVA_SANITIZE AND NOT ZARVA_TSAN AND NOT ZARVA_FUZZ)
  get_filename_component(ZARVA_JDK_BIN ${Java_JAVAC_EXECUTABLE} REALPATH)
  get_filename_component(ZARVA_JDK ${ZARVA_JDK_BIN} DIRECTORY)
  get_filename_component(ZARVA_JDK ${ZARVA_JDK} DIRECTORY)
  find_path(ZARVA_JNI_INCLUDE jni.h PATHS ${ZARVA_JDK}/include NO_DEFAULT_PATH)
endif()
if(NOT ZARVA_JNI_INCLUDE)
  message(STATUS "No JDK (javac and jni.h), or a sanitizer or fuzz build: the JNI library and its Java host are not built")
  return()
endif()

# The game's libraries go into a shared library too.
set_target_properties(engine module PROPERTIES POSITION_INDEPENDENT_CODE ON)
add_library(zarva_jni SHARED jni/zarva_jni.cpp)
target_include_directories(zarva_jni PRIVATE ${ZARVA_JNI_INCLUDE} ${ZARVA_JNI_INCLUDE}/linux)
target_compile_options(zarva_jni PRIVATE ${ZARVA_WARNINGS})
target_link_libraries(zarva_jni PRIVATE module engine engine_curl)
set_target_properties(zarva_jni PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
  LINK_DEPENDS ${CMAKE_SOURCE_DIR}/jni/exports.map)
target_link_options(zarva_jni PRIVATE -Wl,--version-script=${CMAKE_SOURCE_DIR}/jni/exports.map
  -Wl,--exclude-libs,ALL -Wl,--no-undefined)

set(ZARVA_JAVA_OUT ${CMAKE_BINARY_DIR}/java)
set(ZARVA_JAVA_SOURCES ${CMAKE_SOURCE_DIR}/jni/java/zarvadungeon/host/GameActivity.java
  ${CMAKE_SOURCE_DIR}/jni/java/zarvadungeon/host/MessageHandler.java ${CMAKE_SOURCE_DIR}/tests/jni/TestHost.java)
add_custom_command(
  OUTPUT ${ZARVA_JAVA_OUT}/TestHost.class
  COMMAND ${Java_JAVAC_EXECUTABLE} -Xlint:all -Werror -d ${ZARVA_JAVA_OUT} ${ZARVA_JAVA_SOURCES}
  DEPENDS ${ZARVA_JAVA_SOURCES}
  COMMENT "Compiling the Java host"
  VERBATIM)
add_custom_target(java-host ALL DEPENDS ${ZARVA_JAVA_OUT}/TestHost.class)
add_dependencies(java-host zarva_jni content)
add_test(NAME JniHost.RealJvmDrivesTheGameAndAnswersFromItsThreads
  COMMAND ${Java_JAVA_EXECUTABLE} -Xcheck:jni -cp ${ZARVA_JAVA_OUT} TestHost $<TARGET_FILE:zarva_jni>
          ${CMAKE_BINARY_DIR}/content)
set_tests_properties(JniHost.RealJvmDrivesTheGameAndAnswersFromItsThreads PROPERTIES
  ENVIRONMENT "LANG=C;LC_ALL=C;SDL_AUDIODRIVER=dummy" TIMEOUT 120)
