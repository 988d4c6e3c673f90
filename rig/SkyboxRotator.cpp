#include "rig/SkyboxRotator.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"

void SkyboxRotator::update() {
    Material* sky = scene().settings.skybox.get();
    if (!sky) return;
    sky->setFloat(RotationProperty, sky->getFloat(RotationProperty) + rotationSpeed * time().deltaTime());
}
