/*
 * Forks a child that opens the model, and turns the way that ends into an empty string or a
 * message. The parent waits on a pipe for one byte, for at most kSeconds, then reaps the child.
 * The byte alone decides success; the exit status or signal only words the failure.
 */
#include "ModelTrial.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "Decoder.h"
#include "DecoderLog.h"

// The address sanitizer reserves a vast address space of its own: the child's is not limited then.
#if defined(__SANITIZE_ADDRESS__)
#define STILLROOM_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Tested in a nested #if because a preprocessor without __has_feature could not parse the call.
#define STILLROOM_ADDRESS_SANITIZER 1
#endif
#endif

namespace stillroom::speech {

namespace {

constexpr char kLoaded = 'y';

#if !defined(STILLROOM_ADDRESS_SANITIZER)

// The address space in use now, from /proc/self/statm (pages); 0 when it cannot be read.
long long addressSpace() {
    // The first number in statm is the total size in pages: 1000 pages of 4096 bytes give 4096000.
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    long long pages = 0;
    if (std::fscanf(statm, "%lld", &pages) != 1) pages = 0;
    std::fclose(statm);
    return pages * sysconf(_SC_PAGESIZE);
}
#endif

[[noreturn]] void runChild(int out, const std::string& folder, double vadThreshold) {
    // Nothing of the host's may run here: no log sink, no exit handlers, no buffered output.
    DecoderLog::route(nullptr);
    // The child inherits the signal mask of the thread that forked, so a signal blocked there,
    // such as the CPU limit's SIGXCPU, would stay blocked here.
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_UNBLOCK, &all, nullptr);
#if !defined(STILLROOM_ADDRESS_SANITIZER)
    // The limit also counts what the child inherited, so the headroom goes on top: 3 GiB in use
    // gives a limit of 5 GiB. With the use unknown, no limit is set.
    if (long long used = addressSpace(); used > 0) {
        rlimit limit{static_cast<rlim_t>(used + ModelTrial::kHeadroomBytes),
                     static_cast<rlim_t>(used + ModelTrial::kHeadroomBytes)};
        setrlimit(RLIMIT_AS, &limit);
    }
#endif
    rlimit cpu{ModelTrial::kSeconds, ModelTrial::kSeconds};
    setrlimit(RLIMIT_CPU, &cpu);
    // The opened decoder is a temporary, destroyed before the byte is written, so a crash while it
    // is torn down counts as a failure too.
    const bool loaded = Decoder::open(folder, vadThreshold) != nullptr;
    if (loaded) (void)!write(out, &kLoaded, 1);
    _exit(loaded ? 0 : 1);
}

std::string outcome(int status) {
    if (WIFSIGNALED(status))
        return "the decoder crashed loading it (signal " + std::to_string(WTERMSIG(status)) + ", " +
               strsignal(WTERMSIG(status)) + ")";
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        return "the decoder gave up loading it (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
    return "the decoder could not load it";
}

}  // namespace

std::string ModelTrial::problem(const std::string& folder, double vadThreshold) {
    const std::string what = "the acoustic model in '" + folder + "' is corrupt: ";
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return "cannot try the acoustic model in '" + folder + "' (" + std::strerror(errno) + ")";
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        runChild(pipeEnds[1], folder, vadThreshold);
    }
    // While the parent held its own copy of the write end, read() would not see the pipe close
    // when the child dies.
    close(pipeEnds[1]);
    if (child < 0) {
        close(pipeEnds[0]);
        return "cannot try the acoustic model in '" + folder + "' (" + std::strerror(errno) + ")";
    }

    // The answer is the byte the child writes before it ends; the pipe closes when it ends either way.
    char answer = 0;
    bool timedOut = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kSeconds);
    while (true) {
        // Worked out afresh on each pass, so that interrupted waits do not extend the deadline.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                .count();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd wait{pipeEnds[0], POLLIN, 0};
        const int ready = poll(&wait, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) {
            timedOut = ready == 0;
            break;
        }
        // A child that ended without answering gives 0 bytes here, and answer stays 0.
        const ssize_t got = read(pipeEnds[0], &answer, 1);
        if (got < 0 && errno == EINTR) continue;
        break;
    }
    close(pipeEnds[0]);
    if (timedOut) kill(child, SIGKILL);
    int status = 0;
    // Waits on every path after a successful fork, so that no zombie is left in the host.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut)
        return what + "the decoder did not finish loading it within " + std::to_string(kSeconds) + " s";
    if (answer == kLoaded) return {};
    return what + outcome(status);
}

}  // namespace stillroom::speech
