#pragma once

#include <vector>

#include "engine/assets/TypeBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/SkinnedMeshRenderer.h"

// Two body exercises, chosen by `scenario`. 0, body fade: each body mesh of `smrs` takes the opacity
// a = 1 - 1.25 d from its distance d to `eye` (1 at the eye, 0 at 0.8 m, negative beyond, unclamped) as
// its opacity, outline and grey level, and `AS`'s volume follows the mean opacity (+ 0.05). 1, sphere
// between two meshes: `Sphere` sits midway between meshes 0 and 1, scaled `coefficient` times their
// distance. Any other value does nothing. Nothing is kept from frame to frame.
class MEDITATION : public Behaviour {
public:
    std::vector<Ref<SkinnedMeshRenderer>> smrs;
    Ref<AudioSource> AS;
    Ref<Transform> eye;
    int scenario = 0;
    float coefficient = 0.0f;
    Ref<Transform> Sphere;

    static void describe(TypeBuilder<MEDITATION>& t) {
        t.field("smrs", &MEDITATION::smrs)
            .field("AS", &MEDITATION::AS)
            .field("eye", &MEDITATION::eye)
            .field("scenario", &MEDITATION::scenario)
            .field("coefficient", &MEDITATION::coefficient)
            .field("Sphere", &MEDITATION::Sphere);
    }

protected:
    void start() override;
    void update() override;

private:
    void fade();
    void span();
};
