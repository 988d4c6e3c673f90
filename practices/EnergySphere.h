#pragma once

#include <string>

#include "engine/assets/TypeBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class Physics;

// The sphere-compression exercise. Each hand casts a ray along its collider's up axis at the other hand;
// the hand distance `d` is the mean of the two hits (infinity when a ray misses). Hands facing each other
// between `middle` and `far` spawn a sphere from `SphereTemplate` between them (or release the one held);
// pressing them closer than `close` while both rays meet the sphere counts a step, each step making the
// sphere larger and brighter, and the press after `steps` of them lets the hands drag it. The panel shows
// the phase, steps, brightness and distance; the sound follows the phase. Nothing here is scaled by frame
// time.
class EnergySphere : public Behaviour {
public:
    enum class phase {
        empty = 0,
        coherent = 1,
        compress = 2,
        finishcompress = 3,
        drag = 4,
        overcompress = 5
    };

    Ref<Collider> left;
    Ref<Collider> right;
    Ref<Collider> sphere;  // the last sphere spawned, kept after its release
    Ref<SceneObject> SphereTemplate;
    Ref<SceneObject> CurrentSphere;  // the sphere held
    float far = 0.0f;
    float middle = 0.0f;
    float close = 0.0f;
    LayerMask mask;  // of the last ray cast by Connected
    phase _phase = phase::empty;
    float highlight = 0.0f;  // whole steps plus the depth of the current press, 0..11
    int steps = 10;
    int step = 0;
    float d = 100000000.0f;  // hand distance of this frame
    Ref<Text> info;
    Ref<Slider> dist;
    Ref<Image> _far;
    Ref<Image> _middle;
    Ref<AudioSource> AS;
    float ASvolume = 0.0f;  // target volume of AS

    static constexpr Color kHitColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    static constexpr Color kMissColor{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr float kMissLength = 1000.0f;

    // The distance along cast's up axis to the collider of reciever's layer (the layer named like its
    // object), drawing cast's line to the hit; the plain distance to a sphere its ray misses; else
    // infinity, with a white line 1000 long.
    float Connected(Collider& cast, Collider& reciever);
    // Both hands' rays meet the sphere at a mean distance below 1 m.
    bool SphereConnect();
    // A copy of the template, named "sphere" on the layer "sphere", held midway between the hands.
    void CreateSphere();

    static void describe(TypeBuilder<EnergySphere>& t) {
        t.field("left", &EnergySphere::left)
            .field("right", &EnergySphere::right)
            .field("sphere", &EnergySphere::sphere)
            .field("SphereTemplate", &EnergySphere::SphereTemplate)
            .field("CurrentSphere", &EnergySphere::CurrentSphere)
            .field("far", &EnergySphere::far)
            .field("middle", &EnergySphere::middle)
            .field("close", &EnergySphere::close)
            .field("mask", &EnergySphere::mask)
            .field("_phase", &EnergySphere::_phase)
            .field("highlight", &EnergySphere::highlight)
            .field("steps", &EnergySphere::steps)
            .field("step", &EnergySphere::step)
            .field("d", &EnergySphere::d)
            .field("info", &EnergySphere::info)
            .field("dist", &EnergySphere::dist)
            .field("_far", &EnergySphere::_far)
            .field("_middle", &EnergySphere::_middle)
            .field("AS", &EnergySphere::AS)
            .field("ASvolume", &EnergySphere::ASvolume)
            .method("CreateSphere", &EnergySphere::CreateSphere);
    }

    static const char* phaseName(phase p);

protected:
    void start() override;
    void update() override;

private:
    void stepPhase();
    void compressionLook();
    void showPanel();

    Physics* physics_ = nullptr;
    bool missing_ = false;
    std::string text_;  // the panel text, rebuilt in place each frame
};
