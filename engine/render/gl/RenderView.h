#pragma once

#include <algorithm>
#include <cstdint>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/math/MathTypes.h"

// One view the GL renderer draws: a camera's, an eye's or a portal's view and projection in OpenGL's
// conventions, the size of its picture and the frustum's planes (normals inward) for culling. For
// single-pass stereo this is the left eye's view and `right` the right eye's: both are drawn by the
// same draws, each instanced once per eye, side by side in a picture twice as wide.
struct RenderView {
    Mat4 view{1.0f};
    Mat4 proj{1.0f};
    Vec3 position{0.0f};
    int width = 0;
    int height = 0;
    Vec4 planes[6];
    std::uint32_t cullingMask = ~0u;  // the layers whose renderers this view draws (its camera's)
    const RenderView* right = nullptr;

    // The view from a camera placed by cameraToWorld (this system's axes: it looks along +z).
    static RenderView make(const Mat4& cameraToWorld, const Mat4& proj, int width, int height);
    // The view from a view matrix in OpenGL's convention (an eye's, as the stereo camera holds it).
    static RenderView fromView(const Mat4& view, const Mat4& proj, int width, int height);
    // Whether a sphere lies at least partly inside the frustum (of either eye).
    bool visible(Vec3 centre, float radius) const;
    // The eyes each draw covers: 1, or 2 for single-pass stereo.
    int eyes() const { return right ? 2 : 1; }
    // The width of the picture drawn into.
    int targetWidth() const { return width * eyes(); }

private:
    static RenderView withPlanes(const Mat4& view, const Mat4& proj, Vec3 position, int width, int height);
};

// What a view is cleared to before anything draws.
inline const Vec4 kClearColor(0.0f, 0.0f, 0.0f, 1.0f);

// This system's view space looks along +z; OpenGL's looks along -z.
inline const Mat4 kFlipZ = glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f));

inline Mat4 poseMatrix(Vec3 position, Quat rotation) {
    return glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation);
}

// The largest scale of a matrix's three axes, for bounding spheres.
inline float maxScale(const Mat4& m) {
    return std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
}
