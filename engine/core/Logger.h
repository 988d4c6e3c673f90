#pragma once

#include <string>
#include <string_view>
#include <vector>

// The engine log: one run-wide enabled switch, three levels, any number of sinks.
enum class LogLevel { Info, Warning, Error };

const char* logLevelName(LogLevel level);

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;
    double time = 0.0;     // seconds since the run began
    bool dropped = false;  // written while the log was switched off (only observers see it)
};

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(const LogLine& line) = 0;
};

// Writes "[level] text" lines to stderr.
class StderrLogSink : public LogSink {
public:
    void write(const LogLine& line) override;
};

// Keeps every line, for tests.
class MemoryLogSink : public LogSink {
public:
    void write(const LogLine& line) override { lines.push_back(line); }
    bool contains(std::string_view text) const;
    int count(std::string_view text) const;
    void clear() { lines.clear(); }
    std::vector<LogLine> lines;
};

class Logger {
public:
    void info(std::string_view text) { write(LogLevel::Info, text); }
    void warning(std::string_view text) { write(LogLevel::Warning, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }
    void write(LogLevel level, std::string_view text);

    // The run-wide switch: when off, lines are dropped before they reach any sink.
    void setEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }

    // Sinks are not owned; a sink must be removed before it goes away.
    void addSink(LogSink* sink);
    void removeSink(LogSink* sink);
    // An observer also sees the lines written while the log is off, marked as dropped (the session
    // timeline shows what the components tried to log).
    void addObserver(LogSink* sink);
    void removeObserver(LogSink* sink);

    // The clock the lines are stamped with (seconds since the run began).
    void setClock(const double* now) { now_ = now; }

private:
    bool enabled_ = true;
    std::vector<LogSink*> sinks_;
    std::vector<LogSink*> observers_;
    const double* now_ = nullptr;
};
