/*
 * Checks how materials are read from JSON and shared between renderers, and which mesh names load.
 * The asset store hands out one shared Material per path, and a MeshRenderer uses it until
 * material() is called, which gives that renderer a copy of its own. Changes to the copy must not
 * reach the asset, other renderers or instantiated objects. Files with bad content are refused
 * with a LoadError naming the property.
 */
#include <gtest/gtest.h>

#include "RenderWorld.h"
#include "engine/assets/ContentPaths.h"
#include "engine/render/MeshRenderer.h"

namespace {

TEST(Material, FileGivesShaderFloatsVectorsAndTextures) {
    RenderWorld w;
    auto* m = w.assets().load<Material>("materials/mask.json");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->shader, "Stillroom/Mask");
    EXPECT_EQ(m->name, "mask");
    EXPECT_EQ(m->color(), Color(1, 0.5f, 0.25f, 1));  // three numbers: alpha 1
    EXPECT_FLOAT_EQ(m->getFloat("_Opacity"), 0.5f);
    EXPECT_EQ(m->getTexture("_MainTex"), "textures/white.png");
    EXPECT_EQ(m->getTextureScale("_MainTex"), Vec2(1, 1));
    EXPECT_EQ(m->getTextureScale("_Mask"), Vec2(2, 3));
    EXPECT_EQ(m->getTextureOffset("_Mask"), Vec2(0.25f, -0.5f));
    EXPECT_FALSE(m->hasFloat("_Missing"));
    // Reading a property that is not there gives zeros and no error, so a caller who must tell the
    // two apart asks first, as hasFloat does for floats.
    EXPECT_EQ(m->getVector("_Missing"), Vec4(0));
}

TEST(Material, BadFilesAreRefusedWithTheProperty) {
    RenderWorld w;
    // The content paths let the reader refuse a texture that lies outside the content folder or
    // does not exist, while the material is still loading.
    ContentPaths& paths = *w.world.service<ContentPaths>();
    const struct {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({ "properties": {} })", "m.json: a material needs \"shader\""},
        {R"({ "shader": "s", "properties": { "_Color": [1, 2] } })",
         "m.json: properties._Color: expected a vector or colour of 3 or 4 numbers"},
        {R"({ "shader": "s", "properties": { "_Opacity": true } })", "m.json: properties._Opacity: expected"},
        {R"({ "shader": "s", "properties": { "_MainTex": "../outside.png" } })",
         "m.json: properties._MainTex: content path '../outside.png' leaves the content folder"},
        {R"({ "shader": "s", "properties": { "_MainTex": "textures/none.png" } })",
         "m.json: properties._MainTex: content file 'textures/none.png' not found"},
        {R"({ "shader": "s", "properties": { "_Mask": { "scale": [1] } } })",
         "m.json: properties._Mask.scale: expected an array of 2 numbers"},
        {R"({ "shader": "s", "colour": [1, 1, 1] })", "m.json: colour: unknown key of a material"},
        {R"({ "shader": "s", "properties": { "_Opacity": 1e39 } })",
         "m.json: properties._Opacity: expected a number within the range of a float, got number 1e+39"},
        {R"({ "shader": "s", "properties": { "_Color": [1, 1, -1e300] } })",
         "m.json: properties._Color[2]: expected a number within the range of a float"},
        {R"({ "shader": "s", "properties": { "_Mask": { "offset": [0, 5e38] } } })",
         "m.json: properties._Mask.offset[1]: expected a number within the range of a float"},
        {R"({ "shader": "s", "properties": { "_Opacity": 1e999 } })",
         "m.json:1:46: properties._Opacity: the number 1e999 is beyond the range of a double"},
    };
    for (const auto& c : cases) {
        ReadContext ctx(w.registry, "m.json", nullptr, nullptr);
        try {
            // Parsing and reading both happen inside the try, so a refusal from either one is
            // compared with the message.
            Material::fromJson(parseJsonText(c.json, "m.json"), ctx, &paths);
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// The renderer's own copy is made on first use; the shared asset and other renderers keep their values.
TEST(Material, RendererOwnCopyLeavesTheSharedMaterialAlone) {
    RenderWorld w;
    Scene& scene = w.load(R"({ "objects": [
        { "id": "a", "name": "A", "components": [ { "type": "MeshRenderer", "mesh": "primitive:sphere",
                                                    "material": "materials/mask.json" } ] },
        { "id": "b", "name": "B", "components": [ { "type": "MeshRenderer", "material": "materials/mask.json" } ] } ] })");
    auto* a = scene.find("A")->getComponent<MeshRenderer>();
    auto* b = scene.find("B")->getComponent<MeshRenderer>();
    Material* shared = w.assets().load<Material>("materials/mask.json");
    EXPECT_EQ(a->mesh->primitive, PrimitiveType::Sphere);
    EXPECT_EQ(a->sharedMaterial(), shared);
    EXPECT_FALSE(a->hasOwnMaterial());

    // This call makes the copy. Until then sharedMaterial() gives the asset, and from here on it
    // gives the copy, so code that wants the asset itself has to load it by path.
    Material* own = a->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(a->material(), own);  // made once
    EXPECT_EQ(a->sharedMaterial(), own);
    EXPECT_EQ(own->getTexture("_MainTex"), "textures/white.png");
    own->setFloat("_Opacity", 0.1f);
    EXPECT_FLOAT_EQ(shared->getFloat("_Opacity"), 0.5f);
    // B makes its copy only now, after A's has changed to 0.1. It still reads 0.5 because it
    // copies the asset.
    EXPECT_FLOAT_EQ(b->material()->getFloat("_Opacity"), 0.5f);

    // A new shared material drops the copy; references to the copy read empty.
    Ref<Material> held(own);
    a->setSharedMaterial(Ref<Material>(shared));
    // The Ref notices that the copy is gone. The plain pointer "own" does not, and must not be
    // used after this.
    EXPECT_FALSE(held);
    EXPECT_EQ(a->sharedMaterial(), shared);
}

TEST(Material, CopiedRendererSharesTheAssetNotTheOwnCopy) {
    RenderWorld w;
    Scene& scene = w.load(R"({ "objects": [
        { "id": "a", "name": "A", "components": [ { "type": "MeshRenderer", "material": "materials/mask.json" } ] } ] })");
    auto* a = scene.find("A")->getComponent<MeshRenderer>();
    // The change to 0.9 lives in A's own copy, so an instantiated object that took over that copy
    // would show 0.9 below instead of 0.5.
    a->material()->setFloat("_Opacity", 0.9f);
    SceneObject* copy = w.world.reflection()->instantiate(*scene.find("A"), nullptr);
    auto* c = copy->getComponent<MeshRenderer>();
    EXPECT_EQ(c->sharedMaterial(), w.assets().load<Material>("materials/mask.json"));
    EXPECT_FLOAT_EQ(c->material()->getFloat("_Opacity"), 0.5f);
}

TEST(Mesh, OnlyBuiltInNames) {
    RenderWorld w;
    // The plane lies flat: 10 by 10 in x and z, with no height in y.
    EXPECT_EQ(w.assets().load<Mesh>("primitive:plane")->boundsSize, Vec3(10, 0, 10));
    // A name that cannot be loaded throws and does not give null.
    EXPECT_THROW(w.assets().load<Mesh>("primitive:teapot"), LoadError);
    EXPECT_THROW(w.assets().load<Mesh>("meshes/orb.obj"), LoadError);
}

}  // namespace
