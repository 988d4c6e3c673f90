#pragma once

#include <jni.h>

#include <filesystem>
#include <string>
#include <vector>

// The Java virtual machine of the process. JNI allows one per process, and one that has been destroyed
// cannot be started again, so it is process-wide by nature: started at the first use and kept until the
// process ends. It is loaded at run time from a JDK's libjvm.so, so a program built with Java support still
// runs (without Java) where no JDK is installed.
//
// Threads attach themselves at their first use and detach when they end.
class JavaVirtualMachine {
public:
    // The machine, started if need be (or the one already running in the process); null with `error` set
    // when no libjvm.so can be loaded or the machine does not start. A failed start is not retried.
    static JavaVirtualMachine* instance(std::string& error);

    // Where libjvm.so is looked for, in order: $JAVA_HOME, the JDK the program was built with,
    // /usr/lib/jvm/default-java, then every JDK under /usr/lib/jvm by name.
    static std::vector<std::filesystem::path> libraryCandidates();

    // The calling thread's JNI environment, attaching the thread if need be; null if it cannot attach.
    JNIEnv* env();

private:
    explicit JavaVirtualMachine(JavaVM* vm) : vm_(vm) {}

    JavaVM* vm_;
};
