#include "engine/render/Texture3D.h"

#include <algorithm>
#include <cmath>

Texture3D::Texture3D(int w, int h, int d) : depth_(std::max(d, 0)) {
    width = std::max(w, 0);
    height = std::max(h, 0);
    bytes_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                  static_cast<std::size_t>(depth_) * 4);
}

void Texture3D::setPixels(std::span<const Color> colors) {
    // Each channel clamped to [0, 1] and rounded half up.
    const std::size_t n = std::min(colors.size(), bytes_.size() / 4);
    const float* in = &colors.data()->r;
    std::uint8_t* out = bytes_.data();
    for (std::size_t i = 0; i < n * 4; ++i) {
        const float c = in[i] > 0.0f ? (in[i] < 1.0f ? in[i] : 1.0f) : 0.0f;  // NaN reads as 0
        out[i] = static_cast<std::uint8_t>(c * 255.0f + 0.5f);
    }
}

Texture3D::Texel Texture3D::texel(int x, int y, int z) const {
    const std::size_t i =
        (static_cast<std::size_t>(z) * static_cast<std::size_t>(height) + static_cast<std::size_t>(y)) *
            static_cast<std::size_t>(width) +
        static_cast<std::size_t>(x);
    return {bytes_[i * 4], bytes_[i * 4 + 1], bytes_[i * 4 + 2], bytes_[i * 4 + 3]};
}
