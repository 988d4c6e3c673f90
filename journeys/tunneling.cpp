#include "journeys/tunneling.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Logger.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "journeys/MissingReferences.h"
#include "journeys/ToCenter.h"

namespace {
constexpr const char* kBaseColor = "_BaseColor";
constexpr const char* kEmissionColor = "_EmissionColor";
constexpr const char* kExposure = "_Exposure";
const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Color kClearWhite{1.0f, 1.0f, 1.0f, 0.0f};

void show(const Ref<SceneObject>& object, bool active) {
    if (object) object->setActive(active);
}

void scale(const Ref<Transform>& t, float s) {
    if (t) t->setLocalScale(Vec3(s));
}
}  // namespace

std::string tunneling::missingReferences() const {
    MissingReferences missing;
    auto need = [&missing](bool set, const char* name) { missing.need(set, name); };
    need(bool(tunnel), "tunnel");
    need(bool(meadow), "meadow");
    need(bool(Rig), "Rig");
    need(bool(SKYBOX), "SKYBOX");
    need(bool(Tunnel), "Tunnel");
    need(bool(OrlithM), "OrlithM");
    need(bool(fly), "fly");
    need(bool(Meadow), "Meadow");
    need(bool(Orlith), "Orlith");
    need(bool(stars), "stars");
    need(bool(BlackLens), "BlackLens");
    need(bool(Light), "Light");
    need(bool(LightSphere), "LightSphere");
    need(bool(AS), "AS");
    need(bool(lightAround), "lightAround");
    need(bool(Exit), "Exit");
    need(bool(Tunnely), "Tunnely");
    need(bool(PS), "PS");
    need(bool(PreTunnel), "PreTunnel");
    need(bool(OrlithAudio), "OrlithAudio");
    need(bool(SUN), "SUN");
    need(bool(Sight), "Sight");
    return missing.list();
}

void tunneling::start() {
    const std::string missing = missingReferences();
    if (!missing.empty()) {
        broken_ = true;
        log().error("tunneling: the journey needs " + missing + " set in the scene");
        return;
    }
    run(MainThread());
}

Ref<Transform> tunneling::lightBody() const {
    return Light ? Ref<Transform>(&Light->transform()) : Ref<Transform>();
}

Ref<Transform> tunneling::tube() const {
    return Tunnely ? Ref<Transform>(&Tunnely->transform()) : Ref<Transform>();
}

void tunneling::whiteSphere(float alpha) {
    if (LightSphere) LightSphere->material()->setColor(kBaseColor, Color(1.0f, 1.0f, 1.0f, alpha));
}

void tunneling::update() {
    if (inMeadow || broken_) return;
    Camera* camera = Camera::main(world());
    if (!camera) return;
    const float z = camera->transform().position().z;
    if (!inTunnelAudio && z > kTunnelSound) {
        inTunnelAudio = true;
        AS->clip = tunnel;
        AS->play();
    }
    const float a = (z - kWhiteOut) / kWhiteOutSpan;
    if (a > 0.0f) LightSphere->gameObject().setActive(true);
    whiteSphere(std::min(1.0f, a * a * a * a));
    c = z / 100.0f + 1.0f;
    const float k = std::clamp(c * c * c * c * c, 0.0f, 1.0f);
    PreTunnel->setColor(kBaseColor, Color(1.0f, 1.0f, 1.0f, 1.0f - k));
    if (z > kMeadowZ) {
        Rig->setVelocity(Vec3(0.0f));
        Rig->setAngularVelocity(Vec3(0.0f));
        fly->brake = 10.0f;
        fly->MaxSpeed = 0.0f;
        inMeadow = true;
        show(stars, false);
    }
}

template <class Apply>
Sequence tunneling::ramp(float duration, Apply apply) {
    float t = 0.0f;
    do {
        t += time().deltaTime() / duration;
        apply(t);
        co_await nextFrame();
    } while (t < 1.0f);
}

Sequence tunneling::MainThread() {
    // Darkness.
    show(Meadow, false);
    OrlithM->setColor(kBaseColor, Color(0.0f));
    scale(&Tunnely->transform(), 0.0f);
    Light->setEnabled(false);
    SKYBOX->setFloat(kExposure, 0.0f);
    Tunnel->setColor(kEmissionColor, Color(0.0f, 0.0f, 0.0f, 1.0f));
    Tunnel->setColor(kBaseColor, Color(0.0f, 0.0f, 0.0f, 1.0f));
    scene().settings.ambientIntensity = 0.0f;
    co_await seconds(timeBeforeStart);
    co_await nextFrame();

    // The tunnel opens: the tunnel, the light and the lens grow.
    scale(lightBody(), 0.0f);
    Light->setEnabled(true);
    Light->gameObject().setActive(true);
    // The ramps' steps capture nothing but this: a capture that owns something (a Ref) in the awaited
    // expression would be released twice by g++ 12's coroutines.
    co_await run(ramp(1.0f, [this](float t) { scale(tube(), std::clamp(0.9f * t + 0.1f, 0.0f, 1.0f)); }));
    co_await run(ramp(1.0f, [this](float t) { scale(lightBody(), 25.0f * t); }));
    co_await run(ramp(timeWarpLoading, [this](float t) { scale(BlackLens, 15.0f * t + 1.0f); }));

    // Flight down the tunnel, until the watcher finds the meadow.
    if (fly) fly->ready = true;
    show(Meadow, false);
    while (!inMeadow)
        co_await nextFrame();

    // White hold.
    show(Meadow, false);
    show(Tunnely, false);
    if (LightSphere) LightSphere->gameObject().setActive(true);
    whiteSphere(1.0f);
    AS->clip = meadow;
    AS->play();
    if (fly) {
        fly->force = Vec3(0.0f);
        fly->brake = 1000000.0f;
        fly->MaxSpeed = 0.0f;
    }
    co_await seconds(timeWaitWhite);

    // The meadow fades in.
    if (Camera* camera = Camera::main(world())) camera->renderPostProcessing = true;
    show(Meadow, true);
    show(SUN, false);
    if (Light) Light->gameObject().setActive(false);
    co_await run(ramp(5.0f, [this](float t) {
        const Color mix = kWhite + (kClearWhite - kWhite) * std::clamp(t, 0.0f, 1.0f);
        if (LightSphere) LightSphere->material()->setColor(kBaseColor, mix);
        SKYBOX->setFloat(kExposure, 5.0f * (1.0f - t) + 1.0f);
        scene().settings.ambientIntensity = 5.0f * (1.0f - t) + 3.0f;
    }));

    // Free flight in the meadow.
    if (fly) {
        fly->brake = 10.0f;
        fly->MaxSpeed = 2.0f;
        if (auto* spring = fly->gameObject().getComponent<ToCenter>()) spring->setEnabled(false);
    }
    show(lightAround, true);
    co_await seconds(TimeWaitOrlith);

    // The figure and its sparks.
    show(Orlith, true);
    co_await run(ramp(15.0f, [this](float t) {
        OrlithM->setColor(kBaseColor,
                          kClearWhite + (kWhite - kClearWhite) * std::clamp(0.92f * t, 0.0f, 1.0f));
        for (const Ref<Transform>& spark : Sparks)
            scale(spark, 2.0f * t);
    }));
    co_await run(ramp(3.0f, [](float) {}));
    co_await seconds(TimeWaitEndind);
    OrlithAudio->play();

    // The burst, then the white-in.
    co_await run(ramp(25.0f, [this](float t) {
        if (PS) {
            PS->startSpeed = 25.0f * t;
            PS->startSize = 100.0f * t;
        }
    }));
    co_await run(ramp(10.0f, [this](float t) {
        SKYBOX->setFloat(kExposure, 5.0f * t + 1.0f);
        scene().settings.ambientIntensity = 5.0f * t + 1.0f;
        const Color mix = kWhite + (kClearWhite - kWhite) * std::clamp(1.0f - t, 0.0f, 1.0f);
        if (LightSphere) LightSphere->material()->setColor(kBaseColor, mix);
    }));
    show(Exit, true);
    show(Sight, true);
}
