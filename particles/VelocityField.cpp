#include "particles/VelocityField.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Logger.h"
#include "particles/ParticleSystemGPGPU.h"
#include "particles/Perlin.h"

namespace {

using Lanes = float __attribute__((vector_size(16)));  // four floats, each lane computed as one float

Lanes lanes(float f) {
    return Lanes{f, f, f, f};
}

Lanes mix(Lanes t, Lanes a, Lanes b) {
    return a + t * (b - a);
}

// One axis of the sampling grid: for each sample its place in its lattice cell and the fade of that place,
// computed once instead of at every sample; the samples come in runs that share a cell.
struct Axis {
    std::vector<float> t;
    std::vector<float> fade;
    std::vector<int> run;       // the run of each sample
    std::vector<int> runCell;   // the lattice index of each run
    std::vector<int> runStart;  // the first sample of each run, and one past the last at the end
    Axis(int n, float origin, float step) : t(static_cast<size_t>(n)), fade(t.size()), run(t.size()) {
        for (int i = 0; i < n; ++i) {
            const float c = origin + step * static_cast<float>(i);
            const float f = std::floor(c);
            const int cell = Perlin::lattice(f);
            const auto at = static_cast<size_t>(i);
            t[at] = c - f;
            fade[at] = Perlin::fade(c - f);
            if (runCell.empty() || cell != runCell.back()) {
                runCell.push_back(cell);
                runStart.push_back(i);
            }
            run[at] = static_cast<int>(runCell.size()) - 1;
        }
        runStart.push_back(n);
    }
    int runs() const { return static_cast<int>(runCell.size()); }
};

// The gradients of a lattice cell's eight corners, in the order of the blend ((x, y, z), (x−1, y, z),
// (x, y−1, z), (x−1, y−1, z), then the same with z−1), each as coefficients of x, y and z: the corner's
// contribution is ax × x + (by × y + cz × z), the same two signed coordinates in the same order as
// Perlin::grad adds them (a zero coefficient adds nothing).
struct CellGradients {
    float a[8], b[8], c[8];
};

CellGradients cellGradients(int X, int Y, int Z) {
    const auto& p = Perlin::permutation();
    const int A = p[X] + Y, AA = p[A] + Z, AB = p[A + 1] + Z;
    const int B = p[X + 1] + Y, BA = p[B] + Z, BB = p[B + 1] + Z;
    const int hashes[8] = {p[AA], p[BA], p[AB], p[BB], p[AA + 1], p[BA + 1], p[AB + 1], p[BB + 1]};
    CellGradients g;
    for (int corner = 0; corner < 8; ++corner) {
        const int h = hashes[corner] & 15;
        const float su = (h & 1) == 0 ? 1.0f : -1.0f, sv = (h & 2) == 0 ? 1.0f : -1.0f;
        g.a[corner] = g.b[corner] = g.c[corner] = 0.0f;
        if (h < 8) {  // u = x, v = y or z
            g.a[corner] = su;
            (h < 4 ? g.b : g.c)[corner] = sv;
        } else if (h == 12 || h == 14) {  // u = y, v = x
            g.b[corner] = su;
            g.a[corner] = sv;
        } else {  // u = y, v = z
            g.b[corner] = su;
            g.c[corner] = sv;
        }
    }
    return g;
}

}  // namespace

void VelocityField::NoiseLayer(std::span<Vec3> texels, int size, float scale, Vec3 offset, float mul) {
    Scratch scratch;
    addLayer(texels, size, scale, offset, mul, scratch);
}

void VelocityField::addLayer(std::span<Vec3> texels, int size, float scale, Vec3 offset, float mul,
                             Scratch& scratch) {
    if (size < 2 || texels.size() < static_cast<size_t>(size) * size * size) return;
    const int n = size + 2;
    const float step = (1.0f / static_cast<float>(size - 1)) * scale;
    const Axis ax(n, offset.x, step), ay(n, offset.y, step), az(n, offset.z, step);
    const size_t row = static_cast<size_t>(n), slice = row * row;

    // The corner gradients of every lattice cell the grid touches.
    std::vector<CellGradients> cells(static_cast<size_t>(ax.runs()) * ay.runs() * az.runs());
    for (int zr = 0; zr < az.runs(); ++zr)
        for (int yr = 0; yr < ay.runs(); ++yr)
            for (int xr = 0; xr < ax.runs(); ++xr)
                cells[(static_cast<size_t>(zr) * ay.runs() + yr) * ax.runs() + xr] =
                    cellGradients(ax.runCell[static_cast<size_t>(xr)], ay.runCell[static_cast<size_t>(yr)],
                                  az.runCell[static_cast<size_t>(zr)]);

    // The noise at every grid point, with the values of Perlin::Noise: along a row only x changes, so
    // within a cell each corner adds (±1 or 0) × x to a part fixed for the row.
    std::vector<float>& grid = scratch.grid;
    grid.resize(slice * row);
    for (int k = 0; k < n; ++k) {
        const float z = az.t[static_cast<size_t>(k)];
        const Lanes ww = lanes(az.fade[static_cast<size_t>(k)]);
        for (int j = 0; j < n; ++j) {
            const float y = ay.t[static_cast<size_t>(j)];
            const float v = ay.fade[static_cast<size_t>(j)];
            const Lanes vv = lanes(v), wv = ww;
            const CellGradients* rowCells =
                &cells[(static_cast<size_t>(az.run[static_cast<size_t>(k)]) * ay.runs() +
                        ay.run[static_cast<size_t>(j)]) *
                       ax.runs()];
            float* out = &grid[static_cast<size_t>(k) * slice + static_cast<size_t>(j) * row];
            for (int xr = 0; xr < ax.runs(); ++xr) {
                const CellGradients& g = rowCells[xr];
                float fixed[8];
                Lanes al[8], fx[8];
                for (int c = 0; c < 8; ++c) {
                    const float cy = (c & 2) ? y - 1 : y;
                    const float cz = (c & 4) ? z - 1 : z;
                    fixed[c] = g.b[c] * cy + g.c[c] * cz;
                    al[c] = lanes(g.a[c]);
                    fx[c] = lanes(fixed[c]);
                }
                int i = ax.runStart[static_cast<size_t>(xr)];
                const int end = ax.runStart[static_cast<size_t>(xr) + 1];
                for (; i + 4 <= end; i += 4) {
                    Lanes x, u;
                    std::memcpy(&x, &ax.t[static_cast<size_t>(i)], sizeof x);
                    std::memcpy(&u, &ax.fade[static_cast<size_t>(i)], sizeof u);
                    const Lanes x1 = x - lanes(1.0f);
                    const Lanes noise = mix(wv,
                                            mix(vv, mix(u, al[0] * x + fx[0], al[1] * x1 + fx[1]),
                                                mix(u, al[2] * x + fx[2], al[3] * x1 + fx[3])),
                                            mix(vv, mix(u, al[4] * x + fx[4], al[5] * x1 + fx[5]),
                                                mix(u, al[6] * x + fx[6], al[7] * x1 + fx[7])));
                    std::memcpy(&out[i], &noise, sizeof noise);
                }
                const float w = az.fade[static_cast<size_t>(k)];
                for (; i < end; ++i) {
                    const float x = ax.t[static_cast<size_t>(i)], u = ax.fade[static_cast<size_t>(i)];
                    const float x1 = x - 1;
                    auto corner = [&](int c, float cx) { return g.a[c] * cx + fixed[c]; };
                    out[i] = Perlin::lerp(w,
                                          Perlin::lerp(v, Perlin::lerp(u, corner(0, x), corner(1, x1)),
                                                       Perlin::lerp(u, corner(2, x), corner(3, x1))),
                                          Perlin::lerp(v, Perlin::lerp(u, corner(4, x), corner(5, x1)),
                                                       Perlin::lerp(u, corner(6, x), corner(7, x1))));
                }
            }
        }
    }

    auto G = [&](int i, int j, int k) {
        return grid[static_cast<size_t>(k) * slice + static_cast<size_t>(j) * row + static_cast<size_t>(i)];
    };
    // The plain central differences at each texel (grid point + 1), and the longest squared one.
    const size_t count = static_cast<size_t>(size) * size * size;
    std::vector<Vec3>& gradients = scratch.gradients;
    gradients.resize(count);
    float m = 0.0f;
    size_t at = 0;
    for (int z = 0; z < size; ++z)
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x, ++at) {
                const float gx = G(x + 2, y + 1, z + 1) - G(x, y + 1, z + 1);
                const float gy = G(x + 1, y + 2, z + 1) - G(x + 1, y, z + 1);
                const float gz = G(x + 1, y + 1, z + 2) - G(x + 1, y + 1, z);
                gradients[at] = Vec3(gx, gy, gz);
                const float len = gx * gx + gy * gy + gz * gz;
                if (len > m) m = len;
            }
    // A flat layer has no direction to give: it adds nothing (mul / √0 would make every vector NaN).
    if (!(m > 0.0f)) return;
    const float factor = mul / std::sqrt(m);
    for (size_t i = 0; i < count; ++i)
        texels[i] += factor * gradients[i];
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
    std::vector<Vec3>& vectors = scratch_.vectors;
    vectors.assign(count, Vec3(0.0f));
    float W = 0.0f;
    for (const NoiseParms& layer : layers) {
        if (!(layer.mul > 0.0f)) continue;
        addLayer(vectors, size, layer.scale, layer.offset, layer.mul, scratch_);
        W += layer.mul;
    }
    std::vector<Color>& colors = scratch_.colors;
    colors.assign(count, Color(0.5f));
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
