# The JNI bridge: libflorimo.so (the game, the engine and the program, for a Java host), the Java
# test host (florimo-host.jar) and the tests that run them in a real JVM (label jvm).
# Built only when a JDK is found; Debian's OpenJDK 17 is the one we test with.
if(NOT DEFINED ENV{JAVA_HOME} AND EXISTS /usr/lib/jvm/java-17-openjdk-amd64/include/jni.h)
  set(ENV{JAVA_HOME} /usr/lib/jvm/java-17-openjdk-amd64)
endif()
find_package(Java 17 COMPONENTS Runtime Development)
find_package(JNI COMPONENTS JVM)
if(NOT (Java_FOUND AND JNI_FOUND))
  message(STATUS "No JDK found: libflorimo.so and the jvm tests are not built")
  return()
endif()
include(UseJava)

# The host interface over JNI, shared by the library and the in-process JVM tests.
add_library(florimo_jni STATIC host/jni/jni_host.cpp)
target_include_directories(florimo_jni PUBLIC host/jni ${JNI_INCLUDE_DIRS})
target_link_libraries(florimo_jni PUBLIC florimo_host)

# libflorimo.so exports JNI_OnLoad and the Java_* entry points only.
add_library(florimo_shared SHARED app/jni/jni_entry.cpp)
set_target_properties(florimo_shared PROPERTIES OUTPUT_NAME florimo
  LINK_DEPENDS ${CMAKE_SOURCE_DIR}/app/jni/exports.map)
target_link_libraries(florimo_shared PRIVATE florimo_jni florimo_app)
target_link_options(florimo_shared PRIVATE
  -Wl,--version-script=${CMAKE_SOURCE_DIR}/app/jni/exports.map -Wl,--no-undefined)
if(TARGET content)
  add_dependencies(florimo_shared content)
endif()

set(CMAKE_JAVA_COMPILE_FLAGS -Xlint:all -Werror -encoding UTF-8)
add_jar(florimo_host_jar
  SOURCES host/java/com/zelkin/Florimo/JniTestHelper.java host/java/com/zelkin/Florimo/HostRecord.java
    host/java/com/zelkin/Florimo/Launcher.java
  OUTPUT_NAME florimo-host)
# A host class that lacks most of the table, in a jar of its own that replaces the full one.
add_jar(florimo_sparse_host_jar
  SOURCES tests/jvm/sparse/com/zelkin/Florimo/JniTestHelper.java
  INCLUDE_JARS florimo_host_jar
  OUTPUT_NAME florimo-sparse-host)
# The launcher alone: an app whose host class is missing altogether.
add_jar(florimo_launcher_only_jar
  SOURCES host/java/com/zelkin/Florimo/Launcher.java
  OUTPUT_NAME florimo-launcher-only)
add_jar(florimo_jvm_checks_jar
  SOURCES tests/jvm/java/com/zelkin/Florimo/RoadCheck.java
  INCLUDE_JARS florimo_host_jar
  OUTPUT_NAME florimo-jvm-checks)
get_target_property(FLORIMO_HOST_JAR florimo_host_jar JAR_FILE)
get_target_property(FLORIMO_SPARSE_HOST_JAR florimo_sparse_host_jar JAR_FILE)
get_target_property(FLORIMO_JVM_CHECKS_JAR florimo_jvm_checks_jar JAR_FILE)
get_target_property(FLORIMO_LAUNCHER_ONLY_JAR florimo_launcher_only_jar JAR_FILE)

# -Xcheck:jni reports misuse (a pending exception, leaked local references, bad strings) as
# warnings and goes on: here they fail the test.
set(FLORIMO_JNI_WARNINGS "WARNING in native method|WARNING: JNI|FATAL ERROR in native method|Exception in thread")

# The sanitizer runtime must come first in a JVM process; the JVM's own signals and its
# never-freed start-up memory are not the game's faults.
set(FLORIMO_JVM_ENV "")
set(FLORIMO_JVM_SANITIZER_OPTIONS "")
if(FLORIMO_SANITIZE)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so
    OUTPUT_VARIABLE FLORIMO_LIBASAN OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(FLORIMO_JVM_SANITIZER_OPTIONS "ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0")
  set(FLORIMO_JVM_ENV "LD_PRELOAD=${FLORIMO_LIBASAN}" "${FLORIMO_JVM_SANITIZER_OPTIONS}")
endif()

# The bridge in a JVM this process starts: strings both ways, threads, missing and throwing methods.
florimo_test_folder(jvm_tests tests/jvm jvm
  FAIL_REGULAR_EXPRESSION "${FLORIMO_JNI_WARNINGS}"
  ENVIRONMENT "${FLORIMO_JVM_SANITIZER_OPTIONS}")
if(TARGET jvm_tests)
  target_link_libraries(jvm_tests PRIVATE florimo_jni ${JAVA_JVM_LIBRARY})
  target_compile_definitions(jvm_tests PRIVATE
    FLORIMO_HOST_JAR="${FLORIMO_HOST_JAR}" FLORIMO_SPARSE_HOST_JAR="${FLORIMO_SPARSE_HOST_JAR}")
  add_dependencies(jvm_tests florimo_host_jar florimo_sparse_host_jar)
endif()

# The roads never download: their content server is a port where nothing listens.
set(FLORIMO_JVM_NO_SERVER http://127.0.0.1:1)

# Java loads libflorimo.so, plays a road on the launcher's thread while another thread sends keys,
# then checks what its host class received and the game's records.
function(florimo_jvm_road name host_jar)
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -E env ${FLORIMO_JVM_ENV}
      ${Java_JAVA_EXECUTABLE} -Xcheck:jni -Djava.library.path=$<TARGET_FILE_DIR:florimo_shared>
      -cp ${host_jar}:${FLORIMO_HOST_JAR}:${FLORIMO_JVM_CHECKS_JAR}
      com.zelkin.Florimo.RoadCheck ${ARGN}
      --resources ${FLORIMO_CONTENT_DIR}/packaged --server ${FLORIMO_JVM_NO_SERVER} --work ${CMAKE_BINARY_DIR}/jvm/${name}
      --script ${CMAKE_SOURCE_DIR}/tests/jvm/road.script)
  set_tests_properties(${name} PROPERTIES LABELS jvm TIMEOUT 300
    FAIL_REGULAR_EXPRESSION "${FLORIMO_JNI_WARNINGS}")
endfunction()
florimo_jvm_road(jvm_road_full_host ${FLORIMO_HOST_JAR} --expect full)
florimo_jvm_road(jvm_road_sparse_host ${FLORIMO_SPARSE_HOST_JAR} --expect sparse)
florimo_jvm_road(jvm_road_throwing_host ${FLORIMO_HOST_JAR} --expect throwing)
florimo_jvm_road(jvm_road_long_sd_path ${FLORIMO_HOST_JAR} --expect long-sd-path)
florimo_jvm_road(jvm_road_null_sd_path ${FLORIMO_HOST_JAR} --expect null-sd-path)

# Without the host class the game still plays the road to its end: every host call is "not found".
add_test(NAME jvm_road_without_host_class
  COMMAND ${CMAKE_COMMAND} -E env ${FLORIMO_JVM_ENV}
    ${Java_JAVA_EXECUTABLE} -Xcheck:jni -Djava.library.path=$<TARGET_FILE_DIR:florimo_shared>
    -cp ${FLORIMO_LAUNCHER_ONLY_JAR} com.zelkin.Florimo.Launcher
    --headless --verbose --size 640x360 --resources ${FLORIMO_CONTENT_DIR}/packaged --server ${FLORIMO_JVM_NO_SERVER}
    --storage ${CMAKE_BINARY_DIR}/jvm/jvm_road_without_host_class --script ${CMAKE_SOURCE_DIR}/tests/jvm/road.script)
# A pass pattern makes CTest ignore the exit code, so the last line the game logs is the pass
# (--verbose: the game's log on the terminal).
set_tests_properties(jvm_road_without_host_class PROPERTIES LABELS jvm TIMEOUT 300
  PASS_REGULAR_EXPRESSION "no host class com/zelkin/Florimo/JniTestHelper[^\n]*\n(.*\n)*HomeLayer: the host has no toExit"
  FAIL_REGULAR_EXPRESSION "${FLORIMO_JNI_WARNINGS}|A fatal error has been detected|AddressSanitizer|runtime error")
