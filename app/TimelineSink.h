#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Logger.h"

class Time;

// The printed timeline of a session run: one line per event, "[   12.347] <what>" in simulated seconds.
// Every log line is kept for the log expectations, also those written while the log is off; in print, a
// run of the same line over consecutive frames (with nothing else printed between) is folded into one line
// with its count and its span: "[    1.000] info: text (72 times, 1.000 to 1.986)". Log lines are not
// marked one by one when the engine log is switched off: the legend at the top says it once, and the
// timeline shows where the switch changes ("engine log off", "engine log on"). A log line that repeats the
// one printed before it with whole lines added shows only those: "info: [12:00:01] added + the 3 lines
// before".
class TimelineSink : public LogSink {
public:
    TimelineSink(std::ostream& out, const Time& time) : out_(out), time_(time) {}
    ~TimelineSink() override { flush(); }

    void write(const LogLine& line) override;
    // An event of the run (scene, set, call, watch): prints at once, after any folded run.
    void event(double t, std::string_view what);
    // Called after each frame: a run that got no line in this frame ends.
    void endFrame();
    // Prints the run of log lines held back, if any.
    void flush();
    // The legend, the timeline's first line.
    void legend();

    const std::vector<LogLine>& lines() const { return lines_; }

    // "[   12.347] "
    static std::string stamp(double t);

private:
    std::ostream& out_;
    const Time& time_;
    std::vector<LogLine> lines_;
    // The run held back: its first line, how many, when the last one came and in which frame.
    bool holding_ = false;
    LogLine first_;
    int count_ = 0;
    double lastTime_ = 0.0;
    std::int64_t lastFrame_ = 0;
    std::string lastText_;  // of the log line printed last
    bool logOff_ = false;   // whether the lines printed last were written with the log switched off
};
