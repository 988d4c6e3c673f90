#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/MathTypes.h"
#include "engine/render/gl/StreamBuffer.h"

class Behaviour;
class FontAtlas;
struct GlResources;
struct RenderView;

// The on-screen elements: world-space labels, images, sliders and dropdowns drawn into each view after
// the transparent renderers, and over an eye of the screen camera its screen-space labels and the gaze
// reticle. Labels are laid out once per text and colour; a canvas group's alpha fades what is under it.
// A new kind of element gets its vertices in drawWorld() or drawOverlay().
class UiPass {
public:
    static constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    explicit UiPass(GlResources& gl);
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    void drawWorld(const RenderView& v);
    void drawOverlay(const RenderView& v, bool reticle);

private:
    using Vertex = StreamBuffer::Vertex;
    struct LabelCache {
        std::string text;
        Color color{0.0f};
        std::vector<Vertex> quads;  // in the label's own pixels, y up, block centred at x 0, top at y 0
        Vec2 size{0.0f};
    };

    const LabelCache& label(const Behaviour& element, const std::string& text, Color color);
    float groupAlpha(const Behaviour& element) const;
    void addLabel(const Behaviour& element, const std::string& text, Color color, const Mat4& place);
    void addRect(const Mat4& place, Vec2 lo, Vec2 hi, Color color);
    // Draws the vertices gathered, in the view given.
    void flush(const RenderView& v, unsigned mode);

    GlResources& gl_;
    std::unique_ptr<FontAtlas> font_;
    unsigned fontTexture_ = 0;
    std::unordered_map<const Behaviour*, LabelCache> labels_;
    std::vector<Vertex> vertices_;
};
