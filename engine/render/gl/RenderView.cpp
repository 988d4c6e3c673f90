#include "engine/render/gl/RenderView.h"

RenderView RenderView::make(const Mat4& cameraToWorld, const Mat4& proj, int width, int height) {
    return withPlanes(kFlipZ * glm::inverse(cameraToWorld), proj, Vec3(cameraToWorld[3]), width, height);
}

RenderView RenderView::fromView(const Mat4& view, const Mat4& proj, int width, int height) {
    return withPlanes(view, proj, Vec3(glm::inverse(view)[3]), width, height);
}

RenderView RenderView::withPlanes(const Mat4& view, const Mat4& proj, Vec3 position, int width, int height) {
    RenderView v;
    v.view = view;
    v.proj = proj;
    v.position = position;
    v.width = width;
    v.height = height;
    const Mat4 m = glm::transpose(proj * v.view);
    v.planes[0] = m[3] + m[0];
    v.planes[1] = m[3] - m[0];
    v.planes[2] = m[3] + m[1];
    v.planes[3] = m[3] - m[1];
    v.planes[4] = m[3] + m[2];
    v.planes[5] = m[3] - m[2];
    for (auto& p : v.planes)
        p /= glm::length(Vec3(p));
    return v;
}

bool RenderView::visible(Vec3 centre, float radius) const {
    for (const auto& p : planes)
        if (glm::dot(Vec3(p), centre) + p.w < -radius) return right && right->visible(centre, radius);
    return true;
}
