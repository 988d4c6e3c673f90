#pragma once

#include <vector>

#include "engine/assets/TypeBuilder.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Format.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "journeys/fly.h"

// The warp-tunnel journey. From darkness the tunnel, a light and the black lens grow; then the head-roll
// flyer is let go down the tunnel along +z; past a white-out the flight stops at z 2510, the meadow fades
// in, the flyer may go on slowly, the luminous figure fades in with its sparks, a burst builds up and a
// last white-in shows the exit and the sight. A watcher of the main camera's z runs every frame until the
// meadow (the tunnel sound, the white-out sphere, the pre-tunnel veil, the meadow threshold); the timed
// sequence MainThread does the rest. Materials are changed in place, so their other users change too.
class tunneling : public Behaviour {
public:
    static constexpr float kTunnelSound = 20.0f;  // z past which the tunnel sound starts
    static constexpr float kWhiteOut = 1510.0f;   // z of the clear middle of the white-out sphere's ramp
    static constexpr float kMeadowZ = 2510.0f;    // z past which the meadow is reached
    static constexpr float kWhiteOutSpan = 1000.0f;

    Ref<AudioClip> tunnel, meadow;
    Ref<Rigidbody> Rig;
    Ref<Material> SKYBOX, Tunnel, OrlithM, PreTunnel;
    Ref<::fly> fly;
    bool inMeadow = false;
    Ref<SceneObject> Meadow, Orlith, stars;
    std::vector<Ref<Transform>> Sparks;
    float timeBeforeStart = 0.0f;
    float timeWarpLoading = 1.0f;
    float timeWaitWhite = 0.0f;
    float TimeWaitOrlith = 0.0f;
    float TimeWaitEndind = 0.0f;
    Ref<Transform> BlackLens;
    Ref<::Light> Light;
    Ref<MeshRenderer> LightSphere;
    Ref<AudioSource> AS;
    Ref<SceneObject> lightAround, Exit, Tunnely;
    Ref<ParticleSystem> PS;
    bool inTunnelAudio = false;
    Ref<AudioSource> OrlithAudio;
    Ref<SceneObject> SUN, Sight;
    float c = 0.0f;  // this frame's z / 100 + 1, the base of the pre-tunnel ramp

    Sequence MainThread();

    static void describe(TypeBuilder<tunneling>& t) {
        t.field("tunnel", &tunneling::tunnel)
            .field("meadow", &tunneling::meadow)
            .field("Rig", &tunneling::Rig)
            .field("SKYBOX", &tunneling::SKYBOX)
            .field("Tunnel", &tunneling::Tunnel)
            .field("OrlithM", &tunneling::OrlithM)
            .field("fly", &tunneling::fly)
            .field("inMeadow", &tunneling::inMeadow)
            .field("Meadow", &tunneling::Meadow)
            .field("Orlith", &tunneling::Orlith)
            .field("stars", &tunneling::stars)
            .field("Sparks", &tunneling::Sparks)
            .field("timeBeforeStart", &tunneling::timeBeforeStart)
            .field("timeWarpLoading", &tunneling::timeWarpLoading)
            .field("timeWaitWhite", &tunneling::timeWaitWhite)
            .field("TimeWaitOrlith", &tunneling::TimeWaitOrlith)
            .field("TimeWaitEndind", &tunneling::TimeWaitEndind)
            .field("BlackLens", &tunneling::BlackLens)
            .field("Light", &tunneling::Light)
            .field("LightSphere", &tunneling::LightSphere)
            .field("AS", &tunneling::AS)
            .field("lightAround", &tunneling::lightAround)
            .field("Exit", &tunneling::Exit)
            .field("Tunnely", &tunneling::Tunnely)
            .field("PS", &tunneling::PS)
            .field("inTunnelAudio", &tunneling::inTunnelAudio)
            .field("PreTunnel", &tunneling::PreTunnel)
            .field("OrlithAudio", &tunneling::OrlithAudio)
            .field("SUN", &tunneling::SUN)
            .field("Sight", &tunneling::Sight)
            .field("c", &tunneling::c)
            .check("timeWarpLoading", [](const tunneling& c) -> std::string {
                return c.timeWarpLoading > 0.0f ? ""
                                                : "must be above 0, got " + formatFloat(c.timeWarpLoading);
            });
    }

protected:
    void start() override;
    void update() override;

private:
    // Over `duration` seconds: t grows by the frame time / duration, apply(t) runs, a frame passes; it ends
    // at the first check after a frame that finds t at 1 or more (the last value may pass 1 by a step).
    template <class Apply>
    Sequence ramp(float duration, Apply apply);
    std::string missingReferences() const;
    void whiteSphere(float alpha);
    Ref<Transform> lightBody() const;  // the transform of Light's object
    Ref<Transform> tube() const;       // the transform of Tunnely

    bool broken_ = false;  // a scene reference is missing: the journey does not run
};
