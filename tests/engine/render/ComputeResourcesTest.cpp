#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/assets/LoadError.h"
#include "engine/render/ComputeBuffer.h"
#include "engine/render/ComputeShader.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/render/Texture3D.h"

namespace {

TEST(ComputeShader, KernelsAreFoundByNameInTheOrderTheyAreDeclared) {
    auto s = ComputeShader::fromSource(
        "// a field\n#pragma kernel Spawn\n  #  pragma kernel CSMain // main\n"
        "#pragma once\nvoid CSMain() {}\n",
        "shaders/f.compute");
    EXPECT_EQ(s->findKernel("Spawn"), 0);
    EXPECT_EQ(s->findKernel("CSMain"), 1);
    EXPECT_EQ(s->findKernel("csmain"), -1);
    EXPECT_EQ(s->findKernel(""), -1);
    const struct {
        const char* source;
        const char* error;
    } bad[] = {
        {"void main() {}\n", "shaders/b.compute: declares no kernel (#pragma kernel NAME)"},
        {"#pragma kernel\n", "shaders/b.compute:1: a kernel needs a name (#pragma kernel NAME)"},
        {"#pragma kernel 2x\n", "shaders/b.compute:1: a kernel needs a name (#pragma kernel NAME)"},
        {"#pragma kernel A\n#pragma kernel A\n", "shaders/b.compute:2: kernel 'A' is declared twice"},
    };
    for (const auto& b : bad) {
        try {
            ComputeShader::fromSource(b.source, "shaders/b.compute");
            ADD_FAILURE() << b.source;
        } catch (const LoadError& e) {
            EXPECT_STREQ(e.what(), b.error);
        }
    }
}

TEST(ComputeShader, ParametersAreShaderWideAndBindingsPerKernel) {
    auto s = ComputeShader::fromSource("#pragma kernel A\n#pragma kernel B\n", "shaders/f.compute");
    ComputeBuffer buffer(4, 8);
    Texture3D volume(2, 2, 2);
    s->setFloat("dt", 0.5f);
    s->setFloat("dt", 0.25f);
    s->setVector("tint", Vec4(1, 2, 3, 4));
    s->setBuffer(1, "records", &buffer);
    s->setTexture(1, "field", &volume);
    s->setBuffer(7, "records", &buffer);  // no such kernel: nothing
    EXPECT_EQ(s->getFloat("dt"), 0.25f);
    EXPECT_EQ(s->floats().size(), 1u);
    EXPECT_EQ(s->getVector("tint"), Vec4(1, 2, 3, 4));
    EXPECT_EQ(s->getBuffer(1, "records"), &buffer);
    EXPECT_EQ(s->getBuffer(0, "records"), nullptr);
    EXPECT_EQ(s->getTexture(1, "field"), &volume);
    EXPECT_EQ(s->getBuffer(7, "records"), nullptr);
}

TEST(ComputeBuffer, HoldsCountTimesStrideBytesUntilReleased) {
    ComputeBuffer b(3, 8);
    EXPECT_EQ(b.cpuData().size(), 24u);
    const auto v0 = b.version();
    const float values[6] = {1, 2, 3, 4, 5, 6};
    b.setData(values, sizeof values);
    EXPECT_GT(b.version(), v0);
    float back[6] = {};
    b.getData(back);  // no GPU copy: what was written
    EXPECT_EQ(std::memcmp(back, values, sizeof values), 0);
    const double tooMuch[4] = {1, 2, 3, 4};  // 32 bytes into 24: the first 24 only
    b.setData(tooMuch, sizeof tooMuch);
    EXPECT_EQ(std::memcmp(b.cpuData().data(), tooMuch, 24), 0);
    b.release();
    EXPECT_TRUE(b.released());
    EXPECT_EQ(b.count(), 0);
    EXPECT_TRUE(b.cpuData().empty());
    b.setData(values, sizeof values);  // nothing to write into
    EXPECT_TRUE(b.cpuData().empty());
}

TEST(Texture3D, TexelsInLinearOrderRoundedToEightBits) {
    Texture3D t(2, 3, 2);
    std::vector<Color> colors(12, Color(0.0f));
    colors[1] = Color(1.0f, 0.5f, 0.25f, 2.0f);          // x 1, y 0, z 0; alpha clamped
    colors[2 + 6] = Color(-1.0f, 0.002f, 0.998f, 0.5f);  // x 0, y 1, z 1
    colors[3] = Color(std::nanf(""), 1.0f, 1.0f, 1.0f);  // x 1, y 1, z 0
    t.setPixels(colors);
    EXPECT_EQ(t.texel(1, 1, 0), (Texture3D::Texel{0, 255, 255, 255})) << "not a number reads as 0";
    EXPECT_EQ(t.texel(1, 0, 0), (Texture3D::Texel{255, 128, 64, 255}));
    EXPECT_EQ(t.texel(0, 1, 1), (Texture3D::Texel{0, 1, 254, 128}));
    EXPECT_EQ(t.texel(1, 2, 1), (Texture3D::Texel{0, 0, 0, 0}));
    EXPECT_EQ(t.bytes().size(), 48u);
}

TEST(Material, MatricesAndBuffersAreSetAtRunTimeAndCopied) {
    Material m;
    ComputeBuffer buffer(1, 4);
    EXPECT_EQ(m.getMatrix("_LocalToWorldMatrix"), Mat4(1.0f));
    EXPECT_EQ(m.getBuffer("particles"), nullptr);
    m.setMatrix("_LocalToWorldMatrix", Mat4(2.0f));
    m.setBuffer("particles", &buffer);
    auto copy = m.clone();
    EXPECT_EQ(copy->getMatrix("_LocalToWorldMatrix"), Mat4(2.0f));
    EXPECT_EQ(copy->getBuffer("particles"), &buffer);
    {
        ComputeBuffer gone(1, 4);
        m.setBuffer("particles", &gone);
    }
    EXPECT_EQ(m.getBuffer("particles"), nullptr) << "a destroyed buffer reads as none";
}

TEST(ShaderGlobals, ArraysKeepTheirLastValuesByName) {
    ShaderGlobals g;
    EXPECT_TRUE(g.matrixArray("_P").empty());
    const Mat4 m[2] = {Mat4(1.0f), Mat4(3.0f)};
    const Vec4 v[2] = {Vec4(1), Vec4(2)};
    g.setMatrixArray("_P", m);
    g.setVectorArray("_E", v);
    const Mat4* stored = g.matrixArray("_P").data();
    g.setMatrixArray("_P", m);
    EXPECT_EQ(g.matrixArray("_P").data(), stored) << "same length: stored in place";
    EXPECT_EQ(g.matrixArray("_P")[1], Mat4(3.0f));
    EXPECT_EQ(g.vectorArray("_E")[0], Vec4(1));
    EXPECT_TRUE(g.vectorArray("_P").empty()) << "matrices and vectors are apart";
}

}  // namespace
