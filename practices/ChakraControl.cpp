#include "practices/ChakraControl.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"

void ChakraControl::findRenderers(const Transform& at) {
    for (const auto& c : at.gameObject().components())
        if (auto* r = dynamic_cast<ParticleSystemRenderer*>(c.get())) renderers_.emplace_back(r);
    for (const Transform* child : at.children())
        findRenderers(*child);
}

void ChakraControl::update() {
    const std::uint64_t serial = gameObject().scene().serial();
    if (!found_ || serial != foundAt_) {
        renderers_.clear();
        findRenderers(transform());
        foundAt_ = serial;
        found_ = true;
    }
    const float c = clamp01(alpha);
    for (const Ref<ParticleSystemRenderer>& r : renderers_)
        if (r && r->gameObject().activeInHierarchy()) r->material()->setColor(Color(c, c, c, c));
}
