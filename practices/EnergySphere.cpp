#include "practices/EnergySphere.h"

#include <algorithm>
#include <limits>

#include "engine/core/Format.h"
#include "engine/core/Logger.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/LineRenderer.h"
#include "practices/MissingReference.h"
#include "practices/orbController.h"

namespace {
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr int kReleasedLayer = 2;

void drawLine(LineRenderer* line, Vec3 from, Vec3 to, Color color) {
    if (!line) return;
    line->positions.resize(2);
    line->positions[0] = from;
    line->positions[1] = to;
    line->material()->setColor(color);
}
}  // namespace

const char* EnergySphere::phaseName(phase p) {
    switch (p) {
        case phase::empty:
            return "empty";
        case phase::coherent:
            return "coherent";
        case phase::compress:
            return "compress";
        case phase::finishcompress:
            return "finishcompress";
        case phase::drag:
            return "drag";
        case phase::overcompress:
            return "overcompress";
    }
    return "";
}

void EnergySphere::start() {
    const struct {
        bool set;
        const char* field;
    } required[] = {{static_cast<bool>(left), "left"},
                    {static_cast<bool>(right), "right"},
                    {static_cast<bool>(SphereTemplate), "SphereTemplate"},
                    {static_cast<bool>(info), "info"},
                    {static_cast<bool>(dist), "dist"},
                    {static_cast<bool>(_far), "_far"},
                    {static_cast<bool>(_middle), "_middle"},
                    {static_cast<bool>(AS), "AS"}};
    for (const auto& r : required)
        if (!r.set) {
            logMissingReference(*this, "EnergySphere", r.field);
            missing_ = true;
        }
    for (Collider* hand : {left.get(), right.get()})
        if (hand && !hand->gameObject().findComponent<LineRenderer>()) {
            log().error(gameObject().path() + ": EnergySphere: the hand '" + hand->gameObject().path() +
                        "' has no LineRenderer; the component does nothing");
            missing_ = true;
        }
    // A sphere without a collider could never be pressed, and one without its look would never show.
    if (SphereTemplate &&
        (!SphereTemplate->findComponent<Collider>() || !SphereTemplate->findComponent<orbController>())) {
        log().error(gameObject().path() + ": EnergySphere.SphereTemplate '" + SphereTemplate->name() +
                    "' needs a collider and an orbController at its root; the component does nothing");
        missing_ = true;
    }
    physics_ = world().service<Physics>();
    if (!physics_) {
        log().error(gameObject().path() +
                    ": EnergySphere needs the physics service; the component does nothing");
        missing_ = true;
    }
}

float EnergySphere::Connected(Collider& cast, Collider& reciever) {
    const ProjectSettings& project = world().project();
    mask = LayerMask::of(project.layerFromName(reciever.gameObject().name()));
    const Vec3 origin = cast.transform().position();
    const Vec3 up = cast.transform().up();
    auto* line = cast.gameObject().findComponent<LineRenderer>();
    RaycastHit hit;
    if (physics_ && physics_->raycast(origin, up, hit, Physics::kUnlimited, mask)) {
        drawLine(line, origin, origin + up * hit.distance, kHitColor);
        return hit.distance;
    }
    if (reciever.gameObject().name() == "sphere")
        return glm::distance(origin, reciever.transform().position());
    drawLine(line, origin, origin + up * kMissLength, kMissColor);
    return kInfinity;
}

bool EnergySphere::SphereConnect() {
    if (!sphere || !left || !right) return false;
    return (Connected(*left, *sphere) + Connected(*right, *sphere)) * 0.5f < 1.0f;
}

void EnergySphere::CreateSphere() {
    if (!SphereTemplate || !left || !right) return;
    SceneObject* copy = instantiate(*SphereTemplate);
    if (!copy) return;
    CurrentSphere = copy;
    copy->setName("sphere");
    sphere = copy->findComponent<Collider>();
    copy->transform().setPosition((left->transform().position() + right->transform().position()) * 0.5f);
    const int layer = world().project().layerFromName("sphere");
    if (layer >= 0) copy->setLayer(layer);
}

void EnergySphere::stepPhase() {
    switch (_phase) {
        case phase::empty:
            if (middle < d && d < far) {
                _phase = phase::coherent;
                if (!CurrentSphere) {
                    CreateSphere();
                } else {
                    CurrentSphere->setLayer(kReleasedLayer);
                    CurrentSphere.reset();
                    step = 0;
                }
                AS->volume = 0.0f;
            }
            ASvolume = 0.0f;
            break;
        case phase::coherent:
            ASvolume = 0.1f;
            if (d > far) _phase = phase::empty;
            if (d < middle && SphereConnect()) _phase = phase::compress;
            break;
        case phase::compress:
            if (d > middle) _phase = phase::coherent;
            if (d < close && SphereConnect()) {
                step += 1;
                _phase = step > steps ? phase::drag : phase::finishcompress;
            }
            // The press depth, 0 at `middle` to 1 at `close`; kept within that range so that a ray that
            // misses (an infinite distance) cannot drive the sound's volume to infinity and NaN.
            ASvolume = clamp01(1.0f - (d - close) / (middle - close));
            break;
        case phase::finishcompress:
            if (middle < d && d < far)
                _phase = phase::coherent;
            else if (d > far)
                _phase = phase::empty;
            ASvolume = 0.1f;
            break;
        case phase::drag:
            if (d > far) _phase = phase::empty;
            ASvolume = 0.1f;
            break;
        case phase::overcompress:
            break;
    }
}

void EnergySphere::compressionLook() {
    if (CurrentSphere) CurrentSphere->setActive(true);
    highlight = std::clamp(clamp01((middle - d) / (middle - close)) + static_cast<float>(step), 0.0f, 11.0f);
    log().info(formatFloat(highlight) + "/" + formatFloat(d) + " /" + formatFloat(close) + " /" +
               formatFloat(far));
    if (!CurrentSphere) return;
    if (auto* look = CurrentSphere->findComponent<orbController>())
        look->multiplier = highlight / 10.0f + 0.2f;
    CurrentSphere->transform().setLocalScale(Vec3(0.03f * highlight));
}

void EnergySphere::showPanel() {
    text_ = "PHASE: ";
    text_ += phaseName(_phase);
    text_ += "\nSTEP: ";
    text_ += std::to_string(step);
    text_ += "\nSHINE: ";
    text_ += formatFixed(highlight * 10.0f, 0);
    text_ += "%\nDIST:";
    text_ += formatFixed(d, 2);
    if (info->text != text_) info->text = text_;
    dist->value = d;
    _far->size = Vec2((1.0f - middle) * 200.0f, 100.0f);
    _middle->size = Vec2((1.0f - close) * 200.0f, 100.0f);
}

void EnergySphere::update() {
    if (missing_) return;
    if (!left || !right || !info || !dist || !_far || !_middle || !AS) return;  // destroyed since

    d = (Connected(*left, *right) + Connected(*right, *left)) * 0.5f;
    stepPhase();
    if (_phase == phase::compress) compressionLook();
    if (_phase != phase::empty && CurrentSphere) {
        const Vec3 mid = (left->transform().position() + right->transform().position()) * 0.5f;
        const Vec3 p = CurrentSphere->transform().position();
        CurrentSphere->transform().setPosition(p + (mid - p) * 0.2f);
    }
    showPanel();
    AS->volume += (ASvolume - AS->volume) * 0.025f;
}
