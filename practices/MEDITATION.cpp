#include "practices/MEDITATION.h"

#include "engine/core/Format.h"
#include "engine/core/Logger.h"
#include "engine/core/SceneObject.h"
#include "practices/MissingReference.h"

void MEDITATION::start() {
    // What each scenario needs is reported once; the frame then skips the scenario that lacks it.
    if (scenario == 0) {
        if (!eye) logMissingReference(*this, "MEDITATION", "eye");
        if (!AS) logMissingReference(*this, "MEDITATION", "AS");
        if (smrs.empty())
            log().error(gameObject().path() + ": MEDITATION.smrs is empty; the body fade does nothing");
    } else if (scenario == 1) {
        if (!Sphere) logMissingReference(*this, "MEDITATION", "Sphere");
        if (smrs.size() < 2)
            log().error(gameObject().path() +
                        ": MEDITATION.smrs needs two meshes for the sphere between them; it does nothing");
    }
}

void MEDITATION::fade() {
    if (!eye || !AS) return;
    const Vec3 e = eye->position();
    float sum = 0.0f;
    int count = 0;
    for (Ref<SkinnedMeshRenderer>& r : smrs) {
        if (!r) continue;  // a body mesh destroyed since counts no more
        const float d = glm::distance(r->transform().position(), e);
        const float a = d * -1.25f + 1.0f;
        Material* m = r->material();
        m->setFloat("_Opacity", a);
        m->setFloat("_OutlineOpacity", a);
        m->setColor("_ColorTop", Color(a, a, a, 1.0f));
        const float b = a / 1.2f;
        m->setColor("_ColorBottom", Color(b, b, b, 1.0f));
        m->setColor("_OutlineColor", Color(a, a, a, 1.0f));
        sum += a;
        ++count;
    }
    if (count == 0) return;  // no mean to take: the volume stays as it is
    log().info(formatFloat(sum));
    AS->volume = sum / static_cast<float>(count) + 0.05f;
}

void MEDITATION::span() {
    if (!Sphere || smrs.size() < 2 || !smrs[0] || !smrs[1]) return;
    const Vec3 p0 = smrs[0]->transform().position();
    const Vec3 p1 = smrs[1]->transform().position();
    Sphere->setPosition(Vec3((p0.x + p1.x) * 0.5f, (p0.y + p1.y) * 0.5f, (p0.z + p1.z) * 0.5f));
    Sphere->setLocalScale(coefficient * (glm::distance(p0, p1) * Vec3(1.0f)));
}

void MEDITATION::update() {
    if (scenario == 0)
        fade();
    else if (scenario == 1)
        span();
}
