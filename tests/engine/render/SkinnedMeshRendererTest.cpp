#include <gtest/gtest.h>

#include "RenderWorld.h"
#include "engine/render/RenderScene.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace {

// A hand renderer read from a scene keeps its mesh and material; a mesh given, swapped and removed at
// run time reads back as set, and its own material instance leaves the shared asset alone.
TEST(SkinnedMeshRenderer, MeshGivenSwappedAndRemovedWithItsOwnMaterial) {
    RenderWorld w;
    Scene& scene = w.load(R"({ "objects": [
        { "id": "l", "name": "LeftHand", "components": [ { "type": "SkinnedMeshRenderer",
            "mesh": "primitive:capsule", "material": "materials/mask.json" } ] },
        { "id": "r", "name": "RightHand", "components": [ { "type": "SkinnedMeshRenderer",
            "material": "materials/mask.json" } ] } ] })");
    auto* left = scene.find("LeftHand")->getComponent<SkinnedMeshRenderer>();
    auto* right = scene.find("RightHand")->getComponent<SkinnedMeshRenderer>();
    ASSERT_TRUE(left && right);
    ASSERT_NE(left->sharedMesh(), nullptr);
    EXPECT_EQ(left->sharedMesh()->primitive, PrimitiveType::Capsule);
    EXPECT_EQ(right->sharedMesh(), nullptr);

    Mesh* cube = w.assets().load<Mesh>("primitive:cube");
    right->setMesh(Ref<Mesh>(cube));
    EXPECT_EQ(right->sharedMesh(), cube);
    left->setMesh(Ref<Mesh>(cube));  // swapped
    EXPECT_EQ(left->sharedMesh(), cube);
    left->removeMesh();
    EXPECT_EQ(left->sharedMesh(), nullptr);
    EXPECT_FALSE(left->mesh);

    Material* shared = w.assets().load<Material>("materials/mask.json");
    left->material()->setFloat("_Opacity", 0.05f);
    EXPECT_FLOAT_EQ(shared->getFloat("_Opacity"), 0.5f);
    EXPECT_FLOAT_EQ(right->material()->getFloat("_Opacity"), 0.5f);
    EXPECT_NE(left->material(), right->material());
}

// It enrols with the scene's renderers like any renderer, is found as a renderer by scene references and
// is copied with its mesh.
TEST(SkinnedMeshRenderer, EnrolsAndIsCopiedWithItsMesh) {
    RenderWorld w;
    w.world.addService(std::make_unique<RenderScene>());
    Scene& scene = w.load(R"({ "objects": [
        { "id": "h", "name": "Hand", "components": [ { "type": "SkinnedMeshRenderer", "mesh": "primitive:sphere" } ] },
        { "name": "User", "components": [ { "type": "SkinnedMeshRenderer", "mesh": "primitive:cube" } ] } ] })");
    int enrolled = 0;
    w.world.service<RenderScene>()->renderers().forEach([&](Renderer& r) {
        if (dynamic_cast<SkinnedMeshRenderer*>(&r)) ++enrolled;
    });
    EXPECT_EQ(enrolled, 2);
    SceneObject* copy = w.world.reflection()->instantiate(*scene.find("Hand"), nullptr);
    auto* c = copy->getComponent<SkinnedMeshRenderer>();
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->sharedMesh(), nullptr);
    EXPECT_EQ(c->sharedMesh()->primitive, PrimitiveType::Sphere);
}

}  // namespace
