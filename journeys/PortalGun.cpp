#include "journeys/PortalGun.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ViewportRay.h"

void PortalGun::update() {
    const Input* input = world().service<Input>();
    if (!input) return;
    const bool primary = input->getMouseButtonDown(0);
    if (!primary && !input->getMouseButtonDown(1)) return;
    Camera* camera = Camera::main(world());
    Physics* physics = world().service<Physics>();
    if (!camera || !physics) return;
    const ViewportRay ray = viewportPointToRay(*camera, Vec2(0.5f, 0.5f));
    RaycastHit hit;
    if (!physics->raycast(ray.origin, ray.direction, hit, Physics::kUnlimited,
                          Physics::defaultRaycastLayers()))
        return;
    if (!hit.collider || hit.collider->gameObject().layer() != kPortalLayer) return;
    const Ref<Portal>& portal = primary ? Red : Blue;
    if (!portal) return;
    Transform& t = portal->transform();
    t.setRotation(lookRotation(hit.normal, Vec3(0.0f, 1.0f, 0.0f)));
    t.setPosition(hit.point + kStandOff * t.forward());
}
