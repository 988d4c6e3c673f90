#pragma once

#include <array>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/render/Camera.h"

class ShaderGlobals;

// Publishes the eyes of its stereo camera for the particle shaders: each time that camera is about to
// render in stereo, the global shader arrays "_VRStereoMatrixP" and "_VRStereoMatrixV" (each eye's
// projection and view, 0 the left eye, 1 the right), "_VRStereoEyePos" (the eyes' world positions, w = 1),
// "_VRStereoRight" and "_VRStereoUp" (the eyes' axes in the world, w = 0, scaled as the view is). The camera
// is the one on its own object, else the main camera, chosen once at creation. In mono nothing is
// published and the arrays keep their last values.
class VRParticlesMatrixSetter : public Behaviour {
public:
    static constexpr const char* VRStereoMatrixPId = "_VRStereoMatrixP";
    static constexpr const char* VRStereoMatrixVId = "_VRStereoMatrixV";
    static constexpr const char* VRStereoEyePosId = "_VRStereoEyePos";
    static constexpr const char* VRStereoRightId = "_VRStereoRight";
    static constexpr const char* VRStereoUpId = "_VRStereoUp";

    static void describe(TypeBuilder<VRParticlesMatrixSetter>&) {}

    // The camera whose eyes are published, or nullptr.
    Camera* camera() const { return cam.get(); }

protected:
    void awake() override;
    void beforeRender(Camera& camera) override;

private:
    Ref<Camera> cam;
    ShaderGlobals* globals_ = nullptr;
    std::array<Mat4, 2> stereoProjectionMatrices{Mat4(1.0f), Mat4(1.0f)};
    std::array<Mat4, 2> stereoViewMatrices{Mat4(1.0f), Mat4(1.0f)};
    std::array<Vec4, 2> stereoEyePositions{};
    std::array<Vec4, 2> stereoRightVectors{};
    std::array<Vec4, 2> stereoUpVectors{};
};
