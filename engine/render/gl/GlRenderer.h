#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/render/Material.h"
#include "engine/render/RenderService.h"
#include "engine/render/gl/FrameBuffer.h"
#include "engine/render/gl/RendererOptions.h"

class Behaviour;
class Camera;
class FontAtlas;
class GlContext;
class Mesh;
class PortalSurface;
class RenderTexture;
class Renderer;
class Scene;
class ShaderProgram;
class World;

// The OpenGL renderer. In the render phase of each frame: the cameras that draw into render textures
// first, then the screen camera (the main camera, else the first enabled one) — a stereo head once per
// eye, 64 mm apart, side by side in the output picture, a mono camera once over the whole picture. Each
// camera gets its beforeRender / afterRender moments around its drawing. A view draws the skybox, the
// opaque renderers, the portal surfaces (each showing its partner's view for that eye), the transparent
// renderers far to near, the world-space labels; an eye of the screen camera then gets the screen-space
// labels and the gaze reticle at its centre. Shaders are files, content/shaders/NAME.glsl for a
// material's shader NAME; a shader that is missing or does not build is named in the log once, with its
// file and line, and its surfaces draw in the error material (magenta).
class GlRenderer : public RenderService {
public:
    static constexpr float kEyeSeparation = 0.064f;  // metres between the eyes
    static constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // Throws std::runtime_error when no OpenGL 4.3 context can be made.
    GlRenderer(World& world, RendererOptions options);
    ~GlRenderer() override;

    bool draws() const override { return true; }
    int screenWidth() const override { return options_.eyeWidth * 2; }
    int screenHeight() const override { return options_.eyeHeight; }
    int drawCalls() const override { return drawCalls_; }
    bool captureFrame(const std::filesystem::path& png) override;

    bool hasWindow() const;
    GlContext& context() { return *context_; }
    // The resolution scale of the eye pictures (the display's eye-texture scale), 1 by default.
    void setEyeTextureScale(float scale) { eyeScale_ = scale > 0.0f ? scale : 1.0f; }
    float eyeTextureScale() const { return eyeScale_; }
    // Where the scale comes from each frame (the stereo display's setting), when there is a display.
    void setEyeTextureScaleSource(std::function<float()> source) { eyeScaleSource_ = std::move(source); }
    // Whether the gaze reticle shows at the centre of each eye (it does by default).
    void setReticleShown(bool shown) { reticle_ = shown; }
    // The last picture drawn: RGBA, rows top first.
    std::vector<std::uint8_t> readPixels(int& width, int& height) const;

private:
    struct View {
        Mat4 view{1.0f};
        Mat4 proj{1.0f};
        Vec3 position{0.0f};
        int width = 0;
        int height = 0;
        Vec4 planes[6];
    };
    struct DrawItem {
        Renderer* renderer = nullptr;
        int kind = 0;
        ShaderProgram* program = nullptr;
        Material* material = nullptr;
        float distance = 0.0f;
    };
    struct GpuMesh {
        Ref<Mesh> mesh;
        unsigned vao = 0, vbo = 0, ibo = 0;
        int count = 0;
    };
    struct RenderTarget {
        Ref<RenderTexture> texture;
        std::unique_ptr<FrameBuffer> buffer;
    };
    struct UiVertex {
        Vec3 position;
        Vec2 uv;
        Color color;
    };
    struct LabelCache {
        std::string text;
        Color color{0.0f};
        std::vector<UiVertex> quads;  // in the label's own pixels, y up, block centred at x 0, top at y 0
        Vec2 size{0.0f};
    };

    void frame();
    void drawCamera(Camera& camera, bool screen);
    void renderView(View& v, Scene& scene, bool withPortals, int eye);
    void drawPortals(View& v, Scene& scene, int eye);
    void drawSkybox(View& v, Scene& scene);
    void collect(View& v);
    void draw(const View& v, const DrawItem& item);
    void drawWorldUi(const View& v);
    void drawOverlay(const View& v, bool reticle);
    void flushUi(const Mat4& viewProj, unsigned mode);
    void compose(bool stereo);
    void present();
    void writeCapture();

    ShaderProgram* program(const std::string& name);
    void use(ShaderProgram& p, const View& v, const Mat4& model);
    void applyMaterial(ShaderProgram& p, const Material* m);
    void applyState(const ShaderProgram& p);
    unsigned texture(const Material::Texture& t);
    unsigned fileTexture(const std::string& path);
    GpuMesh* gpuMesh(Mesh& mesh);
    FrameBuffer* renderTarget(RenderTexture& texture);
    const LabelCache& label(const Behaviour& element, const std::string& text, Color color);
    float groupAlpha(const Behaviour& element) const;
    void addLabel(const Behaviour& element, const std::string& text, Color color, const Mat4& place);
    void addRect(const Mat4& place, Vec2 lo, Vec2 hi, Color color);

    static View makeView(const Mat4& cameraToWorld, const Mat4& proj, int width, int height);
    static bool visible(const View& v, Vec3 centre, float radius);

    World& world_;
    RendererOptions options_;
    std::unique_ptr<GlContext> context_;
    std::unique_ptr<FontAtlas> font_;
    float eyeScale_ = 1.0f;
    std::function<float()> eyeScaleSource_;
    int drawCalls_ = 0;
    bool drawing_ = false;
    bool reticle_ = true;
    std::filesystem::path pendingCapture_;
    bool capturePending_ = false;

    FrameBuffer frame_;
    FrameBuffer eyes_[2];
    std::map<std::pair<const PortalSurface*, int>, std::unique_ptr<FrameBuffer>> portalViews_;
    std::unordered_map<const RenderTexture*, RenderTarget> targets_;
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    std::unordered_map<std::string, unsigned> fileTextures_;
    std::unordered_map<std::string, std::unique_ptr<ShaderProgram>> programs_;
    std::unordered_map<const Behaviour*, LabelCache> labels_;
    std::unique_ptr<ShaderProgram> errorProgram_;
    std::unique_ptr<Mesh> quad_;

    unsigned white_ = 0, fontTexture_ = 0;
    unsigned particleVao_ = 0, particleQuad_ = 0, particleInstances_ = 0;
    unsigned streamVao_ = 0, streamVbo_ = 0, skyVao_ = 0;
    const ShaderProgram* lastProgram_ = nullptr;

    std::vector<DrawItem> opaque_, transparent_;
    std::vector<float> instanceData_;
    std::vector<UiVertex> ui_;
    Vec3 lightPos_[8];
    Vec3 lightColor_[8];
    float lightRange_[8];
    int lightCount_ = 0;
    float ambient_ = 1.0f;
    float now_ = 0.0f;
};
