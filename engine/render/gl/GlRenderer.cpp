/*
 * Draws the active scene through OpenGL: frame() gathers the lights, draws the cameras' views by
 * drawCamera() and renderView(), joins the eye pictures and shows or saves the result. Views land
 * in framebuffers, not straight in the window. Inside a view the order is portal views, sky,
 * opaque items, portal surfaces, transparent items, labels. The lists opaque_, transparent_, ui_
 * and instanceData_ are scratch space reused from view to view, so nested drawing must finish
 * before they are filled. program(), fileTexture(), gpuMesh() and renderTarget() make GPU copies
 * on first use and keep them.
 */
#include "engine/render/gl/GlRenderer.h"

#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/assets/ContentPaths.h"
#include "engine/assets/LoadError.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Cameras.h"
#include "engine/render/DissolvingBeam.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/PortalSurface.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/FontAtlas.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/ShaderProgram.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiElements.h"

namespace {

enum Kind { kMesh, kParticles, kLine };

// The error material: plain magenta, so a broken shader shows where it is used.
const char* kErrorShader = R"(
#ifdef VERTEX
void main() { gl_Position = u_proj * u_view * u_model * vec4(a_position, 1.0); }
#else
out vec4 fragColor;
void main() { fragColor = vec4(1.0, 0.0, 1.0, 1.0); }
#endif
)";

const Vec4 kClearColor(0.0f, 0.0f, 0.0f, 1.0f);

// This system's view space looks along +z; OpenGL's looks along -z.
const Mat4 kFlipZ = glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f));

// Position and rotation without the object's scale, so that a scaled camera or portal does not
// stretch the view.
Mat4 poseMatrix(Vec3 position, Quat rotation) {
    return glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation);
}

// Replaces the near plane of a projection by a plane given in view space (OpenGL's), so that nothing on
// the near side of a portal's partner is drawn into the view through it.
Mat4 obliqueNear(Mat4 proj, Vec4 plane) {
    // q is the far corner of the view that lies furthest along the plane's normal, taken from clip
    // space back to view space; proj * q has z and w equal to 1.
    Vec4 q = glm::inverse(proj) * Vec4(plane.x > 0   ? 1.0f
                                       : plane.x < 0 ? -1.0f
                                                     : 0.0f,
                                       plane.y > 0   ? 1.0f
                                       : plane.y < 0 ? -1.0f
                                                     : 0.0f,
                                       1.0f, 1.0f);
    // Scaled so that dot(c, q) is 2. The new third row then gives 2 - 1 = 1 at q, equal to w, so
    // the far plane still passes through that corner, while points on the given plane have dot(c,
    // p) = 0 and get z = -w, the near plane.
    Vec4 c = plane * (2.0f / glm::dot(plane, q));
    // Third row = c - fourth row.
    proj[0][2] = c.x - proj[0][3];
    proj[1][2] = c.y - proj[1][3];
    proj[2][2] = c.z - proj[2][3];
    proj[3][2] = c.w - proj[3][3];
    return proj;
}

std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The first three columns are the images of the axes, so their lengths are the scales: (1, 3, 2)
// gives 3. Used to grow a bounding radius, where the largest scale is the one that still encloses
// the object.
float maxScale(const Mat4& m) {
    return std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
}

}  // namespace

// The context comes first because the later steps are OpenGL calls. A font that fails to load
// costs only the labels, but without the error material there is nothing for program() to fall
// back on, so that failure throws.
GlRenderer::GlRenderer(World& world, RendererOptions options) : world_(world), options_(std::move(options)) {
    context_ = std::make_unique<GlContext>(options_.window, options_.eyeWidth * 2, options_.eyeHeight,
                                           options_.title, world_.log());
    try {
        font_ = std::make_unique<FontAtlas>(kFontFile);
    } catch (const std::exception& e) {
        world_.log().error(std::string("text: ") + e.what() + "; labels are not drawn");
    }
    std::string error;
    errorProgram_ = ShaderProgram::build(kErrorShader, "error material", error);
    if (!errorProgram_) throw std::runtime_error("the error material does not build: " + error);

    // All four bytes are equal, so byte order does not matter. A 1 x 1 picture has no smaller mip
    // levels, so it is complete under the default filter, which wants mipmaps.
    const std::uint32_t whitePixel = 0xffffffffu;
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &whitePixel);
    if (font_) {
        glGenTextures(1, &fontTexture_);
        glBindTexture(GL_TEXTURE_2D, fontTexture_);
        // Rows of one byte per pixel are packed without padding, while OpenGL by default expects
        // rows to start at multiples of 4. The default is put back for the uploads that follow
        // elsewhere.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font_->width(), font_->height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     font_->pixels().data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }

    // Particles: one corner quad, and per particle its centre and size, colour and life left.
    const float corners[] = {-0.5f, -0.5f, 0, 0, 0, 0.5f, -0.5f, 0, 1, 0,
                             -0.5f, 0.5f,  0, 0, 1, 0.5f, 0.5f,  0, 1, 1};
    glGenVertexArrays(1, &particleVao_);
    glBindVertexArray(particleVao_);
    glGenBuffers(1, &particleQuad_);
    glBindBuffer(GL_ARRAY_BUFFER, particleQuad_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // A vertex attribute remembers the buffer bound to GL_ARRAY_BUFFER at this call, so the quad
    // has to be bound for attributes 0 and 2 and the instance buffer for 3 to 5.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glGenBuffers(1, &particleInstances_);
    glBindBuffer(GL_ARRAY_BUFFER, particleInstances_);
    const GLsizei stride = 9 * sizeof(float);
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
    // Divisor 1 moves the attribute on once per particle instead of once per corner. The nine
    // floats are centre and size (3), colour (4) and life (5), in the order draw() writes them.
    glVertexAttribDivisor(3, 1);
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    glVertexAttribDivisor(4, 1);
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
    glVertexAttribDivisor(5, 1);

    // Lines and labels: positions, texture coordinates and colours made on the CPU each frame.
    glGenVertexArrays(1, &streamVao_);
    glBindVertexArray(streamVao_);
    glGenBuffers(1, &streamVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(UiVertex), nullptr);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, color)));
    // No attribute is enabled here; a core context still refuses to draw without a vertex array
    // bound, which is what drawSkybox() needs it for.
    glGenVertexArrays(1, &skyVao_);
    glBindVertexArray(0);

    quad_ = Mesh::makePrimitive(PrimitiveType::Quad);
    frame_.resize(screenWidth(), screenHeight());
    opaque_.reserve(256);
    transparent_.reserve(256);
    ui_.reserve(4096);
    world_.addFrameHook(FramePhase::Render, HookOrder::Cameras, [this](float) { frame(); });
}

GlRenderer::~GlRenderer() {
    for (auto& [m, g] : meshes_) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
    }
    for (auto& [path, id] : fileTextures_)
        if (id != white_) glDeleteTextures(1, &id);
    glDeleteTextures(1, &white_);
    if (fontTexture_) glDeleteTextures(1, &fontTexture_);
    glDeleteVertexArrays(1, &particleVao_);
    glDeleteVertexArrays(1, &streamVao_);
    glDeleteVertexArrays(1, &skyVao_);
    glDeleteBuffers(1, &particleQuad_);
    glDeleteBuffers(1, &particleInstances_);
    glDeleteBuffers(1, &streamVbo_);
    // The programs and pictures are members declared after the context, so they go before it.
}

bool GlRenderer::hasWindow() const {
    return context_->hasWindow();
}

// Only notes the request; the file is written at the end of the next frame() that has a scene and
// cameras. A second call before then replaces the path. A failed write shows in the log, not in
// the result.
bool GlRenderer::captureFrame(const std::filesystem::path& png) {
    pendingCapture_ = png;
    capturePending_ = true;
    return true;
}

std::vector<std::uint8_t> GlRenderer::readPixels(int& width, int& height) const {
    width = frame_.width();
    height = frame_.height();
    std::vector<std::uint8_t> rows(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.fbo());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // OpenGL's rows run bottom first.
    const size_t stride = static_cast<size_t>(width) * 4;
    // Swaps rows from both ends towards the middle. With a height of 5, rows 0 and 1 change places
    // with 4 and 3, and row 2 stays.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(
            rows.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * stride),
            rows.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y + 1) * stride),
            rows.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(height - 1 - y) * stride));
    return rows;
}

// ---------------------------------------------------------------------------------------------------
// The frame

void GlRenderer::frame() {
    Scene* scene = world_.scenes().activeScene();
    Cameras* cameras = world_.service<Cameras>();
    // A frame that is not drawn still runs the cameras' moments, so code hooked to them keeps
    // running; only the OpenGL work is left out.
    drawing_ = options_.drawEveryFrame || capturePending_;
    if (drawing_) drawCalls_ = 0;
    now_ = world_.time().time();
    if (!scene || !cameras) {
        if (drawing_) {
            frame_.bind();
            glClearColor(kClearColor.r, kClearColor.g, kClearColor.b, kClearColor.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            present();
        }
        return;
    }
    // Lights and ambient light for the frame.
    lightCount_ = 0;
    ambient_ = scene->settings.ambientIntensity;
    if (RenderScene* rs = world_.service<RenderScene>())
        rs->lights().forEach([&](Light& l) {
            // The first 8 active lights of the list are used and later ones ignored.
            if (lightCount_ >= 8 || !l.isActiveAndEnabled()) return;
            lightPos_[lightCount_] = l.transform().position();
            lightColor_[lightCount_] = Vec3(l.color) * l.intensity;
            lightRange_[lightCount_] = l.range;
            ++lightCount_;
        });

    Camera* screen = cameras->main();
    // With no main camera, the first one in the list without a target texture takes its place; if
    // there is none either, screen stays null and the output picture is cleared to black.
    if (!screen)
        cameras->list().forEach([&](Camera& c) {
            if (!screen && !c.targetTexture) screen = &c;
        });
    // Cameras with a render texture draw first, so the screen camera's view shows their pictures.
    cameras->list().forEach([&](Camera& c) {
        if (c.targetTexture && &c != screen) drawCamera(c, false);
    });
    bool stereo = false;
    bool drewScreen = false;
    cameras->list().forEach([&](Camera& c) {
        if (&c == screen) {
            stereo = c.stereo && !c.targetTexture;
            drawCamera(c, true);
            drewScreen = !c.targetTexture;
        } else if (!c.targetTexture) {
            // Other screen cameras get their moments; the picture is the screen camera's.
            scene->runCameraMoment(Moment::BeforeRender, c);
            scene->runCameraMoment(Moment::AfterRender, c);
        }
    });
    if (!drawing_) return;
    if (!drewScreen) {
        frame_.bind();
        glClearColor(kClearColor.r, kClearColor.g, kClearColor.b, kClearColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        compose(stereo);
    }
    present();
    if (capturePending_) writeCapture();
}

// Runs the BeforeRender moment, draws if this frame draws, then runs AfterRender. The camera's
// transform is read after the first moment, so changes made in it show in this frame. A target
// texture wins over stereo, stereo draws once per eye into eyes_, and otherwise the view goes
// straight into frame_.
void GlRenderer::drawCamera(Camera& camera, bool screen) {
    Scene& scene = camera.scene();
    scene.runCameraMoment(Moment::BeforeRender, camera);
    if (drawing_ && camera.isActiveAndEnabled()) {
        const Transform& t = camera.transform();
        // The clamps keep glm::perspective from dividing by zero: near 0 and far 0 become 0.0001
        // and 0.0001001. The angle is the vertical one; the width follows from the aspect ratio.
        const float fov = glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f));
        const float nearPlane = std::max(camera.nearClipPlane, 1e-4f);
        const float farPlane = std::max(camera.farClipPlane, nearPlane * 1.001f);
        if (camera.targetTexture) {
            RenderTexture& rt = *camera.targetTexture;
            if (FrameBuffer* fb = renderTarget(rt)) {
                Mat4 proj =
                    glm::perspective(fov, static_cast<float>(fb->width()) / static_cast<float>(fb->height()),
                                     nearPlane, farPlane);
                View v = makeView(poseMatrix(t.position(), t.rotation()), proj, fb->width(), fb->height());
                fb->bind();
                renderView(v, scene, true, 0);
            }
        } else if (screen && camera.stereo) {
            // Asked before the sizes are worked out, so a new scale takes effect in this frame. An
            // eyeWidth of 1000 with eyeScale_ at 0.75 gives pictures 750 wide, and max keeps at
            // least one pixel.
            if (eyeScaleSource_) setEyeTextureScale(eyeScaleSource_());
            const int w = std::max(1, static_cast<int>(std::lround(options_.eyeWidth * eyeScale_)));
            const int h = std::max(1, static_cast<int>(std::lround(options_.eyeHeight * eyeScale_)));
            Mat4 proj =
                glm::perspective(fov, static_cast<float>(w) / static_cast<float>(h), nearPlane, farPlane);
            for (int eye = 0; eye < 2; ++eye) {
                const Vec3 offset(eye == 0 ? -kEyeSeparation * 0.5f : kEyeSeparation * 0.5f, 0.0f, 0.0f);
                View v = makeView(poseMatrix(t.position() + t.rotation() * offset, t.rotation()), proj, w, h);
                eyes_[eye].resize(w, h);
                eyes_[eye].bind();
                renderView(v, scene, true, eye);
                drawOverlay(v, reticle_);
            }
        } else {
            const int w = screenWidth(), h = screenHeight();
            Mat4 proj =
                glm::perspective(fov, static_cast<float>(w) / static_cast<float>(h), nearPlane, farPlane);
            View v = makeView(poseMatrix(t.position(), t.rotation()), proj, w, h);
            frame_.bind();
            renderView(v, scene, true, 0);
            drawOverlay(v, reticle_ && camera.gameObject().compareTag("MainCamera"));
        }
    }
    scene.runCameraMoment(Moment::AfterRender, camera);
}

GlRenderer::View GlRenderer::makeView(const Mat4& cameraToWorld, const Mat4& proj, int width, int height) {
    View v;
    // The flip goes on last: a point 5 in front of the camera has z = +5 in the camera's space and
    // -5 after it, which is where OpenGL's projection expects it.
    v.view = kFlipZ * glm::inverse(cameraToWorld);
    v.proj = proj;
    v.position = Vec3(cameraToWorld[3]);
    v.width = width;
    v.height = height;
    // The frustum's planes (normals inward), for culling.
    const Mat4 m = glm::transpose(proj * v.view);
    v.planes[0] = m[3] + m[0];
    v.planes[1] = m[3] - m[0];
    v.planes[2] = m[3] + m[1];
    v.planes[3] = m[3] - m[1];
    v.planes[4] = m[3] + m[2];
    v.planes[5] = m[3] - m[2];
    // Unit normals make the dot product a distance in world units, which visible() compares with a
    // radius.
    for (auto& p : v.planes)
        p /= glm::length(Vec3(p));
    return v;
}

// True unless the sphere lies wholly outside one of the planes. A sphere near a corner may pass
// although nothing of it shows, which costs a draw but does not change the picture.
bool GlRenderer::visible(const View& v, Vec3 centre, float radius) {
    for (const auto& p : v.planes)
        if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
    return true;
}

// The caller binds the target first; it is read back below because the portal views bind others.
// With withPortals false no portal surfaces are drawn, which stops the recursion at one level:
// drawPortals() calls this with false.
void GlRenderer::renderView(View& v, Scene& scene, bool withPortals, int eye) {
    // Portal views first: they draw into pictures of their own.
    if (withPortals) drawPortals(v, scene, eye);
    GLint fb = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &fb);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(fb));
    glViewport(0, 0, v.width, v.height);
    // Clearing depth obeys the depth mask, which an earlier sky or material may have left off.
    glDepthMask(GL_TRUE);
    glClearColor(kClearColor.r, kClearColor.g, kClearColor.b, kClearColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    lastProgram_ = nullptr;
    drawSkybox(v, scene);
    // Must follow drawPortals(), since the views drawn there overwrite opaque_ and transparent_.
    collect(v);
    for (const DrawItem& item : opaque_)
        draw(v, item);

    if (withPortals) {
        ShaderProgram* portal = program("Stillroom/Portal");
        if (RenderScene* rs = world_.service<RenderScene>())
            rs->portals().forEach([&](PortalSurface& p) {
                auto it = portalViews_.find({&p, eye});
                if (it == portalViews_.end() || !p.isActiveAndEnabled() || !p.partner) return;
                const Mat4& model = p.transform().localToWorldMatrix();
                const float d = glm::distance(v.position, p.transform().position());
                // With a maximum of 10, the fade below is 1 up to distance 5, 0.5 at 7.5 and 0 at
                // 10; beyond that the surface is not drawn.
                const float maxD = p.maxRenderingDistance;
                if (maxD <= 0.0f || d > maxD) return;
                // Full within half the maximum distance, fading out to nothing at it.
                const float fade = 1.0f - glm::smoothstep(0.5f * maxD, maxD, d);
                use(*portal, v, model);
                applyMaterial(*portal, nullptr);
                applyState(*portal);
                glDisable(GL_CULL_FACE);
                // Bound after applyMaterial(), which puts the white texture on the shader's
                // sampler units when there is no material.
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, it->second->color());
                if (portal->engine().fade >= 0) glUniform1f(portal->engine().fade, fade);
                GpuMesh* q = gpuMesh(*quad_);
                glBindVertexArray(q->vao);
                glDrawElements(GL_TRIANGLES, q->count, GL_UNSIGNED_INT, nullptr);
                ++drawCalls_;
            });
    }

    // Blending needs what lies behind to be in the picture already, so the farthest goes first.
    std::sort(transparent_.begin(), transparent_.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
    for (const DrawItem& item : transparent_)
        draw(v, item);
    drawWorldUi(v);
    glBindVertexArray(0);
}

// Draws, for each surface in range and in view, the scene as seen through its partner into a
// picture the size of the view. The caller's framebuffer is put back at the end, the viewport is
// not; renderView() sets that itself.
void GlRenderer::drawPortals(View& v, Scene& scene, int eye) {
    RenderScene* rs = world_.service<RenderScene>();
    if (!rs) return;
    GLint outer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &outer);
    rs->portals().forEach([&](PortalSurface& p) {
        if (!p.isActiveAndEnabled() || !p.partner) return;
        const Transform& here = p.transform();
        const float maxD = p.maxRenderingDistance;
        const float d = glm::distance(v.position, here.position());
        // A square of side 1 reaches 0.707 from its centre, so 0.75 times the largest scale
        // encloses it.
        const float radius = 0.75f * maxScale(here.localToWorldMatrix());
        if (maxD <= 0.0f || d > maxD || radius <= 0.0f || !visible(v, here.position(), radius)) return;
        const Transform& there = p.partner->transform();
        // The eye placed relative to the partner as it stands relative to this surface.
        const Mat4 eyeToWorld = glm::inverse(kFlipZ * v.view);
        // Read from the right: eye to world, world to this surface, then the same coordinates
        // taken as the partner's. An eye 2 behind this surface along its z ends up 2 behind the
        // partner, turned with it.
        const Mat4 moved = poseMatrix(there.position(), there.rotation()) *
                           glm::inverse(poseMatrix(here.position(), here.rotation())) * eyeToWorld;
        View pv = makeView(moved, v.proj, v.width, v.height);
        // Only what lies beyond the partner's plane, seen from the moved eye, is drawn.
        Vec3 n = there.forward();
        // The normal is turned away from the moved eye, so that the kept half space is the one
        // beyond the partner.
        if (glm::dot(n, pv.position - there.position()) > 0.0f) n = -n;
        Vec4 planeWorld(n, -glm::dot(n, there.position()));
        // Planes transform by the inverse transpose of the matrix that moves points. Since the eye
        // is the origin of view space, w is its signed distance to the plane: negative by the
        // choice of n, or 0 with the eye on the plane, where the ordinary near plane is kept.
        Vec4 planeView = glm::transpose(glm::inverse(pv.view)) * planeWorld;
        if (planeView.w < 0.0f) pv.proj = obliqueNear(v.proj, planeView);
        auto& fb = portalViews_[{&p, eye}];
        if (!fb) fb = std::make_unique<FrameBuffer>();
        fb->resize(v.width, v.height);
        fb->bind();
        renderView(pv, scene, false, eye);
    });
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(outer));
}

void GlRenderer::drawSkybox(View& v, Scene& scene) {
    Material* sky = scene.settings.skybox.get();
    if (!sky) return;
    ShaderProgram* p = program(sky->shader);
    Mat4 rotationOnly = v.view;
    // Without the camera's translation the sky stays infinitely far: moving changes nothing in it,
    // only turning does.
    rotationOnly[3] = Vec4(0, 0, 0, 1);
    use(*p, v, Mat4(1.0f));
    applyMaterial(*p, sky);
    if (p->engine().invViewProj >= 0)
        glUniformMatrix4fv(p->engine().invViewProj, 1, GL_FALSE, &glm::inverse(v.proj * rotationOnly)[0][0]);
    // The sky is background: it neither tests nor writes depth, so what is drawn next covers it.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
    lastProgram_ = nullptr;
}

// Fills opaque_ and transparent_ with what this view can see. The items hold plain pointers and
// distances from this eye, so they serve this view only.
void GlRenderer::collect(View& v) {
    opaque_.clear();
    transparent_.clear();
    RenderScene* rs = world_.service<RenderScene>();
    if (!rs) return;
    rs->renderers().forEach([&](Renderer& r) {
        if (!r.isActiveAndEnabled()) return;
        DrawItem item;
        item.renderer = &r;
        item.material = r.sharedMaterial();
        Vec3 centre = r.transform().position();
        if (auto* mr = dynamic_cast<MeshRenderer*>(&r)) {
            if (!mr->mesh) return;
            const Mat4& m = r.transform().localToWorldMatrix();
            centre = Vec3(m * Vec4(mr->mesh->boundsCenter, 1.0f));
            // Half the diagonal of the box, grown by the largest scale: a size of (2, 2, 1) has
            // diagonal 3 and radius 1.5, and scale 2 makes it 3.
            const float radius = 0.5f * glm::length(mr->mesh->boundsSize) * maxScale(m);
            if (!visible(v, centre, radius)) return;
            item.kind = kMesh;
        } else if (auto* pr = dynamic_cast<ParticleSystemRenderer*>(&r)) {
            auto* ps = pr->gameObject().findComponent<ParticleSystem>();
            if (!ps || ps->particleCount() == 0) return;
            // Bounds of the live particles, in the world.
            Vec3 lo(1e30f), hi(-1e30f);
            float size = 0.0f;
            for (const auto& p : ps->particles()) {
                lo = glm::min(lo, p.position);
                hi = glm::max(hi, p.position);
                size = std::max(size, p.startSize);
            }
            const Mat4& m = r.transform().localToWorldMatrix();
            const bool local = ps->simulationSpace == ParticleSystemSimulationSpace::Local;
            centre = (lo + hi) * 0.5f;
            float radius = 0.5f * glm::length(hi - lo);
            if (local) {
                centre = Vec3(m * Vec4(centre, 1.0f));
                radius *= maxScale(m);
            }
            // The size is added unscaled because draw() also sends it unscaled. A square's corners
            // reach 0.71 of its size from the centre, so the whole size covers them.
            if (!visible(v, centre, radius + size)) return;
            item.kind = kParticles;
        } else if (auto* lr = dynamic_cast<LineRenderer*>(&r)) {
            // A line needs two points; its positions are read as world coordinates, here and in
            // draw().
            if (lr->positionCount() < 2) return;
            Vec3 lo(1e30f), hi(-1e30f);
            for (const Vec3& p : lr->positions) {
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            centre = (lo + hi) * 0.5f;
            const float radius = 0.5f * glm::length(hi - lo) + std::max(lr->startWidth, lr->endWidth);
            if (!visible(v, centre, radius)) return;
            item.kind = kLine;
        } else {
            return;
        }
        // Neither branch yields null: program() falls back to the error material itself, and a
        // renderer without a material gets it directly.
        item.program = item.material ? program(item.material->shader) : errorProgram_.get();
        item.distance = glm::distance(v.position, centre);
        (item.program->state().transparent ? transparent_ : opaque_).push_back(item);
    });
    // Grouped by program to switch programs less often, near ones first within a group so that
    // their depth can reject later pixels before they are shaded. The pointer order has no meaning
    // beyond grouping.
    std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.program != b.program ? a.program < b.program : a.distance < b.distance;
    });
}

// Each case sets the program, then the material's values, then the fixed state, then draws. The
// order matters: uniforms go to the program in use, and the culling switched off for particles and
// lines has to come after applyState(), which would set it again. The casts rest on the kind that
// collect() chose.
void GlRenderer::draw(const View& v, const DrawItem& item) {
    ShaderProgram& p = *item.program;
    Renderer& r = *item.renderer;
    switch (item.kind) {
        case kMesh: {
            auto& mr = static_cast<MeshRenderer&>(r);
            GpuMesh* g = gpuMesh(*mr.mesh);
            if (!g) return;
            use(p, v, r.transform().localToWorldMatrix());
            applyMaterial(p, item.material);
            applyState(p);
            glBindVertexArray(g->vao);
            glDrawElements(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr);
            ++drawCalls_;
            break;
        }
        case kParticles: {
            auto* ps = r.gameObject().findComponent<ParticleSystem>();
            if (!ps) return;
            const bool local = ps->simulationSpace == ParticleSystemSimulationSpace::Local;
            const Mat4& m = r.transform().localToWorldMatrix();
            instanceData_.clear();
            for (const auto& particle : ps->particles()) {
                Vec3 at = local ? Vec3(m * Vec4(particle.position, 1.0f)) : particle.position;
                // Runs from 1 at birth to 0 at the end; a particle without a lifetime counts as
                // new.
                const float life = particle.startLifetime > 0.0f
                                       ? particle.remainingLifetime / particle.startLifetime
                                       : 1.0f;
                instanceData_.insert(
                    instanceData_.end(),
                    {at.x, at.y, at.z, particle.startSize, particle.startColor.r, particle.startColor.g,
                     particle.startColor.b, particle.startColor.a, life});
            }
            use(p, v, Mat4(1.0f));
            applyMaterial(p, item.material);
            applyState(p);
            glDisable(GL_CULL_FACE);
            glBindVertexArray(particleVao_);
            glBindBuffer(GL_ARRAY_BUFFER, particleInstances_);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float)),
                         instanceData_.data(), GL_STREAM_DRAW);
            glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, ps->particleCount());
            ++drawCalls_;
            break;
        }
        case kLine: {
            auto& lr = static_cast<LineRenderer&>(r);
            const auto& pts = lr.positions;
            float total = 0.0f;
            for (size_t i = 1; i < pts.size(); ++i)
                total += glm::distance(pts[i - 1], pts[i]);
            // A dissolving beam fades its line out.
            const auto* beam = lr.getComponentInParent<DissolvingBeam>();
            const Color tint(1.0f, 1.0f, 1.0f, beam ? 1.0f - beam->dissolve() : 1.0f);
            ui_.clear();
            float along = 0.0f;
            for (size_t i = 0; i < pts.size(); ++i) {
                if (i > 0) along += glm::distance(pts[i - 1], pts[i]);
                // At an end the direction is that of its one segment; at an inner point it runs
                // from the point before to the one after, so both segments share the same two edge
                // vertices and meet without a gap.
                Vec3 dir = i + 1 < pts.size() ? pts[i + 1] - pts[i] : pts[i] - pts[i - 1];
                if (i > 0 && i + 1 < pts.size()) dir = pts[i + 1] - pts[i - 1];
                // For points at 0, 3 and 4 along an axis, u is 0, 0.75 and 1. A width going from
                // 0.2 to 0.1 is 0.125 at the middle one. A line of no length keeps u at 0.
                const float u = total > 0.0f ? along / total : 0.0f;
                const float width = lr.startWidth + (lr.endWidth - lr.startWidth) * u;
                // Across the line, facing the eye.
                Vec3 side = glm::cross(dir, v.position - pts[i]);
                const float len = glm::length(side);
                // The cross product vanishes when the line points straight at the eye or two
                // points coincide; the x axis then stands in, to avoid dividing by 0.
                side = len > 1e-6f ? side / len * (width * 0.5f) : Vec3(width * 0.5f, 0, 0);
                ui_.push_back({pts[i] - side, Vec2(u, 0.0f), tint});
                ui_.push_back({pts[i] + side, Vec2(u, 1.0f), tint});
            }
            use(p, v, Mat4(1.0f));
            applyMaterial(p, item.material);
            applyState(p);
            glDisable(GL_CULL_FACE);
            glBindVertexArray(streamVao_);
            glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui_.size() * sizeof(UiVertex)), ui_.data(),
                         GL_STREAM_DRAW);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(ui_.size()));
            ++drawCalls_;
            break;
        }
    }
}

// ---------------------------------------------------------------------------------------------------
// Labels, images, sliders, dropdowns and the reticle

float GlRenderer::groupAlpha(const Behaviour& element) const {
    // Groups multiply up the parent chain, the element's own object included: 0.5 inside 0.5 gives
    // 0.25.
    float alpha = 1.0f;
    for (const Transform* t = &element.transform(); t; t = t->parent())
        if (auto* g = t->gameObject().findComponent<CanvasGroup>()) alpha *= g->alpha;
    return std::clamp(alpha, 0.0f, 1.0f);
}

const GlRenderer::LabelCache& GlRenderer::label(const Behaviour& element, const std::string& text,
                                                Color color) {
    LabelCache& c = labels_[&element];
    // Each element keeps one laid-out label, rebuilt when its text or colour changes. The last
    // test repeats the layout when a non-empty text has no quads.
    if (c.text == text && c.color == color && !(c.quads.empty() && !text.empty())) return c;
    c.text = text;
    c.color = color;
    c.quads.clear();
    if (!font_) return c;
    std::vector<FontAtlas::Quad> quads;
    c.size = font_->layout(RichText::parse(text, color), quads);
    // Half the width shifts the block so that x = 0 is its middle; y = 0 stays at its top, so the
    // text hangs down from the element's origin.
    const float half = c.size.x * 0.5f;
    for (const auto& q : quads) {
        // Pixels from the block's top left, y down, become the label's own: centred, y up.
        const Vec3 a(q.p0.x - half, -q.p0.y, 0), b(q.p1.x - half, -q.p1.y, 0);
        const UiVertex v00{a, q.uv0, q.color}, v11{b, q.uv1, q.color};
        const UiVertex v10{{b.x, a.y, 0}, {q.uv1.x, q.uv0.y}, q.color},
            v01{{a.x, b.y, 0}, {q.uv0.x, q.uv1.y}, q.color};
        c.quads.insert(c.quads.end(), {v00, v10, v11, v00, v11, v01});
    }
    return c;
}

void GlRenderer::addLabel(const Behaviour& element, const std::string& text, Color color, const Mat4& place) {
    const LabelCache& c = label(element, text, color);
    const float alpha = groupAlpha(element);
    // Copies of the cached vertices are moved and faded, so a moving element or a fading group
    // needs no new layout.
    for (UiVertex v : c.quads) {
        v.position = Vec3(place * Vec4(v.position, 1.0f));
        v.color.a *= alpha;
        ui_.push_back(v);
    }
}

void GlRenderer::addRect(const Mat4& place, Vec2 lo, Vec2 hi, Color color) {
    // A texture coordinate below 0 marks a solid colour for the label shader.
    auto at = [&](float x, float y) { return UiVertex{Vec3(place * Vec4(x, y, 0, 1)), Vec2(-1.0f), color}; };
    const UiVertex a = at(lo.x, lo.y), b = at(hi.x, lo.y), c = at(hi.x, hi.y), d = at(lo.x, hi.y);
    ui_.insert(ui_.end(), {a, b, c, a, c, d});
}

void GlRenderer::drawWorldUi(const View& v) {
    UiElements* elements = world_.service<UiElements>();
    if (!elements) return;
    ui_.clear();
    elements->list().forEach([&](Behaviour& e) {
        if (!e.isActiveAndEnabled()) return;
        // The element's own units: a size of 1 is 0.01 of its object's scale.
        const Mat4 place = e.transform().localToWorldMatrix() * glm::scale(Mat4(1.0f), Vec3(0.01f));
        if (auto* t = dynamic_cast<Text*>(&e)) {
            if (t->screenSpace || !font_) return;
            // The layout is in pixels of a font 48 high; a fontSize of 24 gives px = 0.5, which
            // makes a line about 0.24 world units high at an object scale of 1.
            const float px = t->fontSize / FontAtlas::kPixelHeight;
            addLabel(e, t->text, t->color, place * glm::scale(Mat4(1.0f), Vec3(px, px, 1.0f)));
        } else if (auto* img = dynamic_cast<Image*>(&e)) {
            Color c = img->color;
            c.a *= groupAlpha(e);
            addRect(place, -img->size * 0.5f, img->size * 0.5f, c);
        } else if (auto* s = dynamic_cast<Slider*>(&e)) {
            const float a = groupAlpha(e);
            const float range = s->maxValue - s->minValue;
            // A value of 25 in 0 to 100 gives f = 0.25 and a bar from -78 to -39. Equal limits
            // give an empty bar instead of a division by 0, and values outside the limits are
            // clamped.
            const float f = range != 0.0f ? std::clamp((s->value - s->minValue) / range, 0.0f, 1.0f) : 0.0f;
            addRect(place, {-80, -8}, {80, 8}, Color(0.15f, 0.15f, 0.15f, 0.8f * a));
            // Moved slightly along -z, so that the bar and the plate behind it do not share a
            // depth.
            addRect(place * glm::translate(Mat4(1.0f), Vec3(0, 0, -0.01f)), {-78, -6}, {-78 + 156 * f, 6},
                    Color(0.9f, 0.9f, 0.9f, a));
        } else if (auto* dd = dynamic_cast<Dropdown*>(&e)) {
            const float a = groupAlpha(e);
            addRect(place, {-80, -12}, {80, 12}, Color(0.15f, 0.15f, 0.15f, 0.8f * a));
            if (font_ && dd->value >= 0 && dd->value < static_cast<int>(dd->options.size())) {
                // The label is 16 units high and hangs from its top, so moving it 9 up puts it at
                // roughly +9 to -7 in a box of +12 to -12.
                const float px = 16.0f / FontAtlas::kPixelHeight;
                addLabel(e, dd->options[static_cast<size_t>(dd->value)], Color(1.0f),
                         place * glm::translate(Mat4(1.0f), Vec3(0, 9, -0.01f)) *
                             glm::scale(Mat4(1.0f), Vec3(px, px, 1.0f)));
            }
        }
    });
    if (ui_.empty()) return;
    flushUi(v.proj * v.view, GL_TRIANGLES);
}

// Draws screen texts and the reticle over the picture just drawn, whose framebuffer must still be
// bound. Units are pixels of the view from its centre, y up; a stereo camera calls this for each
// eye.
void GlRenderer::drawOverlay(const View& v, bool reticle) {
    ui_.clear();
    if (UiElements* elements = world_.service<UiElements>())
        elements->list().forEach([&](Behaviour& e) {
            auto* t = dynamic_cast<Text*>(&e);
            if (!t || !t->screenSpace || !font_ || !e.isActiveAndEnabled()) return;
            const Vec3 at = e.transform().localPosition();
            const float px = t->fontSize / FontAtlas::kPixelHeight;
            addLabel(
                e, t->text, t->color,
                glm::translate(Mat4(1.0f), Vec3(at.x, at.y, 0)) * glm::scale(Mat4(1.0f), Vec3(px, px, 1.0f)));
        });
    if (reticle) {
        // A plain dot with a dark rim at the centre of the eye.
        const float scale = static_cast<float>(v.height) / 720.0f;
        // Radii are given for a view 720 high: at 1440 the scale is 2, and the rim and the dot get
        // radii of 10 and 7 pixels.
        auto disc = [&](float radius, Color color) {
            const int n = 20;
            for (int i = 0; i < n; ++i) {
                const float a0 = 6.2831853f * static_cast<float>(i) / n,
                            a1 = 6.2831853f * static_cast<float>(i + 1) / n;
                ui_.push_back({Vec3(0.0f), Vec2(-1.0f), color});
                ui_.push_back({Vec3(std::cos(a0), std::sin(a0), 0) * radius, Vec2(-1.0f), color});
                ui_.push_back({Vec3(std::cos(a1), std::sin(a1), 0) * radius, Vec2(-1.0f), color});
            }
        };
        disc(5.0f * scale, Color(0.0f, 0.0f, 0.0f, 0.6f));
        disc(3.5f * scale, Color(1.0f, 1.0f, 1.0f, 0.9f));
    }
    if (ui_.empty()) return;
    // An 800 by 600 view spans x from -400 to 400 and y from -300 to 300.
    const float w = static_cast<float>(v.width) * 0.5f, h = static_cast<float>(v.height) * 0.5f;
    glDisable(GL_DEPTH_TEST);
    flushUi(glm::ortho(-w, w, -h, h, -1.0f, 1.0f), GL_TRIANGLES);
    glEnable(GL_DEPTH_TEST);
}

// Uploads ui_ and draws it with the text shader. The vertices are already in the space viewProj
// starts from, so the model is the identity and viewProj goes in as the projection.
void GlRenderer::flushUi(const Mat4& viewProj, unsigned mode) {
    ShaderProgram* p = program("Stillroom/Text");
    View flat;
    flat.proj = viewProj;
    use(*p, flat, Mat4(1.0f));
    applyMaterial(*p, nullptr);
    applyState(*p);
    glDisable(GL_CULL_FACE);
    // Bound after applyMaterial(), which would put white here. Without a font the white texture
    // takes its place, and solid rectangles can still be drawn.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, fontTexture_ ? fontTexture_ : white_);
    glBindVertexArray(streamVao_);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui_.size() * sizeof(UiVertex)), ui_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(mode, 0, static_cast<GLsizei>(ui_.size()));
    ++drawCalls_;
    lastProgram_ = nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Output

void GlRenderer::compose(bool stereo) {
    if (!stereo) return;  // a mono camera drew straight into the output picture
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frame_.fbo());
    const int w = options_.eyeWidth, h = options_.eyeHeight;
    for (int eye = 0; eye < 2; ++eye) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, eyes_[eye].fbo());
        // Each eye fills its half of the output: with eyeWidth 1000, eye 0 goes to x 0 to 1000 and
        // eye 1 to 1000 to 2000. Linear filtering serves eye pictures whose scale is not 1.
        glBlitFramebuffer(0, 0, eyes_[eye].width(), eyes_[eye].height(), eye * w, 0, (eye + 1) * w, h,
                          GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }
}

void GlRenderer::present() {
    if (!context_->hasWindow()) return;
    int w = 0, h = 0;
    context_->drawableSize(w, h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.fbo());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, frame_.width(), frame_.height(), 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    context_->swap();
}

void GlRenderer::writeCapture() {
    // Cleared before writing, so a path that cannot be written is reported once and not tried
    // again each frame.
    capturePending_ = false;
    int w = 0, h = 0;
    std::vector<std::uint8_t> pixels = readPixels(w, h);
    if (!stbi_write_png(pendingCapture_.string().c_str(), w, h, 4, pixels.data(), w * 4))
        world_.log().error("snapshot " + pendingCapture_.string() + ": cannot write the file");
}

// ---------------------------------------------------------------------------------------------------
// Programs, materials and GPU copies of assets

ShaderProgram* GlRenderer::program(const std::string& name) {
    // A name is tried once: a failure is kept as a null entry, so the file is not read and the
    // error not logged again for each draw. The result is never null.
    auto it = programs_.find(name);
    if (it != programs_.end()) return it->second ? it->second.get() : errorProgram_.get();
    const std::string file = "shaders/" + name + ".glsl";
    std::unique_ptr<ShaderProgram> built;
    std::error_code ec;
    ContentPaths* paths = world_.service<ContentPaths>();
    std::filesystem::path real;
    try {
        if (paths) real = paths->resolve(file);
    } catch (const LoadError& e) {
        world_.log().error(std::string("shader '") + name + "': " + e.what() +
                           "; drawing with the error material");
    }
    if (!real.empty() && std::filesystem::is_regular_file(real, ec)) {
        std::string error;
        built = ShaderProgram::build(readText(real), file, error);
        if (!built) world_.log().error(error + "\n(drawing with the error material)");
    } else if (!real.empty()) {
        world_.log().error("shader '" + name + "': no file " + file + "; drawing with the error material");
    }
    ShaderProgram* p = built.get();
    programs_[name] = std::move(built);
    return p ? p : errorProgram_.get();
}

void GlRenderer::use(ShaderProgram& p, const View& v, const Mat4& model) {
    // lastProgram_ stands for the program OpenGL has in use; code that cannot vouch for it sets it
    // to null to force the call.
    if (lastProgram_ != &p) {
        glUseProgram(p.id());
        lastProgram_ = &p;
    }
    const auto& e = p.engine();
    if (e.model >= 0) glUniformMatrix4fv(e.model, 1, GL_FALSE, &model[0][0]);
    if (e.normalMatrix >= 0) {
        // The inverse transpose keeps normals at right angles to surfaces under uneven scale:
        // stretching x by 2 must halve a normal's x.
        const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(model)));
        glUniformMatrix3fv(e.normalMatrix, 1, GL_FALSE, &n[0][0]);
    }
    if (e.view >= 0) glUniformMatrix4fv(e.view, 1, GL_FALSE, &v.view[0][0]);
    if (e.proj >= 0) glUniformMatrix4fv(e.proj, 1, GL_FALSE, &v.proj[0][0]);
    if (e.cameraPos >= 0) glUniform3fv(e.cameraPos, 1, &v.position[0]);
    if (e.time >= 0) glUniform1f(e.time, now_);
    if (e.ambient >= 0) glUniform1f(e.ambient, ambient_);
    if (e.viewportSize >= 0)
        glUniform2f(e.viewportSize, static_cast<float>(v.width), static_cast<float>(v.height));
    if (e.lightCount >= 0) {
        glUniform1i(e.lightCount, lightCount_);
        if (lightCount_ > 0) {
            if (e.lightPos >= 0) glUniform3fv(e.lightPos, lightCount_, &lightPos_[0][0]);
            if (e.lightColor >= 0) glUniform3fv(e.lightColor, lightCount_, &lightColor_[0][0]);
            if (e.lightRange >= 0) glUniform1fv(e.lightRange, lightCount_, lightRange_);
        }
    }
}

// Call after use(), as uniforms go to the program in use. It walks the program's properties, not
// the material's: uniforms keep their values between draws, so each property is set again, to its
// default when the material says nothing.
void GlRenderer::applyMaterial(ShaderProgram& p, const Material* m) {
    for (const auto& prop : p.properties()) {
        if (prop.type == GL_SAMPLER_2D) {
            const Material::Texture* t = nullptr;
            if (m) {
                auto it = m->textures().find(prop.name);
                if (it != m->textures().end()) t = &it->second;
            }
            // An entry whose made texture is gone and whose path is empty counts as absent: white
            // is bound, and a shader that has the present flag can tell.
            const bool present = t && (t->made || !t->path.empty());
            // The unit is made active first, because loading a file in texture() binds the new
            // picture to the active unit.
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(prop.unit));
            glBindTexture(GL_TEXTURE_2D, present ? texture(*t) : white_);
            if (prop.scaleOffset >= 0) {
                const Vec4 st = t ? Vec4(t->scale, t->offset) : Vec4(1, 1, 0, 0);
                glUniform4fv(prop.scaleOffset, 1, &st[0]);
            }
            if (prop.present >= 0) glUniform1i(prop.present, present ? 1 : 0);
            continue;
        }
        // A vector wins over a float of the same name, and a float fills all four parts.
        Vec4 value = prop.defaultValue;
        if (m) {
            if (m->hasVector(prop.name))
                value = m->getVector(prop.name);
            else if (m->hasFloat(prop.name))
                value = Vec4(m->getFloat(prop.name));
        }
        switch (prop.type) {
            case GL_FLOAT:
                glUniform1f(prop.location, value.x);
                break;
            case GL_FLOAT_VEC2:
                glUniform2f(prop.location, value.x, value.y);
                break;
            case GL_FLOAT_VEC3:
                glUniform3f(prop.location, value.x, value.y, value.z);
                break;
            default:
                glUniform4fv(prop.location, 1, &value[0]);
                break;
        }
    }
}

// Sets each of these states outright, so what the draw before left in them does not matter.
void GlRenderer::applyState(const ShaderProgram& p) {
    const ShaderState& s = p.state();
    if (s.blend == ShaderState::Blend::Off) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        // Alpha has factors of its own so that an opaque picture stays opaque: source alpha 0.5
        // over 1 gives 0.5 + 0.5 * 1 = 1, where the colour's factors would give 0.75. The other
        // mode adds to what is there.
        if (s.blend == ShaderState::Blend::Alpha)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    }
    if (s.ztest)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(s.zwrite ? GL_TRUE : GL_FALSE);
    if (s.cull == ShaderState::Cull::Off) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(s.cull == ShaderState::Cull::Back ? GL_BACK : GL_FRONT);
    }
}

unsigned GlRenderer::texture(const Material::Texture& t) {
    // A texture made at run time wins over the path. Of these, render textures have a picture
    // here; others are drawn white.
    if (::Texture* made = t.made.get()) {
        if (auto* rt = dynamic_cast<RenderTexture*>(made)) {
            FrameBuffer* fb = renderTarget(*rt);
            return fb ? fb->color() : white_;
        }
        return white_;
    }
    return fileTexture(t.path);
}

unsigned GlRenderer::fileTexture(const std::string& path) {
    auto it = fileTextures_.find(path);
    if (it != fileTextures_.end()) return it->second;
    // Stays white unless decoding succeeds, and is stored either way, so an unreadable file is
    // tried and reported once.
    unsigned id = white_;
    try {
        ContentPaths* paths = world_.service<ContentPaths>();
        if (!paths) throw LoadError(path + ": no content folder");
        auto image = Texture2D::fromFile(paths->existing(path).string(), path);
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image->pixels.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    } catch (const LoadError& e) {
        std::string why = e.what();
        if (why.rfind(path + ": ", 0) == 0) why = why.substr(path.size() + 2);
        world_.log().error("texture " + path + ": " + why + "; drawing it white");
    }
    fileTextures_[path] = id;
    return id;
}

// The mesh's arrays are copied once and the copy is kept while the mesh lives; changes to them
// after the first draw do not reach the GPU. Null means a mesh without indices.
GlRenderer::GpuMesh* GlRenderer::gpuMesh(Mesh& mesh) {
    auto it = meshes_.find(&mesh);
    if (it != meshes_.end()) {
        if (it->second.mesh.get() == &mesh) return &it->second;
        // Another mesh now lives where a destroyed one was: make its copy anew.
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        meshes_.erase(it);
    }
    if (mesh.indices.empty()) return nullptr;
    GpuMesh g;
    g.mesh = &mesh;
    std::vector<float> interleaved;
    interleaved.reserve(mesh.positions.size() * 8);
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        const Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3(0, 1, 0);
        const Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0.0f);
        interleaved.insert(interleaved.end(), {mesh.positions[i].x, mesh.positions[i].y, mesh.positions[i].z,
                                               n.x, n.y, n.z, uv.x, uv.y});
    }
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                 interleaved.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &g.ibo);
    // The index buffer's binding is part of the vertex array, so it is made while g.vao is bound
    // and left in place until that is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    // Eight floats make 32 bytes: position at 0, normal at 12, texture coordinate at 24.
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    g.count = static_cast<int>(mesh.indices.size());
    return &(meshes_[&mesh] = std::move(g));
}

FrameBuffer* GlRenderer::renderTarget(RenderTexture& texture) {
    RenderTarget& t = targets_[&texture];
    // The address may have been reused by another RenderTexture; the reference then no longer
    // matches, and the old buffer is dropped.
    if (t.texture.get() != &texture) {
        t.texture = &texture;
        t.buffer.reset();
    }
    // A texture without a size gives null: drawCamera() skips the camera's picture and texture()
    // shows white.
    if (texture.width <= 0 || texture.height <= 0) return nullptr;
    if (!t.buffer) t.buffer = std::make_unique<FrameBuffer>();
    t.buffer->resize(texture.width, texture.height, texture.depth > 0);
    return t.buffer.get();
}
