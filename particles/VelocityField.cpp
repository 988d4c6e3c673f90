#include "particles/VelocityField.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "engine/core/Logger.h"
#include "particles/ParticleSystemGPGPU.h"
#include "particles/Perlin.h"

namespace {

// Runs work(begin, end) over [0, count) in contiguous chunks, the last one on the calling thread, and
// returns when all are done.
template <class F>
void inSlices(int count, F work) {
    const int hardware = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int workers = std::clamp(std::min(hardware, 8), 1, std::max(count, 1));
    std::vector<std::jthread> threads;
    threads.reserve(static_cast<size_t>(workers - 1));
    for (int w = 0; w < workers; ++w) {
        const int begin = count * w / workers, end = count * (w + 1) / workers;
        if (w + 1 < workers)
            threads.emplace_back([&work, begin, end] { work(begin, end); });
        else
            work(begin, end);
    }
}

// One axis of the sampling grid: for each sample, its lattice index, its place in the cell and the fade of
// that place, computed once instead of at every sample of the grid.
struct Axis {
    std::vector<int> cell;
    std::vector<float> t;
    std::vector<float> fade;
    Axis(int n, float origin, float step) : cell(static_cast<size_t>(n)), t(cell.size()), fade(cell.size()) {
        for (int i = 0; i < n; ++i) {
            const float c = origin + step * static_cast<float>(i);
            const float f = std::floor(c);
            cell[static_cast<size_t>(i)] = Perlin::lattice(f);
            t[static_cast<size_t>(i)] = c - f;
            fade[static_cast<size_t>(i)] = Perlin::fade(c - f);
        }
    }
};

}  // namespace

void VelocityField::NoiseLayer(std::span<Vec3> texels, int size, float scale, Vec3 offset, float mul) {
    if (size < 2 || texels.size() < static_cast<size_t>(size) * size * size) return;
    const int n = size + 2;
    const float step = (1.0f / static_cast<float>(size - 1)) * scale;
    const Axis ax(n, offset.x, step), ay(n, offset.y, step), az(n, offset.z, step);
    const auto& p = Perlin::permutation();
    const size_t row = static_cast<size_t>(n), slice = row * row;
    std::vector<float> grid(slice * row);

    // The noise at every grid point, with the arithmetic of Perlin::Noise in the same order.
    inSlices(n, [&](int k0, int k1) {
        for (int k = k0; k < k1; ++k) {
            const int Z = az.cell[static_cast<size_t>(k)];
            const float z = az.t[static_cast<size_t>(k)], w = az.fade[static_cast<size_t>(k)];
            for (int j = 0; j < n; ++j) {
                const int Y = ay.cell[static_cast<size_t>(j)];
                const float y = ay.t[static_cast<size_t>(j)], v = ay.fade[static_cast<size_t>(j)];
                float* out = &grid[static_cast<size_t>(k) * slice + static_cast<size_t>(j) * row];
                for (int i = 0; i < n; ++i) {
                    const int X = ax.cell[static_cast<size_t>(i)];
                    const float x = ax.t[static_cast<size_t>(i)], u = ax.fade[static_cast<size_t>(i)];
                    const int A = p[X] + Y, AA = p[A] + Z, AB = p[A + 1] + Z;
                    const int B = p[X + 1] + Y, BA = p[B] + Z, BB = p[B + 1] + Z;
                    out[i] = Perlin::lerp(
                        w,
                        Perlin::lerp(
                            v,
                            Perlin::lerp(u, Perlin::grad(p[AA], x, y, z), Perlin::grad(p[BA], x - 1, y, z)),
                            Perlin::lerp(u, Perlin::grad(p[AB], x, y - 1, z),
                                         Perlin::grad(p[BB], x - 1, y - 1, z))),
                        Perlin::lerp(v,
                                     Perlin::lerp(u, Perlin::grad(p[AA + 1], x, y, z - 1),
                                                  Perlin::grad(p[BA + 1], x - 1, y, z - 1)),
                                     Perlin::lerp(u, Perlin::grad(p[AB + 1], x, y - 1, z - 1),
                                                  Perlin::grad(p[BB + 1], x - 1, y - 1, z - 1))));
                }
            }
        }
    });

    auto G = [&](int i, int j, int k) {
        return grid[static_cast<size_t>(k) * slice + static_cast<size_t>(j) * row + static_cast<size_t>(i)];
    };
    auto gradient = [&](int x, int y, int z) {
        return Vec3(G(x + 2, y + 1, z + 1) - G(x, y + 1, z + 1), G(x + 1, y + 2, z + 1) - G(x + 1, y, z + 1),
                    G(x + 1, y + 1, z + 2) - G(x + 1, y + 1, z));
    };

    // The longest squared gradient, slice by slice; the largest of the slices' largest is the same value.
    std::vector<float> longest(static_cast<size_t>(size), 0.0f);
    inSlices(size, [&](int z0, int z1) {
        for (int z = z0; z < z1; ++z) {
            float m = 0.0f;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    const Vec3 g = gradient(x, y, z);
                    const float len = g.x * g.x + g.y * g.y + g.z * g.z;
                    if (len > m) m = len;
                }
            longest[static_cast<size_t>(z)] = m;
        }
    });
    float m = 0.0f;
    for (float l : longest)
        if (l > m) m = l;
    // A flat layer has no direction to give: it adds nothing (mul / √0 would make every vector NaN).
    if (!(m > 0.0f)) return;

    const float factor = mul / std::sqrt(m);
    inSlices(size, [&](int z0, int z1) {
        for (int z = z0; z < z1; ++z)
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    texels[(static_cast<size_t>(z) * size + y) * size + x] += factor * gradient(x, y, z);
    });
}

void VelocityField::Apply() {
    if (size < 2) {
        log().error("size should at least be 2");
        return;
    }
    if (size > kMaxSize) {
        log().error("size should at most be " + std::to_string(kMaxSize));
        return;
    }
    if (!field || field->width != size) {
        field.reset();
        field = std::make_unique<Texture3D>(size, size, size);
    }
    const size_t count = static_cast<size_t>(size) * size * size;
    std::vector<Vec3> vectors(count, Vec3(0.0f));
    float W = 0.0f;
    for (const NoiseParms& layer : layers) {
        if (!(layer.mul > 0.0f)) continue;
        NoiseLayer(vectors, size, layer.scale, layer.offset, layer.mul);
        W += layer.mul;
    }
    std::vector<Color> colors(count, Color(0.5f));
    if (W > 0.0f)
        for (size_t i = 0; i < count; ++i)
            colors[i] = Color((vectors[i].x / W + 1.0f) * 0.5f, (vectors[i].y / W + 1.0f) * 0.5f,
                              (vectors[i].z / W + 1.0f) * 0.5f, 1.0f);
    field->setPixels(colors);
    field->apply();
    if (auto* system = getComponent<ParticleSystemGPGPU>())
        system->velocityField = field.get();
    else
        log().warning(gameObject().path() + " VelocityField: no ParticleSystemGPGPU on the object to move");
}

void VelocityField::settingsChanged() {
    if (autoApply) Apply();
}

void VelocityField::onEnable() {
    if (autoApply) Apply();
}
