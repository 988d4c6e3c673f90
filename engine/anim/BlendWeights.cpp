#include "engine/anim/BlendWeights.h"

#include <algorithm>

void blendWeights(std::span<const Vec2> points, Vec2 p, std::span<float> out) {
    const size_t n = std::min(points.size(), out.size());
    float sum = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        float w = 1.0f;
        const Vec2 pi = p - points[i];
        for (size_t j = 0; j < n; ++j) {
            if (j == i) continue;
            const Vec2 ij = points[j] - points[i];
            const float len2 = glm::dot(ij, ij);
            if (len2 <= 0.0f) continue;
            w = std::min(w, 1.0f - glm::dot(pi, ij) / len2);
        }
        out[i] = std::max(w, 0.0f);
        sum += out[i];
    }
    for (size_t i = 0; i < n; ++i)
        out[i] = sum > 0.0f ? out[i] / sum : (i == 0 ? 1.0f : 0.0f);
}
