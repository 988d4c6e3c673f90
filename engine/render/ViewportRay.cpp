#include "engine/render/ViewportRay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderService.h"

namespace {
float aspectOf(const Camera& camera) {
    if (const RenderTexture* target = camera.targetTexture.get())
        if (target->width > 0 && target->height > 0)
            return static_cast<float>(target->width) / static_cast<float>(target->height);
    if (const RenderService* screen = camera.world().service<RenderService>()) {
        const float w = static_cast<float>(screen->screenWidth()) * (camera.stereo ? 0.5f : 1.0f);
        const float h = static_cast<float>(screen->screenHeight());
        if (w > 0.0f && h > 0.0f) return w / h;
    }
    return 1.0f;
}
}  // namespace

ViewportRay viewportPointToRay(const Camera& camera, Vec2 viewportPoint) {
    const Transform& t = camera.transform();
    const float halfHeight = std::tan(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)) * 0.5f);
    const float halfWidth = halfHeight * aspectOf(camera);
    const Vec3 local((viewportPoint.x * 2.0f - 1.0f) * halfWidth,
                     (viewportPoint.y * 2.0f - 1.0f) * halfHeight, 1.0f);
    return {t.position(), glm::normalize(t.rotation() * local)};
}
