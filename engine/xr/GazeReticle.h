#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/MathTypes.h"

class World;

// The phone-viewer gaze reticle. Each frame, after the head has taken its pose, it casts a ray from the
// main camera along its view against the interaction layer; the object whose collider the ray starts
// hitting gets gazeEnter, the one it stops hitting gazeExit (every component of the object). An object
// deactivated or destroyed under the gaze gets its exit as it goes. Without the physics service nothing is
// hit.
class GazeReticle {
public:
    static constexpr int kInteractionLayer = 8;

    // Casts at the world's gaze place in the input phase; hears of objects leaving the scene.
    explicit GazeReticle(World& world);

    // Whether the gaze points at all (the desktop's gaze key takes it away): while not, nothing is hit.
    bool pointing() const { return pointing_; }
    void setPointing(bool pointing) { pointing_ = pointing; }
    int interactionLayer() const { return layer_; }
    void setInteractionLayer(int layer) { layer_ = layer; }

    // The object under the gaze, or nullptr.
    SceneObject* target() const { return target_.get(); }
    // The last hit point (valid while there is a target).
    Vec3 hitPoint() const { return point_; }

    // One cast from the main camera now (the frame hook's step).
    void cast();

private:
    void aimAt(SceneObject* object);
    void objectLeaving(SceneObject& root);

    World& world_;
    int layer_ = kInteractionLayer;
    bool pointing_ = true;
    Ref<SceneObject> target_;
    Vec3 point_{0.0f};
};
