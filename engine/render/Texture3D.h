#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/MathTypes.h"
#include "engine/render/GpuResource.h"
#include "engine/render/Texture.h"

// A volume of width × height × depth texels, 8 bits per channel (RGBA), without mipmaps, made at run time.
// Texel (x, y, z) has the linear index x + y × width + z × width × height, the order setPixels takes; apply
// marks the texels for upload to the GPU.
class Texture3D : public Texture, public GpuResource {
public:
    using Texel = std::array<std::uint8_t, 4>;

    Texture3D(int w, int h, int d);

    int depth() const { return depth_; }
    // Colours in linear order, each channel clamped to [0, 1] and rounded to 8 bits; as many as fit.
    void setPixels(std::span<const Color> colors);
    void apply() { changed(); }
    Texel texel(int x, int y, int z) const;
    // The texels' bytes in linear order, RGBA.
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    int depth_;
    std::vector<std::uint8_t> bytes_;
};
