#pragma once

// For a test program that runs the JDK's virtual machine in a sanitizer build: the leak checker's scan of
// thread-local storage fails on the machine's threads, so it is left out (LSAN_OPTIONS can still set it).
// Include in exactly one source file of the program.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_options() {
    return "use_tls=0";
}
#endif
