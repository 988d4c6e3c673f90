#pragma once

#include <cmath>
#include <vector>

#include "engine/render/Texture3D.h"
#include "particles/Perlin.h"
#include "particles/VelocityField.h"

// The velocity field computed the plain way, step by step as it is described, for tests and the
// benchmark to hold the component's texels against: every noise sample through Perlin::Noise, the
// gradients stored, the longest found, then the scaled sum and its colours.
inline std::vector<Texture3D::Texel> straightforwardField(
    int size, const std::vector<VelocityField::NoiseParms>& layers) {
    const size_t count = static_cast<size_t>(size) * size * size;
    std::vector<Vec3> vectors(count, Vec3(0.0f));
    float W = 0.0f;
    for (const auto& layer : layers) {
        if (!(layer.mul > 0.0f)) continue;
        const int n = size + 2;
        const float step = (1.0f / static_cast<float>(size - 1)) * layer.scale;
        std::vector<float> G(static_cast<size_t>(n) * n * n);
        auto at = [n](int i, int j, int k) { return (static_cast<size_t>(k) * n + j) * n + i; };
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                for (int k = 0; k < n; ++k)
                    G[at(i, j, k)] = Perlin::Noise(layer.offset.x + step * static_cast<float>(i),
                                                   layer.offset.y + step * static_cast<float>(j),
                                                   layer.offset.z + step * static_cast<float>(k));
        std::vector<Vec3> gradients(count);
        float m = 0.0f;
        for (int z = 0; z < size; ++z)
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    const float gx = G[at(x + 2, y + 1, z + 1)] - G[at(x, y + 1, z + 1)];
                    const float gy = G[at(x + 1, y + 2, z + 1)] - G[at(x + 1, y, z + 1)];
                    const float gz = G[at(x + 1, y + 1, z + 2)] - G[at(x + 1, y + 1, z)];
                    gradients[(static_cast<size_t>(z) * size + y) * size + x] = Vec3(gx, gy, gz);
                    const float len = gx * gx + gy * gy + gz * gz;
                    if (len > m) m = len;
                }
        if (m > 0.0f) {
            const float factor = layer.mul / std::sqrt(m);
            for (size_t i = 0; i < count; ++i)
                vectors[i] += factor * gradients[i];
        }
        W += layer.mul;
    }
    std::vector<Color> colors(count, Color(0.5f));
    if (W > 0.0f)
        for (size_t i = 0; i < count; ++i)
            colors[i] = Color((vectors[i].x / W + 1.0f) * 0.5f, (vectors[i].y / W + 1.0f) * 0.5f,
                              (vectors[i].z / W + 1.0f) * 0.5f, 1.0f);
    Texture3D texture(size, size, size);
    texture.setPixels(colors);
    std::vector<Texture3D::Texel> texels;
    texels.reserve(count);
    for (int z = 0; z < size; ++z)
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                texels.push_back(texture.texel(x, y, z));
    return texels;
}
