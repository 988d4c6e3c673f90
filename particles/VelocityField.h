#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/math/MathTypes.h"
#include "engine/render/Texture3D.h"

// Builds the cubic velocity texture the particle field moves through and hands it to the
// ParticleSystemGPGPU on the same object. Each layer samples improved Perlin noise on a grid, takes its
// gradient at every texel by central differences and scales the layer so that its longest gradient has the
// layer's weight `mul`; the sum over the layers, divided by the sum of the weights, is encoded into the
// colour channels as (v / W + 1) × 0.5 with alpha 1 (no layer: 0.5 everywhere, alpha too). Built on demand
// only: when enabled or when its settings change with `autoApply` set, and on "Apply".
class VelocityField : public Behaviour {
public:
    static constexpr int kMaxSize = 256;  // 256³ texels: 64 MB of colour, enough for any field

    struct NoiseParms {
        float scale = 0.0f;  // extent of noise space across the texture
        float mul = 0.0f;    // the layer's weight; 0 or less skips the layer
        Vec3 offset{0.0f};   // origin of the layer in noise space

        template <class Builder>
        static void describe(Builder& t) {
            t.field("scale", &NoiseParms::scale)
                .field("mul", &NoiseParms::mul)
                .field("offset", &NoiseParms::offset);
        }
    };

    int size = 0;
    std::vector<NoiseParms> layers;
    bool autoApply = false;

    static void describe(TypeBuilder<VelocityField>& t) {
        t.field("size", &VelocityField::size)
            .field("layers", &VelocityField::layers)
            .field("autoApply", &VelocityField::autoApply)
            .method("Apply", &VelocityField::Apply)
            .method("settingsChanged", &VelocityField::settingsChanged);
    }

    // Builds and uploads the texture and hands it to the particle system; with `size` below 2 it logs the
    // error "size should at least be 2" and changes nothing.
    void Apply();
    // A setting was changed (by the scene editor, a session or a test): Apply when `autoApply` is set.
    void settingsChanged();
    // Adds one layer to texels (size³ vectors, linear order) in place. A flat layer (every sample equal, so
    // no gradient anywhere) adds nothing. The noise grid is computed cell by cell and four samples at a
    // time, with the same values as sample by sample.
    static void NoiseLayer(std::span<Vec3> texels, int size, float scale, Vec3 offset, float mul);

    // The texture last built, or nullptr.
    Texture3D* texture() const { return field.get(); }

protected:
    void onEnable() override;

private:
    // Working memory of a build, kept for the next one so that a rebuild touches no fresh pages.
    struct Scratch {
        std::vector<float> grid;
        std::vector<Vec3> gradients;
        std::vector<Vec3> vectors;
        std::vector<Color> colors;
    };
    static void addLayer(std::span<Vec3> texels, int size, float scale, Vec3 offset, float mul,
                         Scratch& scratch);

    std::unique_ptr<Texture3D> field;
    Scratch scratch_;
};
