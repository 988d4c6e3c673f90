#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/math/Euler.h"
#include "engine/render/Camera.h"
#include "engine/render/Cameras.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ViewportRay.h"

namespace {

TEST(ViewportRay, GoesThroughTheViewportPointOfTheCamera) {
    World world;
    world.addService(std::make_unique<Cameras>());
    world.addService<RenderService>(std::make_unique<NullRenderer>(world, 1600, 800));
    Scene& scene = world.scenes().createScene("rays");
    SceneObject* o = scene.createObject("Camera");
    auto* camera = o->addComponent<Camera>();
    camera->fieldOfView = 90.0f;  // half height 1 at distance 1
    o->transform().setPosition(Vec3(1, 2, 3));
    o->transform().setRotation(fromEuler(Vec3(0, 90, 0)));  // looking along +x
    const struct {
        Vec2 point;
        bool stereo;
        Vec3 local;  // the direction in the camera's frame, before normalising
    } cases[] = {
        {{0.5f, 0.5f}, false, {0, 0, 1}},
        {{1.0f, 1.0f}, false, {2, 1, 1}},  // aspect 2
        {{0.0f, 0.5f}, true, {-1, 0, 1}},  // one eye of 800 by 800
        {{0.5f, 0.25f}, false, {0, -0.5f, 1}},
    };
    for (const auto& c : cases) {
        camera->stereo = c.stereo;
        ViewportRay ray = viewportPointToRay(*camera, c.point);
        const Vec3 want = glm::normalize(fromEuler(Vec3(0, 90, 0)) * c.local);
        EXPECT_NEAR(glm::length(ray.direction - want), 0.0f, 1e-5f) << c.point.x << "," << c.point.y;
        EXPECT_EQ(ray.origin, Vec3(1, 2, 3));
    }
    // A target texture gives its own aspect.
    RenderTexture square(256, 256);
    camera->stereo = false;
    camera->targetTexture = &square;
    ViewportRay ray = viewportPointToRay(*camera, Vec2(1.0f, 0.5f));
    EXPECT_NEAR(glm::length(ray.direction - glm::normalize(fromEuler(Vec3(0, 90, 0)) * Vec3(1, 0, 1))), 0.0f,
                1e-5f);
}

}  // namespace
