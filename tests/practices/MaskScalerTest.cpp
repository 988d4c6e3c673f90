/*
 * Checks the scale and offset that MaskScaler writes each frame to its renderer's own copy of the
 * material. The component takes that copy once, before its first frame, and later tests rely on
 * this when they replace the material or supply the renderer too late.
 */
#include <gtest/gtest.h>

#include "PracticeWorld.h"
#include "engine/render/MeshRenderer.h"
#include "practices/MaskScaler.h"

namespace {

// The offset is (1 - scale) / 2, which keeps the point 0.5 in place: at scale 12.5 it is -5.75,
// and 0.5 * 12.5 - 5.75 = 0.5.
TEST(MaskScaler, ScalesTheMaskAboutItsCentre) {
    const struct {
        float scale;
        float offset;
    } cases[] = {
        {1.0f, 0.0f},              // default
        {12.5f, -5.75f},           // portal closed
        {0.9259259f, 0.0370370f},  // fully open: 1 / 1.08
        {7.0f, -3.0f},             // beyond the editor's range: written as it is
    };
    for (const auto& c : cases) {
        PracticeWorld w;
        SceneObject* ceiling = w.object("Ceiling");
        auto* r = ceiling->addComponent<MeshRenderer>();
        Material* shared = w.material();
        r->setSharedMaterial(Ref<Material>(shared));
        auto* mask = ceiling->addComponent<MaskScaler>();
        mask->targetRenderer = r;
        mask->currentScale = c.scale;
        w.world.step();
        Material* own = r->sharedMaterial();
        ASSERT_NE(own, shared);  // the renderer's own copy
        EXPECT_EQ(own->getVector("_MaskScale"), Vec4(c.scale, c.scale, 0, 0)) << c.scale;
        EXPECT_NEAR(own->getVector("_MaskOffset").x, c.offset, 1e-6f) << c.scale;
        EXPECT_EQ(own->getVector("_MaskOffset").x, own->getVector("_MaskOffset").y);
        EXPECT_EQ(own->getVector("_MaskOffset").z, 0.0f);
        // The copy takes the values, so other users of the shared material are unaffected.
        EXPECT_FALSE(shared->hasVector("_MaskScale"));
    }
}

TEST(MaskScaler, FollowsTheScaleEachFrameUntilItsMaterialGoes) {
    PracticeWorld w;
    SceneObject* ceiling = w.object("Ceiling");
    auto* r = ceiling->addComponent<MeshRenderer>();
    auto* mask = ceiling->addComponent<MaskScaler>();
    mask->targetRenderer = r;
    w.world.step();
    // Holds the copy the mask writes to, so it can be read directly after the next step.
    Ref<Material> own(r->sharedMaterial());
    mask->currentScale = 2.0f;
    w.world.step();
    EXPECT_EQ(own->getVector("_MaskOffset"), Vec4(-0.5f, -0.5f, 0, 0));
    r->setSharedMaterial(Ref<Material>(w.material()));  // the copy is dropped
    w.world.step();                                     // and the mask does nothing
    EXPECT_FALSE(r->sharedMaterial()->hasVector("_MaskScale"));
}

TEST(MaskScaler, MissingRendererLogsItsLineOnceAndDoesNothing) {
    PracticeWorld w;
    auto* mask = w.object("Ceiling")->addComponent<MaskScaler>();
    w.world.runFrames(3);
    // Three frames yield a single line, so the error is not repeated every frame.
    ASSERT_EQ(w.logged.lines.size(), 1u);
    EXPECT_EQ(w.logged.lines[0].level, LogLevel::Error);
    EXPECT_EQ(w.logged.lines[0].text, "Renderer не назначен! Скрипт не будет работать.");
    // Setting it later changes nothing: the material is taken once before the first frame.
    auto* r = mask->gameObject().addComponent<MeshRenderer>();
    mask->targetRenderer = r;
    w.world.step();
    EXPECT_FALSE(r->hasOwnMaterial());
}

}  // namespace
