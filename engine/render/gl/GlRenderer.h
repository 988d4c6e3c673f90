#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/render/Material.h"
#include "engine/render/RenderService.h"
#include "engine/render/gl/FrameBuffer.h"
#include "engine/render/gl/GlState.h"
#include "engine/render/gl/RendererOptions.h"

class Camera;
class GlCompute;
class GlContext;
class PortalPass;
class RendererPass;
class Scene;
class SkyboxPass;
class SnapshotWriter;
class StereoCompositor;
class GlowPass;
class UiPass;
class World;
struct GlResources;
struct RenderView;

// The OpenGL renderer. In the render phase of each frame: the cameras that draw into render textures
// first, then the screen camera (the main camera, else the first enabled one) — a stereo head once per
// eye, 64 mm apart, side by side in the output picture, a mono camera once over the whole picture. Each
// camera gets its beforeRender / afterRender moments around its drawing. A view draws the skybox, the
// opaque renderers, the portal surfaces (each showing its partner's view for that eye), the transparent
// renderers far to near, the world-space labels; an eye of the screen camera then gets the screen-space
// labels and the gaze reticle at its centre. Shaders are files, content/shaders/NAME.glsl for a
// material's shader NAME; a shader that is missing or does not build is named in the log once, with its
// file and line, and its surfaces draw in the error material (magenta).
//
// The work is split by responsibility: GlResources (programs, textures, meshes, render targets), the
// passes a view runs in order in renderView() (SkyboxPass, RendererPass, PortalPass, UiPass), and the
// StereoCompositor that holds the eye and output pictures. A new pass is added to renderView(). A stereo
// camera's eyes are the ones it holds for the frame (Camera::stereoViewMatrix). The renderer installs the
// world's GpuCompute (GlCompute): what a camera's afterRender moment draws procedurally lands in the
// pictures that camera drew.
class GlRenderer : public RenderService {
public:
    // Throws std::runtime_error when no OpenGL 4.3 context can be made.
    GlRenderer(World& world, RendererOptions options);
    ~GlRenderer() override;

    bool draws() const override { return true; }
    int screenWidth() const override { return options_.eyeWidth * 2; }
    int screenHeight() const override { return options_.eyeHeight; }
    int drawCalls() const override;
    bool captureFrame(const std::filesystem::path& png) override;
    std::vector<std::filesystem::path> finishCaptures() override;

    bool hasWindow() const;
    GlContext& context() { return *context_; }
    // The resolution scale of the eye pictures (the display's eye-texture scale), 1 by default.
    void setEyeTextureScale(float scale) { eyeScale_ = scale > 0.0f ? scale : 1.0f; }
    float eyeTextureScale() const { return eyeScale_; }
    // Where the scale comes from each frame (the stereo display's setting), when there is a display.
    void setEyeTextureScaleSource(std::function<float()> source) { eyeScaleSource_ = std::move(source); }
    // Whether a stereo camera draws both eyes in each draw (single-pass, instanced) rather than one pass per
    // eye, asked each frame (the stereo display's mode), when there is a display; else the option's.
    void setSinglePassSource(std::function<bool()> source) { singlePassSource_ = std::move(source); }
    // The GL calls of the last frame drawn; all but the draw calls are counted only with the option
    // countCalls. totalCalls() adds up every frame drawn.
    const GlState::Counts& frameCalls() const;
    const GlState::Counts& totalCalls() const { return totalCalls_; }
    int framesDrawn() const { return framesDrawn_; }
    // Whether the gaze reticle shows at the centre of each eye (it does by default).
    void setReticleShown(bool shown) { reticle_ = shown; }
    // The last picture drawn: RGBA, rows top first.
    std::vector<std::uint8_t> readPixels(int& width, int& height) const;

private:
    void frame();
    void drawCamera(Camera& camera, bool screen);
    void renderView(RenderView& v, Scene& scene, bool withPortals, int eye);
    void endFrame();
    void writeCapture();

    World& world_;
    RendererOptions options_;
    std::unique_ptr<GlContext> context_;
    // GL objects below go before the context.
    std::unique_ptr<GlResources> gl_;
    std::unique_ptr<StereoCompositor> output_;
    std::unique_ptr<SkyboxPass> skybox_;
    std::unique_ptr<RendererPass> renderers_;
    std::unique_ptr<PortalPass> portals_;
    std::unique_ptr<UiPass> ui_;
    std::unique_ptr<GlowPass> glow_;
    GlCompute* compute_ = nullptr;  // a service of the world, released with the renderer's context

    float eyeScale_ = 1.0f;
    std::function<float()> eyeScaleSource_;
    std::function<bool()> singlePassSource_;
    bool singlePass_ = true;
    GlState::Counts totalCalls_;
    int framesDrawn_ = 0;
    bool drawing_ = false;
    bool reticle_ = true;
    std::filesystem::path pendingCapture_;
    bool capturePending_ = false;
    std::unique_ptr<SnapshotWriter> captures_;
};
