#include <gtest/gtest.h>

#include <cmath>

#include "../practices/PracticeWorld.h"
#include "StraightforwardField.h"
#include "particles/ParticleSystemGPGPU.h"
#include "particles/VelocityField.h"

namespace {

using Layers = std::vector<VelocityField::NoiseParms>;

struct VelocityTexture : ::testing::Test {
    PracticeWorld w;
    SceneObject* object = w.object("Field");
    ParticleSystemGPGPU* system = object->addComponent<ParticleSystemGPGPU>();
    VelocityField* field = object->addComponent<VelocityField>();

    std::vector<Texture3D::Texel> texels() const {
        std::vector<Texture3D::Texel> out;
        const Texture3D& t = *field->texture();
        for (int z = 0; z < t.depth(); ++z)
            for (int y = 0; y < t.height; ++y)
                for (int x = 0; x < t.width; ++x)
                    out.push_back(t.texel(x, y, z));
        return out;
    }
    std::vector<Texture3D::Texel> build(int size, Layers layers) {
        field->size = size;
        field->layers = std::move(layers);
        field->Apply();
        return texels();
    }
};

Vec3 decode(const Texture3D::Texel& t) {
    return Vec3(t[0], t[1], t[2]) / 255.0f * 2.0f - 1.0f;
}

TEST_F(VelocityTexture, TexelsAreThoseOfTheStraightforwardComputation) {
    const Layers layers = {{1.7f, 0.6f, Vec3(0.3f, -2.1f, 5.5f)},
                           {6.0f, 0.25f, Vec3(10.0f, 0.5f, -3.2f)},
                           {2.0f, 0.0f, Vec3(1.0f)}};  // skipped: no weight
    for (int size : {2, 5, 17}) {
        EXPECT_EQ(build(size, layers), straightforwardField(size, layers)) << size;
        EXPECT_EQ(system->velocityField.get(), field->texture()) << "handed to the particle system";
    }
}

TEST_F(VelocityTexture, ASizeBelowTwoIsRefusedAndChangesNothing) {
    build(3, {{2.0f, 1.0f, Vec3(0.5f)}});
    Texture3D* before = field->texture();
    const auto was = texels();
    for (int size : {1, 0, -4}) {
        w.logged.clear();
        build(size, {{5.0f, 1.0f, Vec3(0.1f)}});
        EXPECT_EQ(w.logged.count("size should at least be 2"), 1) << size;
        EXPECT_EQ(field->texture(), before);
        EXPECT_EQ(system->velocityField.get(), before);
        EXPECT_EQ(texels(), was);
    }
}

TEST_F(VelocityTexture, OneLayerDoesNotDependOnItsWeightAndItsLongestGradientEncodesLengthOne) {
    const auto light = build(6, {{2.3f, 0.2f, Vec3(0.7f, 0.1f, 3.3f)}});
    const auto heavy = build(6, {{2.3f, 1.0f, Vec3(0.7f, 0.1f, 3.3f)}});
    EXPECT_EQ(light, heavy);
    float longest = 0.0f;
    for (const auto& t : heavy) {
        longest = std::max(longest, glm::length(decode(t)));
        EXPECT_EQ(t[3], 255);
    }
    EXPECT_NEAR(longest, 1.0f, 0.01f);
    // Two layers of weight 1 pointing the same way everywhere: W = 2, the same texels.
    EXPECT_EQ(build(6, {{2.3f, 1.0f, Vec3(0.7f, 0.1f, 3.3f)}, {2.3f, 1.0f, Vec3(0.7f, 0.1f, 3.3f)}}), heavy);
}

TEST_F(VelocityTexture, WithoutLayersOrWithOnlyAFlatLayerTheFieldIsStill) {
    for (const auto& t : build(4, {}))
        EXPECT_EQ(t, (Texture3D::Texel{128, 128, 128, 128}));
    for (const auto& t : build(4, {{2.0f, 0.0f, Vec3(0.3f)}, {2.0f, -1.0f, Vec3(0.0f)}}))
        EXPECT_EQ(t, (Texture3D::Texel{128, 128, 128, 128})) << "mul 0 or less: no layer applied";
    // A flat layer (scale 0) counts its weight but adds no direction: no NaN reaches the texels.
    for (const auto& t : build(4, {{0.0f, 0.5f, Vec3(0.3f)}}))
        EXPECT_EQ(t, (Texture3D::Texel{128, 128, 128, 255}));
    // A flat layer beside a live one halves it: W = 2 over one layer's vectors.
    const auto live = build(4, {{1.5f, 1.0f, Vec3(0.2f)}});
    const auto halved = build(4, {{1.5f, 1.0f, Vec3(0.2f)}, {0.0f, 1.0f, Vec3(0.0f)}});
    EXPECT_NE(live, halved);
    for (size_t i = 0; i < live.size(); ++i)
        EXPECT_NEAR(glm::length(decode(halved[i])), glm::length(decode(live[i])) * 0.5f, 0.02f);
}

TEST_F(VelocityTexture, AnUnchangedSizeReusesTheTextureAndANewSizeReplacesIt) {
    build(4, {{1.0f, 1.0f, Vec3(0.5f)}});
    Texture3D* first = field->texture();
    const auto version = first->version();
    build(4, {{3.0f, 1.0f, Vec3(0.5f)}});
    EXPECT_EQ(field->texture(), first);
    EXPECT_GT(first->version(), version) << "written again for upload";
    Ref<Texture3D> old(first);
    build(7, {{3.0f, 1.0f, Vec3(0.5f)}});
    EXPECT_FALSE(old) << "the old texture is destroyed";
    EXPECT_EQ(field->texture()->width, 7);
    EXPECT_EQ(system->velocityField.get(), field->texture());
}

TEST_F(VelocityTexture, AutoApplyBuildsWhenEnabledAndWhenASettingChanges) {
    field->setEnabled(false);
    field->size = 3;
    field->layers = {{1.0f, 1.0f, Vec3(0.5f)}};
    field->setEnabled(true);
    EXPECT_EQ(field->texture(), nullptr) << "autoApply off";
    field->settingsChanged();
    EXPECT_EQ(field->texture(), nullptr);
    field->autoApply = true;
    field->settingsChanged();
    ASSERT_NE(field->texture(), nullptr);
    field->size = 5;
    field->setEnabled(false);
    field->setEnabled(true);
    EXPECT_EQ(field->texture()->width, 5);
}

}  // namespace
