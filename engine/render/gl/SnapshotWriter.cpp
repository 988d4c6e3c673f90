#include "engine/render/gl/SnapshotWriter.h"

#include <stb/stb_image_write.h>

#include <utility>

SnapshotWriter::SnapshotWriter() {
    for (int i = 0; i < kThreads; ++i)
        threads_.emplace_back([this] { work(); });
}

SnapshotWriter::~SnapshotWriter() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_)
        t.join();
}

bool SnapshotWriter::write(const std::filesystem::path& png, std::vector<std::uint8_t> rows, int width,
                           int height) {
    std::FILE* out = std::fopen(png.string().c_str(), "wb");
    if (!out) return false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back({png, out, std::move(rows), width, height});
    }
    wake_.notify_one();
    return true;
}

std::vector<std::filesystem::path> SnapshotWriter::wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [&] { return jobs_.empty() && busy_ == 0; });
    return std::exchange(failed_, {});
}

void SnapshotWriter::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping, and nothing left to write
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        ++busy_;
        lock.unlock();
        const bool ok = encode(job);
        lock.lock();
        if (!ok) failed_.push_back(job.file);
        --busy_;
        if (jobs_.empty() && busy_ == 0) idle_.notify_all();
    }
}

bool SnapshotWriter::encode(Job& job) {
    auto put = [](void* context, void* data, int size) {
        auto* j = static_cast<Job*>(context);
        if (j->out && std::fwrite(data, 1, static_cast<size_t>(size), j->out) != static_cast<size_t>(size)) {
            std::fclose(j->out);
            j->out = nullptr;
        }
    };
    // The rows run bottom first: the last row's start and a negative stride give the picture top first.
    const int stride = job.width * 4;
    const std::uint8_t* top =
        job.rows.data() + static_cast<size_t>(job.height - 1) * static_cast<size_t>(stride);
    const bool encoded =
        job.height > 0 && stbi_write_png_to_func(put, &job, job.width, job.height, 4, top, -stride);
    const bool closed = job.out && std::fclose(job.out) == 0;
    return encoded && closed;
}
