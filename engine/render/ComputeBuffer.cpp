#include "engine/render/ComputeBuffer.h"

#include <algorithm>
#include <cstring>

ComputeBuffer::ComputeBuffer(int count, int stride)
    : count_(std::max(count, 0)),
      stride_(std::max(stride, 0)),
      data_(static_cast<std::size_t>(count_) * static_cast<std::size_t>(stride_)) {
}

void ComputeBuffer::setData(const void* data, std::size_t bytes) {
    if (released_) return;
    std::memcpy(data_.data(), data, std::min(bytes, data_.size()));
    changed();
}

void ComputeBuffer::getData(void* out) const {
    if (gpu() && gpu()->uploaded == version() && gpu()->read(out, data_.size())) return;
    std::memcpy(out, data_.data(), data_.size());
}

void ComputeBuffer::release() {
    released_ = true;
    data_.clear();
    data_.shrink_to_fit();
    count_ = 0;
    dropGpu();
}
