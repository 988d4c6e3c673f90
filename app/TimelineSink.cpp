/*
 * Prints events at once but holds log lines back, so that repeats can be folded. At most one run
 * is held, in first_, count_ and the last time and frame. Whatever prints or starts a new run
 * calls flush first, which keeps the output in the order things happened.
 */
#include "app/TimelineSink.h"

#include <cstdio>
#include <ostream>

#include "engine/core/Format.h"
#include "engine/core/Time.h"

std::string TimelineSink::stamp(double t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "[%9.3f] ", t);
    return buf;
}

void TimelineSink::write(const LogLine& line) {
    lines_.push_back(line);
    const std::int64_t frame = time_.frameCount();
    // After a line in frame 10, an equal one in frame 10 or 11 extends the run, and one in frame
    // 12 starts a new run.
    if (holding_ && line.text == first_.text && line.level == first_.level &&
        line.dropped == first_.dropped && frame - lastFrame_ <= 1) {
        ++count_;
        lastTime_ = line.time;
        lastFrame_ = frame;
        return;
    }
    flush();
    holding_ = true;
    first_ = line;
    count_ = 1;
    lastTime_ = line.time;
    lastFrame_ = frame;
}

void TimelineSink::event(double t, std::string_view what) {
    flush();
    out_ << stamp(t) << what << "\n";
}

void TimelineSink::endFrame() {
    if (holding_ && lastFrame_ < time_.frameCount()) flush();
}

void TimelineSink::flush() {
    if (!holding_) return;
    holding_ = false;
    out_ << stamp(first_.time) << logLevelName(first_.level) << (first_.dropped ? " (log off)" : "") << ": "
         << first_.text;
    if (count_ > 1)
        out_ << " (" << count_ << " times, " << formatFixed(first_.time, 3) << " to "
             << formatFixed(lastTime_, 3) << ")";
    out_ << "\n";
}
