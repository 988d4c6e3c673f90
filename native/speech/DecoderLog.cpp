#include "DecoderLog.h"

#include <err.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace stillroom::speech {

namespace {

LogSink* current = nullptr;
unsigned long errorCount = 0;

void onMessage(void*, err_lvl_t level, const char* format, ...) {
    if (level >= ERR_ERROR) ++errorCount;
    if (!current || !format) return;
    char text[2048];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (n < 0) return;
    current->write(
        std::string_view(text, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof text - 1)),
        level < ERR_WARN);
}

// The decoder also prints its configuration straight to its log stream; this stream feeds the same route,
// as information lines.
ssize_t onStreamWrite(void*, const char* data, std::size_t size) {
    if (current) current->write(std::string_view(data, size), true);
    return static_cast<ssize_t>(size);
}

// Gives the decoder its default output back when the library is unloaded, so no callback dangles.
struct Restore {
    ~Restore() {
        if (!installed) return;
        err_set_logfp(stderr);  // also closes our stream
        err_set_callback(err_logfp_cb, nullptr);
    }
    bool installed = false;
};
Restore restore;

}  // namespace

void DecoderLog::install() {
    static std::once_flag once;
    std::call_once(once, [] {
        cookie_io_functions_t io{nullptr, onStreamWrite, nullptr, nullptr};
        std::FILE* stream = fopencookie(nullptr, "w", io);
        if (stream) std::setvbuf(stream, nullptr, _IONBF, 0);
        err_set_logfp(stream);
        err_set_callback(onMessage, nullptr);
        restore.installed = true;
    });
}

unsigned long DecoderLog::errors() {
    return errorCount;
}

LogSink* DecoderLog::route(LogSink* sink) {
    LogSink* previous = current;
    current = sink;
    return previous;
}

}  // namespace stillroom::speech
