#pragma once

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

// Writes captured pictures as PNG files off the main thread: the file is opened at once (so a file that
// cannot be made fails at the capture, and the file exists from then on), the picture is encoded and
// written by a small pool of threads, and wait() returns once every file handed in is complete.
class SnapshotWriter {
public:
    static constexpr int kThreads = 2;

    SnapshotWriter();
    // Waits for the files still being written.
    ~SnapshotWriter();
    SnapshotWriter(const SnapshotWriter&) = delete;
    SnapshotWriter& operator=(const SnapshotWriter&) = delete;

    // rows: RGBA, bottom row first (as OpenGL reads them). False when the file cannot be opened.
    bool write(const std::filesystem::path& png, std::vector<std::uint8_t> rows, int width, int height);
    // Waits until every file handed in is written; returns those that could not be written since the last
    // call.
    std::vector<std::filesystem::path> wait();

private:
    struct Job {
        std::filesystem::path file;
        std::FILE* out = nullptr;
        std::vector<std::uint8_t> rows;
        int width = 0, height = 0;
    };

    void work();
    static bool encode(Job& job);

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> jobs_;
    int busy_ = 0;
    bool stopping_ = false;
    std::vector<std::filesystem::path> failed_;
    std::vector<std::thread> threads_;
};
