#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/MathTypes.h"

// Glyphs of one TrueType font baked into a single-channel picture (stb_truetype): Latin with Latin-1 and
// Cyrillic, so the labels' English and Russian texts draw. Sizes are in the atlas's pixels (pixelHeight
// per line); other letters show as "?".
class FontAtlas {
public:
    static constexpr float kPixelHeight = 48.0f;

    struct Glyph {
        Vec2 uv0, uv1;          // in the atlas, 0..1, y down
        Vec2 offset0, offset1;  // quad corners from the pen, pixels, y down
        float advance = 0.0f;
    };
    // One letter's quad of a laid-out text: corners in pixels from the block's top left, y down.
    struct Quad {
        Vec2 p0, p1, uv0, uv1;
        Color color;
    };

    // Reads and bakes the font file; throws std::runtime_error naming the file.
    explicit FontAtlas(const std::string& fontFile);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    float lineHeight() const { return lineHeight_; }
    float ascent() const { return ascent_; }
    const Glyph* glyph(char32_t c) const;

    // Lays out lines of coloured UTF-8 runs, left-aligned, from the top-left corner; returns the block's
    // width and height in pixels.
    template <class Runs>
    Vec2 layout(const Runs& runs, std::vector<Quad>& out) const;

    // The next code point of a UTF-8 text (U+FFFD for a broken sequence); advances i.
    static char32_t decode(std::string_view s, size_t& i);

private:
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::vector<std::uint8_t> pixels_;
    int width_ = 1024;
    int height_ = 1024;
    float lineHeight_ = kPixelHeight;
    float ascent_ = kPixelHeight * 0.8f;
};

template <class Runs>
Vec2 FontAtlas::layout(const Runs& runs, std::vector<Quad>& out) const {
    Vec2 pen(0.0f, ascent_);
    float widest = 0.0f;
    int lines = 1;
    for (const auto& run : runs) {
        std::string_view s(run.text);
        size_t i = 0;
        while (i < s.size()) {
            char32_t c = decode(s, i);
            if (c == '\n') {
                widest = std::max(widest, pen.x);
                pen = Vec2(0.0f, pen.y + lineHeight_);
                ++lines;
                continue;
            }
            if (c == '\r') continue;
            const Glyph* g = glyph(c);
            if (!g) g = glyph(U'?');
            if (!g) continue;
            if (g->offset1.x > g->offset0.x)
                out.push_back({pen + g->offset0, pen + g->offset1, g->uv0, g->uv1, run.color});
            pen.x += g->advance;
        }
    }
    widest = std::max(widest, pen.x);
    return Vec2(widest, lineHeight_ * static_cast<float>(lines));
}
