#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "RenderWorld.h"
#include "engine/assets/LoadError.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"

namespace {

// This system's axes are left-handed: a triangle counter-clockwise as seen from outside has its cross
// product pointing inwards, against the outward normals.
TEST(Mesh, EveryPrimitiveFacesOutwardsWithItsTrianglesCounterClockwiseFromOutside) {
    for (PrimitiveType type : {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Quad,
                               PrimitiveType::Plane, PrimitiveType::Cylinder, PrimitiveType::Capsule}) {
        auto m = Mesh::makePrimitive(type);
        // The loop below reads three indices at a time, so a remainder would take it past the end.
        ASSERT_EQ(m->indices.size() % 3, 0u);
        ASSERT_EQ(m->normals.size(), m->positions.size());
        int wrong = 0, outward = 0, checked = 0;
        for (size_t i = 0; i < m->indices.size(); i += 3) {
            const Vec3 a = m->positions[m->indices[i]], b = m->positions[m->indices[i + 1]],
                       c = m->positions[m->indices[i + 2]];
            const Vec3 cross = glm::cross(b - a, c - a);
            // The sum of the three normals stands in for their average; only the sign of its dot
            // products matters, so its length need not be 1.
            const Vec3 n =
                m->normals[m->indices[i]] + m->normals[m->indices[i + 1]] + m->normals[m->indices[i + 2]];
            // A triangle without area has a cross product of about zero, whose direction says
            // nothing about winding.
            if (glm::length(cross) < 1e-9f) continue;  // the poles' collapsed triangles
            ++checked;
            // A right triangle has its cross product against the normals and so a negative dot
            // product; zero or more means it is wound the wrong way.
            if (glm::dot(cross, n) >= 0) ++wrong;
            if (glm::dot(n, (a + b + c) / 3.0f - m->boundsCenter) > 0) ++outward;
        }
        EXPECT_EQ(wrong, 0) << static_cast<int>(type);
        // In a flat shape the triangles lie in the same plane as the bounds' centre, so the dot
        // product with the normal is zero and "outward" cannot count them.
        if (type != PrimitiveType::Quad && type != PrimitiveType::Plane) {
            EXPECT_EQ(outward, checked) << static_cast<int>(type);
        }
    }
    EXPECT_EQ(Mesh::makePrimitive(PrimitiveType::Sphere)->boundsSize, Vec3(1.0f));
    EXPECT_EQ(Mesh::makePrimitive(PrimitiveType::Cylinder)->boundsSize, Vec3(1, 2, 1));
}

TEST(Mesh, AGltfTriangleArrivesInThisSystemsAxesUnderItsNodeTransform) {
    RenderWorld w;
    Mesh* m = w.assets().load<Mesh>("models/triangle.gltf");
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->vertexCount(), 3);
    // glTF's x is mirrored; the node moves it 2 along z; the mirror turns the winding round.
    EXPECT_EQ(m->positions[1], Vec3(-1, 0, 2));
    EXPECT_EQ(m->positions[2], Vec3(0, 1, 2));
    EXPECT_EQ(m->indices, (std::vector<std::uint32_t>{0, 2, 1}));
    EXPECT_EQ(m->boundsSize, Vec3(1, 1, 0));
}

TEST(Mesh, AGltfBufferFileBesideTheModelIsReadThroughItsContentPath) {
    RenderWorld w;
    Mesh* m = w.assets().load<Mesh>("models/triangle-external.gltf");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->positions[1], Vec3(-1, 0, 2));
}

TEST(Mesh, AnImageLargerThanATextureMayBeIsRefusedFromItsHeader) {
    // A PNG whose header claims 16384 x 16384 pixels and whose data is a few bytes.
    const std::string file = ::testing::TempDir() + "stillroom-huge.png";
    const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0,    0,    0,
                                 13,   'I', 'H', 'D', 'R',  0,    0,    0x40, 0,    0,    0,
                                 0x40, 0,   8,   6,   0,    0,    0,    0xa9, 0xc8, 0x10, 0x84};
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png), sizeof png);
    try {
        Texture2D::fromFile(file, "textures/huge.png");
        ADD_FAILURE() << "decoded";
    } catch (const LoadError& e) {
        EXPECT_STREQ(e.what(),
                     "textures/huge.png: 16384x16384 pixels, larger than a texture may be (8192x8192)");
    }
    std::remove(file.c_str());
}

TEST(Mesh, BrokenModelAndImageFilesAreRefusedByName) {
    RenderWorld w;
    // Turns a thrown LoadError into its text. A load that succeeds gives "no error", which matches
    // none of the expectations.
    auto message = [](auto&& load) {
        try {
            load();
        } catch (const LoadError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    // rfind with position 0 can match only at the start, so a result of 0 means the message begins
    // with the file's name.
    EXPECT_EQ(message([&] { w.assets().load<Mesh>("models/broken.gltf"); }).rfind("models/broken.gltf: ", 0),
              0u);
    EXPECT_NE(message([&] { w.assets().load<Mesh>("models/absent.glb"); }).find("models/absent.glb"),
              std::string::npos);
    EXPECT_EQ(message([] {
                  Texture2D::fromFile(STILLROOM_TEST_DATA "/render/textures/broken.png",
                                      "textures/broken.png");
              }).rfind("textures/broken.png: not a readable image", 0),
              0u);
    auto white = Texture2D::fromFile(STILLROOM_TEST_DATA "/render/textures/white.png", "textures/white.png");
    EXPECT_GT(white->width, 0);
    // Pixels are four bytes each, whatever channels the file has.
    EXPECT_EQ(white->pixels.size(), static_cast<size_t>(white->width * white->height * 4));
    EXPECT_EQ(white->pixels[0], 255);
}

}  // namespace
