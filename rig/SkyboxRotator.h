#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"

// Turns the scene's sky: each frame the skybox material's "_Rotation" grows by rotationSpeed × frame time
// (degrees, without wrapping).
class SkyboxRotator : public Behaviour {
public:
    static constexpr const char* RotationProperty = "_Rotation";
    float rotationSpeed = 0.5f;  // "Скорость вращения в градусах в секунду"

    static void describe(TypeBuilder<SkyboxRotator>& t) {
        t.field("rotationSpeed", &SkyboxRotator::rotationSpeed);
    }

protected:
    void update() override;
};
