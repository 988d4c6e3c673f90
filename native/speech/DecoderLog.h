#pragma once

#include "LogSink.h"

namespace stillroom::speech {

// The decoder's log is process-wide: one message callback and one log stream for all decoders. This sends it
// to the log sink of the recogniser whose call is running (set by the entry points), and drops it otherwise,
// so nothing reaches the terminal unless that recogniser asked for it.
class DecoderLog {
public:
    // Takes over the decoder's log output; safe to call more than once.
    static void install();
    // Makes `sink` (or nothing) the destination; returns the previous one.
    static LogSink* route(LogSink* sink);
    // How many errors the decoder has reported so far. Some of its steps report a fault only this way.
    static unsigned long errors();
};

}  // namespace stillroom::speech
