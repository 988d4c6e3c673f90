#include "engine/render/gl/UiPass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/gl/FontAtlas.h"
#include "engine/render/gl/GlResources.h"
#include "engine/render/gl/RenderView.h"
#include "engine/render/gl/ShaderProgram.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiElements.h"

UiPass::UiPass(GlResources& gl) : gl_(gl) {
    try {
        font_ = std::make_unique<FontAtlas>(kFontFile);
    } catch (const std::exception& e) {
        gl_.world.log().error(std::string("text: ") + e.what() + "; labels are not drawn");
    }
    if (font_) {
        glGenTextures(1, &fontTexture_);
        glBindTexture(GL_TEXTURE_2D, fontTexture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font_->width(), font_->height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     font_->pixels().data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    vertices_.reserve(4096);
}

UiPass::~UiPass() {
    if (fontTexture_) glDeleteTextures(1, &fontTexture_);
}

float UiPass::groupAlpha(const Behaviour& element) const {
    float alpha = 1.0f;
    for (const Transform* t = &element.transform(); t; t = t->parent())
        if (auto* g = t->gameObject().findComponent<CanvasGroup>()) alpha *= g->alpha;
    return std::clamp(alpha, 0.0f, 1.0f);
}

const UiPass::LabelCache& UiPass::label(const Behaviour& element, const std::string& text, Color color) {
    LabelCache& c = labels_[&element];
    if (c.text == text && c.color == color && !(c.quads.empty() && !text.empty())) return c;
    c.text = text;
    c.color = color;
    c.quads.clear();
    if (!font_) return c;
    std::vector<FontAtlas::Quad> quads;
    c.size = font_->layout(RichText::parse(text, color), quads);
    const float half = c.size.x * 0.5f;
    for (const auto& q : quads) {
        // Pixels from the block's top left, y down, become the label's own: centred, y up.
        const Vec3 a(q.p0.x - half, -q.p0.y, 0), b(q.p1.x - half, -q.p1.y, 0);
        const Vertex v00{a, q.uv0, q.color}, v11{b, q.uv1, q.color};
        const Vertex v10{{b.x, a.y, 0}, {q.uv1.x, q.uv0.y}, q.color},
            v01{{a.x, b.y, 0}, {q.uv0.x, q.uv1.y}, q.color};
        c.quads.insert(c.quads.end(), {v00, v10, v11, v00, v11, v01});
    }
    return c;
}

void UiPass::addLabel(const Behaviour& element, const std::string& text, Color color, const Mat4& place) {
    const LabelCache& c = label(element, text, color);
    const float alpha = groupAlpha(element);
    for (Vertex v : c.quads) {
        v.position = Vec3(place * Vec4(v.position, 1.0f));
        v.color.a *= alpha;
        vertices_.push_back(v);
    }
}

void UiPass::addRect(const Mat4& place, Vec2 lo, Vec2 hi, Color color) {
    // A texture coordinate below 0 marks a solid colour for the label shader.
    auto at = [&](float x, float y) { return Vertex{Vec3(place * Vec4(x, y, 0, 1)), Vec2(-1.0f), color}; };
    const Vertex a = at(lo.x, lo.y), b = at(hi.x, lo.y), c = at(hi.x, hi.y), d = at(lo.x, hi.y);
    vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
}

void UiPass::drawWorld(const RenderView& v) {
    UiElements* elements = gl_.world.service<UiElements>();
    if (!elements) return;
    vertices_.clear();
    elements->list().forEach([&](Behaviour& e) {
        if (!e.isActiveAndEnabled()) return;
        // The element's own units: a size of 1 is 0.01 of its object's scale.
        const Mat4 place = e.transform().localToWorldMatrix() * glm::scale(Mat4(1.0f), Vec3(0.01f));
        if (auto* t = dynamic_cast<Text*>(&e)) {
            if (t->screenSpace || !font_) return;
            const float px = t->fontSize / FontAtlas::kPixelHeight;
            addLabel(e, t->text, t->color, place * glm::scale(Mat4(1.0f), Vec3(px, px, 1.0f)));
        } else if (auto* img = dynamic_cast<Image*>(&e)) {
            Color c = img->color;
            c.a *= groupAlpha(e);
            addRect(place, -img->size * 0.5f, img->size * 0.5f, c);
        } else if (auto* s = dynamic_cast<Slider*>(&e)) {
            const float a = groupAlpha(e);
            const float range = s->maxValue - s->minValue;
            const float f = range != 0.0f ? std::clamp((s->value - s->minValue) / range, 0.0f, 1.0f) : 0.0f;
            addRect(place, {-80, -8}, {80, 8}, Color(0.15f, 0.15f, 0.15f, 0.8f * a));
            addRect(place * glm::translate(Mat4(1.0f), Vec3(0, 0, -0.01f)), {-78, -6}, {-78 + 156 * f, 6},
                    Color(0.9f, 0.9f, 0.9f, a));
        } else if (auto* dd = dynamic_cast<Dropdown*>(&e)) {
            const float a = groupAlpha(e);
            addRect(place, {-80, -12}, {80, 12}, Color(0.15f, 0.15f, 0.15f, 0.8f * a));
            if (font_ && dd->value >= 0 && dd->value < static_cast<int>(dd->options.size())) {
                const float px = 16.0f / FontAtlas::kPixelHeight;
                addLabel(e, dd->options[static_cast<size_t>(dd->value)], Color(1.0f),
                         place * glm::translate(Mat4(1.0f), Vec3(0, 9, -0.01f)) *
                             glm::scale(Mat4(1.0f), Vec3(px, px, 1.0f)));
            }
        }
    });
    if (vertices_.empty()) return;
    flush(v, GL_TRIANGLES);
}

void UiPass::drawOverlay(const RenderView& v, bool reticle) {
    vertices_.clear();
    if (UiElements* elements = gl_.world.service<UiElements>())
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
        // A plain dot with a dark rim where the eye looks straight ahead: the centre of a symmetric view,
        // off the centre of a headset's eye, whose field of view is wider on one side.
        const float scale = static_cast<float>(v.height) / 720.0f;
        const Vec4 ahead = v.proj * Vec4(0.0f, 0.0f, -1.0f, 1.0f);
        const Vec3 centre = ahead.w > 0.0f
                                ? Vec3(ahead.x / ahead.w * static_cast<float>(v.width) * 0.5f,
                                       ahead.y / ahead.w * static_cast<float>(v.height) * 0.5f, 0.0f)
                                : Vec3(0.0f);
        auto disc = [&](float radius, Color color) {
            const int n = 20;
            for (int i = 0; i < n; ++i) {
                const float a0 = 6.2831853f * static_cast<float>(i) / n,
                            a1 = 6.2831853f * static_cast<float>(i + 1) / n;
                vertices_.push_back({centre, Vec2(-1.0f), color});
                vertices_.push_back(
                    {centre + Vec3(std::cos(a0), std::sin(a0), 0) * radius, Vec2(-1.0f), color});
                vertices_.push_back(
                    {centre + Vec3(std::cos(a1), std::sin(a1), 0) * radius, Vec2(-1.0f), color});
            }
        };
        disc(5.0f * scale, Color(0.0f, 0.0f, 0.0f, 0.6f));
        disc(3.5f * scale, Color(1.0f, 1.0f, 1.0f, 0.9f));
    }
    if (vertices_.empty()) return;
    // In each eye's own pixels, centred.
    const float w = static_cast<float>(v.width) * 0.5f, h = static_cast<float>(v.height) * 0.5f;
    RenderView flat, flatRight;
    flat.proj = glm::ortho(-w, w, -h, h, -1.0f, 1.0f);
    flat.width = v.width;
    flat.height = v.height;
    if (v.right) {
        flatRight = flat;
        flat.right = &flatRight;
    }
    gl_.binder.setView(flat);
    flush(flat, GL_TRIANGLES);
}

void UiPass::flush(const RenderView& v, unsigned mode) {
    ShaderProgram* p = gl_.programs.get("Stillroom/Text");
    gl_.binder.use(*p, Mat4(1.0f));
    gl_.binder.applyMaterial(*p, nullptr);
    gl_.binder.applyState(*p);
    gl_.state.enable(GL_CULL_FACE, false);
    gl_.state.bindTexture(0, fontTexture_ ? fontTexture_ : gl_.textures.white());
    gl_.stream.draw(gl_.state, vertices_, mode, v.eyes());
}
