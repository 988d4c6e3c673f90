#pragma once

#include "engine/core/Ref.h"

class Material;

// A scene file's "settings": the light and sky of the whole scene. A registered record like any other,
// so a key it does not have is refused with its path; the rendering types add the fields that need
// their assets (the skybox material).
struct SceneSettings {
    float ambientIntensity = 1.0f;
    Ref<Material> skybox;

    template <class Builder>
    static void describe(Builder& b) {
        b.field("ambientIntensity", &SceneSettings::ambientIntensity);
    }
};
