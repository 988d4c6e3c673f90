/* A tiny shared library for the native-library loading tests. */
#include <stdint.h>

__attribute__((visibility("default"))) int32_t answer(void) {
    return 42;
}
