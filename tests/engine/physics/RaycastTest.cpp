#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "PhysicsWorld.h"
#include "engine/math/Euler.h"

namespace {

constexpr float kTol = 1e-4f;

void expectNear(Vec3 seen, Vec3 want) {
    EXPECT_NEAR(seen.x, want.x, kTol);
    EXPECT_NEAR(seen.y, want.y, kTol);
    EXPECT_NEAR(seen.z, want.z, kTol);
}

struct RayCase {
    const char* name;
    std::function<Collider*(PhysicsWorld&)> make;  // the collider the ray is to hit
    Vec3 origin, direction;
    bool hits;
    Vec3 point, normal;
    float maxDistance = std::numeric_limits<float>::infinity();
};

class RayAgainstShape : public ::testing::TestWithParam<RayCase> {};

TEST_P(RayAgainstShape, HitsWhereTheShapeIs) {
    const RayCase& c = GetParam();
    PhysicsWorld w;
    Collider* target = c.make(w);
    RaycastHit hit;
    ASSERT_EQ(w.physics.raycast(c.origin, c.direction, hit, c.maxDistance), c.hits);
    if (!c.hits) return;
    expectNear(hit.point, c.point);
    expectNear(hit.normal, c.normal);
    EXPECT_NEAR(hit.distance, glm::length(c.point - c.origin), kTol);
    EXPECT_EQ(hit.collider, target);
    EXPECT_EQ(hit.object, &target->gameObject());
}

Collider* scaledSphere(PhysicsWorld& w) {
    SceneObject* o = w.object("Ball", Vec3(0, 0, 5));
    o->transform().setLocalScale(Vec3(2, 1, -1));  // radius 0.5 × the largest axis
    return o->addComponent<SphereCollider>();
}
Collider* turnedBox(PhysicsWorld& w) {
    SceneObject* o = w.object("Bar", Vec3(0, 0, 5));
    o->transform().setLocalRotation(fromEuler(Vec3(0, 0, 90)));  // its 4 m length now runs along y
    auto* b = o->addComponent<BoxCollider>();
    b->size = Vec3(4, 1, 1);
    return b;
}
Collider* slantedBox(PhysicsWorld& w) {
    SceneObject* o = w.object("Slab", Vec3(0, 0, 5));
    o->transform().setLocalRotation(fromEuler(Vec3(0, 45, 0)));  // its bounding box reaches z = 3.23
    auto* b = o->addComponent<BoxCollider>();
    b->size = Vec3(4, 1, 1);
    return b;
}
Collider* lyingCapsule(PhysicsWorld& w) {
    auto* c = w.object("Pill", Vec3(0, 0, 5))->addComponent<CapsuleCollider>();
    c->direction = 0;  // along x, from x = -2 to 2
    c->height = 4.0f;
    c->radius = 0.5f;
    return c;
}
Collider* offCentreBox(PhysicsWorld& w) {
    auto* b = w.box("Crate", Vec3(0, 0, 5), Vec3(1, 1, 1));
    b->center = Vec3(0, 0, 1);  // the box spans z 5.5 to 6.5
    return b;
}

INSTANTIATE_TEST_SUITE_P(
    Colliders, RayAgainstShape,
    ::testing::Values(
        RayCase{"sphere_scaled", scaledSphere, Vec3(0), Vec3(0, 0, 1), true, Vec3(0, 0, 4), Vec3(0, 0, -1)},
        RayCase{"sphere_from_the_side", scaledSphere, Vec3(5, 0, 5), Vec3(-2, 0, 0), true, Vec3(1, 0, 5),
                Vec3(1, 0, 0)},
        RayCase{"sphere_missed", scaledSphere, Vec3(0, 1.01f, 0), Vec3(0, 0, 1), false, {}, {}},
        RayCase{"box_turned", turnedBox, Vec3(0, 1.5f, 0), Vec3(0, 0, 1), true, Vec3(0, 1.5f, 4.5f),
                Vec3(0, 0, -1)},
        RayCase{"box_turned_missed_beside", turnedBox, Vec3(0.6f, 0, 0), Vec3(0, 0, 1), false, {}, {}},
        RayCase{"box_from_above", turnedBox, Vec3(0, 10, 5), Vec3(0, -1, 0), true, Vec3(0, 2, 5),
                Vec3(0, 1, 0)},
        RayCase{"box_centre_offset", offCentreBox, Vec3(0, 0, 0), Vec3(0, 0, 1), true, Vec3(0, 0, 5.5f),
                Vec3(0, 0, -1)},
        RayCase{"capsule_side", lyingCapsule, Vec3(1.2f, 0, 0), Vec3(0, 0, 1), true, Vec3(1.2f, 0, 4.5f),
                Vec3(0, 0, -1)},
        RayCase{"capsule_cap", lyingCapsule, Vec3(10, 0, 5), Vec3(-1, 0, 0), true, Vec3(2, 0, 5),
                Vec3(1, 0, 0)},
        RayCase{"capsule_past_the_cap", lyingCapsule, Vec3(2.1f, 0, 0), Vec3(0, 0, 1), false, {}, {}},
        RayCase{"starts_inside", lyingCapsule, Vec3(0, 0, 5), Vec3(0, 0, 1), false, {}, {}},
        // A hit beyond the ray's length is no hit, whatever the shape, also where the ray reaches into the
        // shape's bounding box before its end; one just within it is.
        RayCase{"sphere_past_the_length", scaledSphere, Vec3(0.9f, 0, 0), Vec3(0, 0, 1), false, {}, {}, 4.3f},
        RayCase{"sphere_within_the_length", scaledSphere, Vec3(0.9f, 0, 0), Vec3(0, 0, 1), true,
                Vec3(0.9f, 0, 5 - std::sqrt(0.19f)), Vec3(0.9f, 0, -std::sqrt(0.19f)), 4.6f},
        RayCase{"box_rotated_past_the_length", slantedBox, Vec3(0), Vec3(0, 0, 1), false, {}, {}, 4.0f},
        RayCase{"box_rotated_within_the_length", slantedBox, Vec3(0), Vec3(0, 0, 1), true,
                Vec3(0, 0, 5 - std::sqrt(0.5f)), Vec3(-std::sqrt(0.5f), 0, -std::sqrt(0.5f)), 4.4f},
        RayCase{
            "capsule_past_the_length", lyingCapsule, Vec3(1.9f, 0, 0), Vec3(0, 0, 1), false, {}, {}, 4.6f},
        RayCase{"capsule_within_the_length", lyingCapsule, Vec3(1.9f, 0, 0), Vec3(0, 0, 1), true,
                Vec3(1.9f, 0, 4.7f), Vec3(0.8f, 0, -0.6f), 4.8f}),
    [](const auto& info) { return std::string(info.param.name); });

// No world step runs here, so the switches and the move below have to show in the very next ray.
TEST(Raycast, LengthLayerMaskAndSwitchedOffColliders) {
    PhysicsWorld w;
    BoxCollider* wall = w.box("Wall", Vec3(0, 0, 3), Vec3(2, 2, 0.2f));
    wall->gameObject().setLayer(8);  // "Room"
    BoxCollider* back = w.box("Back", Vec3(0, 0, 6), Vec3(2, 2, 0.2f));
    back->gameObject().setLayer(9);  // "Chakra"
    RaycastHit hit;
    const Vec3 o(0), fwd(0, 0, 1);

    ASSERT_TRUE(w.physics.raycast(o, fwd, hit));
    EXPECT_EQ(hit.collider, wall);
    EXPECT_FALSE(w.physics.raycast(o, fwd, hit, 2.8f)) << "the wall's face is 2.9 away";
    ASSERT_TRUE(w.physics.raycast(o, fwd, hit, 2.95f));
    EXPECT_EQ(hit.collider, wall);

    const LayerMask chakra = w.world.project().getMask({"Chakra"});
    ASSERT_TRUE(w.physics.raycast(o, fwd, hit, Physics::kUnlimited, chakra));
    EXPECT_EQ(hit.collider, back) << "the mask lets the ray pass the wall";
    EXPECT_FALSE(w.physics.raycast(o, fwd, hit, Physics::kUnlimited, w.world.project().getMask({"Nowhere"})));

    wall->setEnabled(false);
    ASSERT_TRUE(w.physics.raycast(o, fwd, hit));
    EXPECT_EQ(hit.collider, back);
    back->gameObject().setActive(false);
    EXPECT_FALSE(w.physics.raycast(o, fwd, hit));
    wall->setEnabled(true);
    ASSERT_TRUE(w.physics.raycast(o, fwd, hit));
    EXPECT_EQ(hit.collider, wall);

    // A moved collider is hit where it is now, before any physics step.
    wall->transform().setPosition(Vec3(0, 0, 10));
    back->gameObject().setActive(true);
    ASSERT_TRUE(w.physics.raycast(o, fwd, hit));
    EXPECT_EQ(hit.collider, back);
}

// Queries see what a script moved since the last step, a lone collider and a body alike, with nothing
// else changed in between.
TEST(Raycast, AColliderMovedByAScriptIsHitWhereItIsBeforeTheNextStep) {
    PhysicsWorld w;
    BoxCollider* wall = w.box("Wall", Vec3(0, 0, 3), Vec3(2, 2, 0.2f));
    Rigidbody* ball = w.ball("Ball", Vec3(5, 0, 3));
    ball->useGravity = false;
    w.world.step();
    RaycastHit hit;
    wall->transform().setPosition(Vec3(0, 0, 10));
    ASSERT_TRUE(w.physics.raycast(Vec3(0), Vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider, wall);
    EXPECT_NEAR(hit.distance, 9.9f, kTol);
    ball->transform().setPosition(Vec3(0, 0, 7));
    ASSERT_TRUE(w.physics.raycast(Vec3(0), Vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.rigidbody, ball);
    EXPECT_NEAR(hit.distance, 6.5f, kTol);
}

TEST(Raycast, ReportsTheRigidBodysObjectForACollidersBelowIt) {
    PhysicsWorld w;
    SceneObject* ship = w.object("Ship", Vec3(0, 0, 5));
    Rigidbody* body = ship->addComponent<Rigidbody>();
    body->useGravity = false;
    // The position is in world space: object() parents first and sets the position after that, so
    // the wing is 3 to the side of the ship.
    SceneObject* wing = w.object("Wing", Vec3(3, 0, 5), ship);
    auto* wingBox = wing->addComponent<BoxCollider>();
    auto* hull = ship->addComponent<SphereCollider>();
    Collider* rock = w.box("Rock", Vec3(-3, 0, 5), Vec3(1));
    w.world.step();

    RaycastHit hit;
    ASSERT_TRUE(w.physics.raycast(Vec3(3, 0, 0), Vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider, wingBox);
    EXPECT_EQ(hit.rigidbody, body);
    // The collider hit and the object reported differ here: the body's object stands for the
    // colliders below it, while a collider with no body reports its own object.
    EXPECT_EQ(hit.object, ship);
    EXPECT_NEAR(hit.distance, 4.5f, kTol);
    ASSERT_TRUE(w.physics.raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider, hull);
    EXPECT_EQ(hit.object, ship);
    ASSERT_TRUE(w.physics.raycast(Vec3(-3, 0, 0), Vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.object, &rock->gameObject());

    // Without the body, the wing stands on its own.
    w.scene.destroy(*body);
    w.world.step();
    ASSERT_TRUE(w.physics.raycast(Vec3(3, 0, 0), Vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.object, wing);
}

TEST(Raycast, ASceneLoadOrADestroyedObjectLeavesNothingToHit) {
    PhysicsWorld w;
    BoxCollider* a = w.box("A", Vec3(0, 0, 3), Vec3(1));
    w.box("B", Vec3(0, 0, 6), Vec3(1));
    RaycastHit hit;
    // The nearer box is destroyed and a step runs, so the ray reaches B; the scene change that
    // follows is checked with no step.
    w.scene.destroy(a->gameObject());
    w.world.step();
    ASSERT_TRUE(w.physics.raycast(Vec3(0), Vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.object->name(), "B");
    w.world.scenes().createScene("next");
    EXPECT_FALSE(w.physics.raycast(Vec3(0), Vec3(0, 0, 1), hit));
}

}  // namespace
