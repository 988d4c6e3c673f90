# Java support, for the Java bridge and the Java classes of our own: the JDK whose javac compiles the classes
# and whose jni.h the bridge is built against. Without a JDK (Debian package openjdk-17-jdk-headless) the
# bridge is built without Java, and STILLROOM_HAVE_JAVA is off.
find_package(Java 11 COMPONENTS Development)
set(have_java OFF)
set(jdk_home "")
if(Java_Development_FOUND)
    get_filename_component(javac_real "${Java_JAVAC_EXECUTABLE}" REALPATH)
    get_filename_component(jdk_bin "${javac_real}" DIRECTORY)
    get_filename_component(jdk_home "${jdk_bin}" DIRECTORY)
    if(EXISTS "${jdk_home}/include/jni.h" AND EXISTS "${jdk_home}/include/linux/jni_md.h")
        set(have_java ON)
    endif()
endif()
set(STILLROOM_HAVE_JAVA ${have_java} CACHE INTERNAL "A JDK was found: Java classes are built, the bridge runs Java")
set(STILLROOM_JDK_HOME "${jdk_home}" CACHE INTERNAL "The JDK the Java classes and the bridge are built with")

# stillroom_add_jar(NAME SOURCES files... [INCLUDE_JARS jar targets...]): the classes compiled for Java 11,
# warnings as errors, into <build>/java/NAME.jar. Only where STILLROOM_HAVE_JAVA is on.
function(stillroom_add_jar name)
    cmake_parse_arguments(J "" "" "SOURCES;INCLUDE_JARS" ${ARGN})
    include(UseJava)
    set(CMAKE_JAVA_COMPILE_FLAGS --release 11 -Xlint:all,-options -Werror)
    add_jar(${name} SOURCES ${J_SOURCES} INCLUDE_JARS ${J_INCLUDE_JARS} OUTPUT_DIR "${CMAKE_BINARY_DIR}/java")
endfunction()
