#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/GpuResource.h"

// A structured GPU buffer: count records of stride bytes each, filled from the CPU and bound by name to
// compute kernels and materials. The CPU keeps what it wrote; the GPU backend uploads it when it binds the
// buffer and keeps its own copy from then on, which getData reads back. Released, it holds nothing.
class ComputeBuffer : public Object, public GpuResource {
public:
    ComputeBuffer(int count, int stride);

    int count() const { return count_; }
    int stride() const { return stride_; }
    bool released() const { return released_; }

    // Writes the first bytes of the buffer (at most its size) and marks it for upload.
    void setData(const void* data, std::size_t bytes);
    template <class T>
    void setData(std::span<const T> records) {
        setData(records.data(), records.size_bytes());
    }
    // The bytes as the GPU holds them when the backend can read them back, else as last written; out is
    // count × stride bytes.
    void getData(void* out) const;
    // The bytes as last written from the CPU.
    const std::vector<std::byte>& cpuData() const { return data_; }
    // Lets go of the CPU and GPU copies.
    void release();

private:
    int count_;
    int stride_;
    bool released_ = false;
    std::vector<std::byte> data_;
};
