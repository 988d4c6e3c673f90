#include "app/TimelineSink.h"

#include "app/AddedLines.h"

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

void TimelineSink::legend() {
    out_ << "legend: [simulated seconds] an event of the run, or a log line as \"level: text\"; log lines "
            "after \"engine log off\" were written while the engine log was switched off (only this timeline "
            "shows them)\n";
}

void TimelineSink::flush() {
    if (!holding_) return;
    holding_ = false;
    if (first_.dropped != logOff_) {
        logOff_ = first_.dropped;
        out_ << stamp(first_.time) << (logOff_ ? "engine log off" : "engine log on") << "\n";
    }
    out_ << stamp(first_.time) << logLevelName(first_.level) << ": ";
    // A line that repeats the line before with lines added (the on-screen log's whole list) shows what
    // was added.
    if (auto grown = AddedLines::between(lastText_, first_.text)) {
        out_ << grown->describe([](std::string added) {
            if (added.ends_with('\n')) added.pop_back();
            return added;
        });
    } else {
        // A line's own closing line feed would print as an empty line.
        out_ << std::string_view(first_.text)
                    .substr(0, first_.text.size() - (first_.text.ends_with('\n') ? 1 : 0));
    }
    lastText_ = first_.text;
    if (count_ > 1)
        out_ << " (" << count_ << " times, " << formatFixed(first_.time, 3) << " to "
             << formatFixed(lastTime_, 3) << ")";
    out_ << "\n";
}
