/*
 * Builds each log line once and hands it to the sinks, then to the observers, in the order they
 * were added. The switch gates only the sinks, and registering the same pointer twice in one list
 * has no effect.
 */
#include "engine/core/Logger.h"

#include <algorithm>
#include <cstdio>

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void StderrLogSink::write(const LogLine& line) {
    std::fprintf(stderr, "[%s] %s\n", logLevelName(line.level), line.text.c_str());
}

bool MemoryLogSink::contains(std::string_view text) const {
    return count(text) > 0;
}

// Counts matching lines, not occurrences within a line.
int MemoryLogSink::count(std::string_view text) const {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const LogLine& l) {
        return l.text.find(text) != std::string::npos;
    }));
}

void Logger::write(LogLevel level, std::string_view text) {
    // Leaves before copying the text when nobody would receive it.
    if (observers_.empty() && (!enabled_ || sinks_.empty())) return;
    // Without a clock the stamp is 0.0.
    LogLine line{level, std::string(text), now_ ? *now_ : 0.0, !enabled_};
    // Sinks and observers must not change these lists from inside write, as the loops walk the
    // vectors directly.
    if (enabled_)
        for (LogSink* sink : sinks_)
            sink->write(line);
    for (LogSink* sink : observers_)
        sink->write(line);
}

void Logger::addSink(LogSink* sink) {
    if (std::find(sinks_.begin(), sinks_.end(), sink) == sinks_.end()) sinks_.push_back(sink);
}

void Logger::removeSink(LogSink* sink) {
    std::erase(sinks_, sink);
}

void Logger::addObserver(LogSink* sink) {
    if (std::find(observers_.begin(), observers_.end(), sink) == observers_.end()) observers_.push_back(sink);
}

void Logger::removeObserver(LogSink* sink) {
    std::erase(observers_, sink);
}
