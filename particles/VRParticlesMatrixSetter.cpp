#include "particles/VRParticlesMatrixSetter.h"

#include <span>

#include "engine/core/Logger.h"
#include "engine/core/World.h"
#include "engine/render/ShaderGlobals.h"

void VRParticlesMatrixSetter::awake() {
    globals_ = world().service<ShaderGlobals>();
    Camera* own = getComponent<Camera>();
    cam = own ? own : Camera::main(world());
    if (!cam) log().error("Camera not found. VRParticlesMatrixSetter requires a Camera component.");
}

void VRParticlesMatrixSetter::beforeRender(Camera& camera) {
    if (!cam || cam.get() != &camera || !camera.stereoEnabled() || !globals_) return;
    for (int eye = 0; eye < 2; ++eye) {
        stereoProjectionMatrices[eye] = camera.stereoProjectionMatrix(eye);
        stereoViewMatrices[eye] = camera.stereoViewMatrix(eye);
        const Mat4 w = glm::inverse(stereoViewMatrices[eye]);
        stereoEyePositions[eye] = Vec4(Vec3(w[3]), 1.0f);
        stereoRightVectors[eye] = Vec4(Vec3(w[0]), 0.0f);
        stereoUpVectors[eye] = Vec4(Vec3(w[1]), 0.0f);
    }
    globals_->setMatrixArray(VRStereoMatrixPId, stereoProjectionMatrices);
    globals_->setMatrixArray(VRStereoMatrixVId, stereoViewMatrices);
    globals_->setVectorArray(VRStereoEyePosId, stereoEyePositions);
    globals_->setVectorArray(VRStereoRightId, stereoRightVectors);
    globals_->setVectorArray(VRStereoUpId, stereoUpVectors);
}
