#include "engine/render/gl/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Cameras.h"
#include "engine/render/Light.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/render/StereoEyes.h"
#include "engine/render/gl/GlCompute.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlResources.h"
#include "engine/render/gl/GlowPass.h"
#include "engine/render/gl/PortalPass.h"
#include "engine/render/gl/RenderView.h"
#include "engine/render/gl/RendererPass.h"
#include "engine/render/gl/SkyboxPass.h"
#include "engine/render/gl/SnapshotWriter.h"
#include "engine/render/gl/StereoCompositor.h"
#include "engine/render/gl/UiPass.h"

GlRenderer::GlRenderer(World& world, RendererOptions options) : world_(world), options_(std::move(options)) {
    context_ = std::make_unique<GlContext>(options_.window, options_.eyeWidth * 2, options_.eyeHeight,
                                           options_.title, world_.log());
    gl_ = std::make_unique<GlResources>(world_);
    gl_->state.setCounting(options_.countCalls);
    glClearColor(kClearColor.r, kClearColor.g, kClearColor.b, kClearColor.a);
    output_ = std::make_unique<StereoCompositor>(world_, options_.eyeWidth, options_.eyeHeight);
    skybox_ = std::make_unique<SkyboxPass>(*gl_);
    renderers_ = std::make_unique<RendererPass>(*gl_);
    portals_ = std::make_unique<PortalPass>(*gl_);
    ui_ = std::make_unique<UiPass>(*gl_);
    captures_ = std::make_unique<SnapshotWriter>();
    glow_ = std::make_unique<GlowPass>(*gl_);
    // Compute kernels and procedural draws share the renderer's context and resources.
    compute_ =
        &static_cast<GlCompute&>(world_.addService<GpuCompute>(std::make_unique<GlCompute>(world_, *gl_)));
    world_.addFrameHook(FramePhase::Render, HookOrder::Cameras, [this](float) { frame(); });
}

GlRenderer::~GlRenderer() {
    // The passes and resources hold GL objects: they go before the context.
    compute_->release();
    glow_.reset();
    ui_.reset();
    portals_.reset();
    renderers_.reset();
    skybox_.reset();
    output_.reset();
    gl_.reset();
}

int GlRenderer::drawCalls() const {
    return gl_->state.frameCounts().drawCalls;
}

const GlState::Counts& GlRenderer::frameCalls() const {
    return gl_->state.frameCounts();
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
    return output_->readPixels(width, height);
}

void GlRenderer::frame() {
    Scene* scene = world_.scenes().activeScene();
    Cameras* cameras = world_.service<Cameras>();
    drawing_ = options_.drawEveryFrame || capturePending_;
    if (drawing_) {
        gl_->state.beginFrame();
        gl_->state.invalidate();  // what the frame sets, it sets itself
        singlePass_ = singlePassSource_ ? singlePassSource_() : options_.singlePassStereo;
    }
    if (!scene || !cameras) {
        if (drawing_) {
            output_->clearOutput();
            endFrame();
        }
        return;
    }
    // Lights and ambient light for the frame, and the run's global shader arrays.
    gl_->binder.beginFrame(world_.time().time(), scene->settings.ambientIntensity);
    gl_->binder.setGlobals(world_.service<ShaderGlobals>());
    if (RenderScene* rs = world_.service<RenderScene>())
        rs->lights().forEach([&](Light& l) {
            if (gl_->binder.lightsFull() || !l.isActiveAndEnabled()) return;
            gl_->binder.addLight(l.transform().position(), Vec3(l.color) * l.intensity, l.range);
        });

    Camera* screen = cameras->main();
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
    if (!drewScreen)
        output_->clearOutput();
    else
        output_->compose(stereo);
    endFrame();
}

void GlRenderer::endFrame() {
    output_->present(*context_);
    if (capturePending_) writeCapture();
    gl_->state.invalidate();  // the output's blits bind framebuffers of their own
    gl_->state.endFrame();
    const GlState::Counts& c = gl_->state.frameCounts();
    totalCalls_.drawCalls += c.drawCalls;
    totalCalls_.stateChanges += c.stateChanges;
    totalCalls_.programChanges += c.programChanges;
    totalCalls_.uniformUploads += c.uniformUploads;
    totalCalls_.bufferUploads += c.bufferUploads;
    ++framesDrawn_;
}

void GlRenderer::drawCamera(Camera& camera, bool screen) {
    Scene& scene = camera.scene();
    scene.runCameraMoment(Moment::BeforeRender, camera);
    // The pictures the camera drew, for what its afterRender moment draws on top.
    std::array<GlCompute::Target, 2> drawn;
    size_t drawnCount = 0;
    if (drawing_ && camera.isActiveAndEnabled()) {
        const Transform& t = camera.transform();
        const float fov = glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f));
        const float nearPlane = std::max(camera.nearClipPlane, 1e-4f);
        const float farPlane = std::max(camera.farClipPlane, nearPlane * 1.001f);
        if (camera.targetTexture) {
            RenderTexture& rt = *camera.targetTexture;
            if (FrameBuffer* fb = gl_->targets.get(rt)) {
                Mat4 proj =
                    glm::perspective(fov, static_cast<float>(fb->width()) / static_cast<float>(fb->height()),
                                     nearPlane, farPlane);
                RenderView v =
                    RenderView::make(poseMatrix(t.position(), t.rotation()), proj, fb->width(), fb->height());
                v.cullingMask = static_cast<std::uint32_t>(camera.cullingMask);
                gl_->state.invalidate();  // the target may just have been made
                gl_->state.bindFramebuffer(fb->fbo());
                renderView(v, scene, true, 0);
                drawn[drawnCount++] = {fb, v, 0};
            }
        } else if (screen && camera.stereo) {
            if (eyeScaleSource_) setEyeTextureScale(eyeScaleSource_());
            int w = 0, h = 0;
            output_->eyeSize(eyeScale_, w, h);
            // The eyes as the camera holds them for the frame; a world without the eyes service gets the
            // simulated head's here.
            if (!world_.service<StereoEyes>()) {
                const float aspect = static_cast<float>(w) / static_cast<float>(h);
                StereoEyes::place(camera, {EyeView::simulated(0, camera.fieldOfView, aspect),
                                           EyeView::simulated(1, camera.fieldOfView, aspect)});
            }
            RenderView eyes[2];
            for (int eye = 0; eye < 2; ++eye) {
                eyes[eye] = RenderView::fromView(camera.stereoViewMatrix(eye),
                                                 camera.stereoProjectionMatrix(eye), w, h);
                eyes[eye].cullingMask = static_cast<std::uint32_t>(camera.cullingMask);
            }
            bool remade = false;
            if (singlePass_) {
                // Both eyes in each draw, side by side.
                FrameBuffer& fb = output_->bothEyes(w, h, remade);
                if (remade) gl_->state.invalidate();
                gl_->state.bindFramebuffer(fb.fbo());
                RenderView both = eyes[0];
                both.right = &eyes[1];
                renderView(both, scene, true, 0);
                if (camera.renderPostProcessing) glow_->apply(fb);
                ui_->drawOverlay(both, reticle_);
                for (int eye = 0; eye < 2; ++eye)
                    drawn[drawnCount++] = {&fb, eyes[eye], eye, eye * w};
            } else {
                for (int eye = 0; eye < 2; ++eye) {
                    FrameBuffer& fb = output_->eye(eye, w, h, remade);
                    if (remade) gl_->state.invalidate();
                    gl_->state.bindFramebuffer(fb.fbo());
                    renderView(eyes[eye], scene, true, eye);
                    if (camera.renderPostProcessing) glow_->apply(fb);
                    ui_->drawOverlay(eyes[eye], reticle_);
                    drawn[drawnCount++] = {&fb, eyes[eye], eye};
                }
            }
        } else {
            const int w = screenWidth(), h = screenHeight();
            Mat4 proj =
                glm::perspective(fov, static_cast<float>(w) / static_cast<float>(h), nearPlane, farPlane);
            RenderView v = RenderView::make(poseMatrix(t.position(), t.rotation()), proj, w, h);
            v.cullingMask = static_cast<std::uint32_t>(camera.cullingMask);
            gl_->state.bindFramebuffer(output_->output().fbo());
            renderView(v, scene, true, 0);
            if (camera.renderPostProcessing) glow_->apply(output_->output());
            ui_->drawOverlay(v, reticle_ && camera.gameObject().compareTag("MainCamera"));
            drawn[drawnCount++] = {&output_->output(), v, 0};
        }
    }
    compute_->beginCamera(std::span<const GlCompute::Target>(drawn.data(), drawnCount));
    scene.runCameraMoment(Moment::AfterRender, camera);
    compute_->endCamera();
}

// The passes of one view, in order.
void GlRenderer::renderView(RenderView& v, Scene& scene, bool withPortals, int eye) {
    // Portal views first: they draw into pictures of their own.
    if (withPortals)
        portals_->drawViews(v, scene, eye,
                            [this](RenderView& pv, Scene& s, int e) { renderView(pv, s, false, e); });
    // The framebuffer bound is the view's (the portal pass binds it back after its own).
    gl_->binder.setView(v);
    gl_->state.depthMask(true);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    skybox_->draw(v, scene);
    renderers_->collect(v);
    renderers_->drawOpaque(v);
    if (withPortals) portals_->drawSurfaces(v, eye);
    renderers_->drawTransparent(v);
    ui_->drawWorld(v);
}

void GlRenderer::writeCapture() {
    capturePending_ = false;
    int w = 0, h = 0;
    std::vector<std::uint8_t> rows = output_->readRows(w, h);
    if (!captures_->write(pendingCapture_, std::move(rows), w, h))
        world_.log().error("snapshot " + pendingCapture_.string() + ": cannot write the file");
}

std::vector<std::filesystem::path> GlRenderer::finishCaptures() {
    std::vector<std::filesystem::path> failed = captures_->wait();
    for (const auto& file : failed)
        world_.log().error("snapshot " + file.string() + ": cannot write the file");
    return failed;
}
