/*
 * Checks how objects and components are found in a tree, when a Ref becomes empty and how a change
 * of parent treats the pose. The fixture gives each object a Marker with its own id, so the order
 * of a search can be compared as a list of numbers. Lookups of the getComponent family pass over
 * inactive objects, while find and findComponent still see them.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace {

struct Marker : Component {
    explicit Marker(int id) : id(id) {}
    int id;
};

// root(1) -> a(2) -> a1(3); root -> b(inactive, 4) -> b1(5); root -> c(6)
struct LookupFixture : ::testing::Test {
    World world;
    // Members are initialised in the order of declaration, so the world has to come before the
    // scene and each parent before its children.
    Scene& scene = world.scenes().createScene("s");
    SceneObject* root = make("root", nullptr, 1);
    SceneObject* a = make("a", root, 2);
    SceneObject* a1 = make("a1", a, 3);
    SceneObject* b = make("b", root, 4);
    SceneObject* b1 = make("b1", b, 5);
    SceneObject* c = make("c", root, 6);

    SceneObject* make(const char* name, SceneObject* parent, int id) {
        SceneObject* o = scene.createObject(name, parent ? &parent->transform() : nullptr);
        o->addComponent<Marker>(id);
        return o;
    }
    // Runs once the whole tree stands. b1 is not switched itself and becomes inactive through its
    // parent.
    void SetUp() override { b->setActive(false); }
};

std::vector<int> ids(const std::vector<Marker*>& found) {
    std::vector<int> out;
    for (auto* m : found)
        out.push_back(m->id);
    return out;
}

TEST_F(LookupFixture, SelfFirstThenChildrenDepthFirstActiveOnly) {
    EXPECT_EQ(ids(root->getComponentsInChildren<Marker>()), (std::vector<int>{1, 2, 3, 6}));
    EXPECT_EQ(a->getComponentInChildren<Marker>()->id, 2);
    EXPECT_EQ(b->getComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(b1->getComponent<Marker>(), nullptr);
    // Up the parents: the object itself first, then the nearest parent that has one.
    SceneObject* bare = scene.createObject("bare", &a1->transform());
    EXPECT_EQ(bare->getComponentInParent<Marker>(), a1->getComponent<Marker>());
    EXPECT_EQ(a1->getComponentInParent<Marker>(), a1->getComponent<Marker>());
    EXPECT_EQ(scene.createObject("alone")->getComponentInParent<Marker>(), nullptr);
    EXPECT_EQ(b1->findComponent<Marker>()->id, 5);  // engine-side lookup ignores activity
}

TEST_F(LookupFixture, ScenePathsAndUniqueNames) {
    EXPECT_EQ(scene.find("root/a/a1"), a1);
    // A bare name is found at any depth, while a name with slashes is followed from the root. b1
    // is inactive, so find returns it and findActive does not.
    EXPECT_EQ(scene.find("b1"), b1);
    EXPECT_EQ(scene.find("root/x"), nullptr);
    EXPECT_EQ(scene.findActive("b1"), nullptr);
    EXPECT_EQ(b1->path(), "root/b/b1");
}

TEST(Refs, EmptiedByDestroyAndByUnload) {
    World world;
    Scene& scene = world.scenes().createScene("s");
    SceneObject* obj = scene.createObject("x");
    Ref<SceneObject> refObj(obj);
    Ref<Transform> refTransform(&obj->transform());
    // Its object is not destroyed with x, so this reference shows that destroy empties only what
    // it removes and unload the rest.
    Ref<Component> refOther(scene.createObject("y")->addComponent<Marker>(1));
    scene.destroy(*obj);
    EXPECT_TRUE(refObj);  // still there until the end of the frame
    world.step();
    EXPECT_FALSE(refObj);
    EXPECT_FALSE(refTransform);
    EXPECT_TRUE(refOther);
    world.scenes().unload();
    EXPECT_FALSE(refOther);
}

TEST(Transforms, ParentingKeepsOrResetsTheWorldPose) {
    World world;
    Scene& scene = world.scenes().createScene("s");
    Transform& parent = scene.createObject("p")->transform();
    parent.setPosition({1, 2, 3});
    parent.setEulerAngles({0, 90, 0});
    parent.setLocalScale({2, 2, 2});
    Transform& child = scene.createObject("c")->transform();
    child.setPosition({1, 2, 4});
    // With true the world pose stays. The child lies (0, 0, 1) from the parent; in the turned
    // parent's axes that is (-1, 0, 0), and the scale of 2 halves it to (-0.5, 0, 0).
    child.setParent(&parent, true);
    EXPECT_NEAR(glm::distance(child.position(), Vec3(1, 2, 4)), 0.0f, 1e-5f);
    EXPECT_NEAR(child.localPosition().x, -0.5f, 1e-5f);  // +z of the world is -x of the turned parent
    EXPECT_NEAR(glm::distance(parent.inverseTransformPoint(parent.transformPoint({3, 1, 2})), Vec3(3, 1, 2)),
                0.0f, 1e-5f);
    // With false the local values stay instead, so the local (-0.5, 0, 0) becomes the world
    // position.
    child.setParent(nullptr, false);
    EXPECT_NEAR(glm::distance(child.position(), Vec3(-0.5f, 0, 0)), 0.0f, 1e-5f);
    child.lookAt(Vec3(-0.5f, 0, 5));
    EXPECT_NEAR(glm::distance(child.forward(), Vec3(0, 0, 1)), 0.0f, 1e-5f);
}

}  // namespace
