#include <gtest/gtest.h>

#include "TestTypes.h"
#include "engine/assets/SceneLoader.h"

namespace {

// A copy keeps its asset references: the copy points at the same loaded asset, not at nothing.
TEST(Instantiate, CopiesKeepTheirAssets) {
    AssetWorld w;
    MemoryLogSink sink;
    w.world.log().addSink(&sink);
    Scene& scene = w.world.scenes().setActiveScene(SceneLoader(w.world).loadText(
        R"({ "objects": [],
             "templates": [ { "id": "t", "name": "T",
                              "components": [ { "type": "Spawner", "text": "text/calm.txt" } ] } ] })",
        "scenes/copy.json"));
    SceneObject* copy = w.world.reflection()->instantiate(*scene.templates().front(), nullptr);
    auto* original = scene.templates().front()->findComponent<Spawner>();
    auto* copied = copy->getComponent<Spawner>();
    ASSERT_TRUE(original->text);
    EXPECT_EQ(copied->text.get(), original->text.get());
    EXPECT_TRUE(sink.lines.empty());
    w.world.log().removeSink(&sink);
}

}  // namespace
