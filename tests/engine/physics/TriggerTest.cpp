#include <gtest/gtest.h>

#include "PhysicsWorld.h"

namespace {

using Notes = std::vector<std::string>;

struct Triggers : ::testing::Test {
    Notes notes;
    PhysicsWorld w;
    BoxCollider* zone = nullptr;

    void SetUp() override {
        zone = w.box("Zone", Vec3(0), Vec3(2));
        zone->isTrigger = true;
        zone->gameObject().addComponent<TriggerProbe>(&notes);
    }
    // A kinematic ball that a test moves by its transform.
    Rigidbody* visitor(const char* name, Vec3 at) {
        Rigidbody* b = w.ball(name, at, 0.25f);
        b->isKinematic = true;
        b->gameObject().addComponent<TriggerProbe>(&notes);
        return b;
    }
    Notes take() { return std::exchange(notes, {}); }
};

TEST_F(Triggers, EnterStayAndExitGoToBothObjectsInThatOrder) {
    Rigidbody* a = visitor("A", Vec3(5, 0, 0));
    w.world.step();
    EXPECT_TRUE(take().empty());
    a->transform().setPosition(Vec3(0.5f, 0, 0));
    w.world.step();
    EXPECT_EQ(take(), (Notes{"Zone.enter A", "A.enter Zone"}));
    w.world.runFrames(2);
    EXPECT_EQ(take(), (Notes{"Zone.stay A", "A.stay Zone", "Zone.stay A", "A.stay Zone"}));

    // In one step: B enters while A leaves; enters come before stays, stays before exits.
    Rigidbody* b = visitor("B", Vec3(-5, 0, 0));
    visitor("C", Vec3(0, 0.5f, 0));
    w.world.step();
    take();
    a->transform().setPosition(Vec3(5, 0, 0));
    b->transform().setPosition(Vec3(-0.5f, 0, 0));
    w.world.step();
    EXPECT_EQ(take(), (Notes{"Zone.enter B", "B.enter Zone", "Zone.stay C", "C.stay Zone", "Zone.exit A",
                             "A.exit Zone"}));
    EXPECT_TRUE(w.physics.touching(*zone, *b->gameObject().getComponent<Collider>()));
}

TEST_F(Triggers, DeactivatingOrDestroyingInsideTheVolumeExitsAtOnce) {
    Rigidbody* a = visitor("A", Vec3(0.5f, 0, 0));
    Rigidbody* b = visitor("B", Vec3(-0.5f, 0, 0));
    w.world.step();
    take();
    a->gameObject().setActive(false);
    EXPECT_EQ(take(), (Notes{"Zone.exit A"})) << "A's own components are off";
    w.world.step();
    EXPECT_EQ(take(), (Notes{"Zone.stay B", "B.stay Zone"}));
    a->gameObject().setActive(true);
    w.world.step();
    EXPECT_EQ(take(), (Notes{"Zone.enter A", "A.enter Zone", "Zone.stay B", "B.stay Zone"}));

    w.scene.destroy(b->gameObject());
    w.world.step();  // destroyed at the end of the frame
    EXPECT_EQ(take(), (Notes{"Zone.stay A", "A.stay Zone", "Zone.stay B", "B.stay Zone", "Zone.exit B"}));
    zone->setEnabled(false);
    EXPECT_EQ(take(), (Notes{"Zone.exit A", "A.exit Zone"})) << "a switched-off trigger's object still hears";
    w.world.step();
    EXPECT_TRUE(take().empty());

    // A scene that goes as a whole sends no exits.
    zone->setEnabled(true);
    w.world.step();
    take();
    w.world.scenes().createScene("next");
    EXPECT_TRUE(take().empty());
}

TEST_F(Triggers, NeedAMovingColliderAndCollidingLayers) {
    // Standing still against standing still: no trigger moments.
    w.box("Post", Vec3(0.5f, 0, 0), Vec3(0.2f))->gameObject().addComponent<TriggerProbe>(&notes);
    // A dynamic body falling through the volume; a child collider reports to its body's object too.
    SceneObject* drop = w.object("Drop", Vec3(3, 0, 0));
    drop->addComponent<Rigidbody>()->useGravity = false;
    drop->addComponent<TriggerProbe>(&notes);
    SceneObject* tip = w.object("Tip", Vec3(1.8f, 0, 0), drop);
    tip->addComponent<SphereCollider>()->radius = 0.3f;
    // A body on a layer that the matrix keeps apart from the zone's.
    w.world.project().layerCollisions = {{0, 9}};
    Rigidbody* apart = visitor("Apart", Vec3(0, -0.5f, 0));
    apart->gameObject().setLayer(9);
    w.world.step();
    EXPECT_TRUE(take().empty());
    drop->transform().setPosition(Vec3(1.5f, 0, 0));  // the tip is now at x 0.3
    w.world.step();
    EXPECT_EQ(take(), (Notes{"Zone.enter Tip", "Drop.enter Zone"}));
}

}  // namespace
