#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

// A file in memory that the targets reading by path write each input into: its path names the bytes of
// the last write.
class MemoryFile {
public:
    explicit MemoryFile(const char* name)
        : fd_(memfd_create(name, 0)), path_("/proc/self/fd/" + std::to_string(fd_)) {}

    // False when the bytes could not be written.
    bool write(const std::uint8_t* data, std::size_t size) {
        if (fd_ < 0 || ftruncate(fd_, 0) != 0) return false;
        return size == 0 || pwrite(fd_, data, size, 0) == static_cast<ssize_t>(size);
    }
    const std::string& path() const { return path_; }

private:
    int fd_;
    std::string path_;
};
