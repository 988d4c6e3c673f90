#include "LogSink.h"

#include <fcntl.h>
#include <unistd.h>

#include "StateFolder.h"

namespace stillroom::speech {

namespace {

// A line longer than this is passed on in pieces rather than held without bound.
constexpr std::size_t kMaxLine = 4096;

}  // namespace

LogSink::~LogSink() {
    setFile(false);
}

bool LogSink::setFile(bool on) {
    if (!on) {
        if (file_) std::fclose(file_);
        file_ = nullptr;
        return true;
    }
    if (file_) return true;
    auto folder = StateFolder::ensure();
    if (!folder) return false;
    const std::string path = (*folder / kFileName).string();
    // Never follow a link planted in place of the log file.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    file_ = ::fdopen(fd, "a");
    // fdopen takes over the descriptor only when it succeeds, so after a failure it must be closed
    // here.
    if (!file_) {
        ::close(fd);
        return false;
    }
    return true;
}

void LogSink::write(std::string_view text, bool information) {
    if (!wanted()) {
        partial_.clear();
        return;
    }
    // A line of another kind than the one gathered ends that one first.
    if (!partial_.empty() && information != partialInformation_) write("\n", partialInformation_);
    partialInformation_ = information;
    for (char c : text) {
        if (c == '\n') {
            emit(partial_, information);
            partial_.clear();
        } else {
            partial_.push_back(c);
            if (partial_.size() >= kMaxLine) {
                emit(partial_, information);
                partial_.clear();
            }
        }
    }
}

void LogSink::line(std::string_view text) {
    if (!partial_.empty()) write("\n", partialInformation_);
    if (wanted()) emit(text, false);
}

void LogSink::emit(std::string_view line, bool information) {
    if (print_ && (!information || printInfo_))
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    if (file_) {
        std::fprintf(file_, "%.*s\n", static_cast<int>(line.size()), line.data());
        std::fflush(file_);
    }
    notices_.post(receiver_, std::string(line));
}

}  // namespace stillroom::speech
