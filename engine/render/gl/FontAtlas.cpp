/*
 * Bakes a font's letters into one grey picture at construction and records, per code point, where
 * each lies and how far the pen moves. layout() then walks UTF-8 text with decode(), finds each
 * letter through glyph() and emits quads that sample the picture. The glyph table is filled in the
 * constructor alone, so pointers from glyph() stay valid as long as the atlas.
 */
#include "engine/render/gl/FontAtlas.h"

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {
struct Range {
    int first;
    int count;
};
// Basic Latin with Latin-1, and Cyrillic.
const Range kRanges[] = {{32, 224}, {0x400, 256}};
}  // namespace

FontAtlas::FontAtlas(const std::string& fontFile) {
    std::ifstream in(fontFile, std::ios::binary);
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (ttf.empty()) throw std::runtime_error("font " + fontFile + ": not found or empty");
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0)))
        throw std::runtime_error("font " + fontFile + ": not a TrueType font");
    // Maps the height from ascent to descent to kPixelHeight. With ascent 1500, descent -500 and
    // gap 100 the scale is 48 / 2000 = 0.024, so ascent_ is 36 and lineHeight_ 50.4; descent is
    // negative, hence the subtraction.
    float scale = stbtt_ScaleForPixelHeight(&info, kPixelHeight);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    ascent_ = static_cast<float>(asc) * scale;
    lineHeight_ = static_cast<float>(asc - desc + gap) * scale;

    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, pixels_.data(), width_, height_, 0, 1, nullptr))
        throw std::runtime_error("font " + fontFile + ": cannot start packing");
    std::vector<stbtt_packedchar> chars[std::size(kRanges)];
    stbtt_pack_range ranges[std::size(kRanges)];
    for (size_t r = 0; r < std::size(kRanges); ++r) {
        chars[r].resize(static_cast<size_t>(kRanges[r].count));
        ranges[r] = {};
        ranges[r].font_size = kPixelHeight;
        ranges[r].first_unicode_codepoint_in_range = kRanges[r].first;
        ranges[r].num_chars = kRanges[r].count;
        // stb writes through this pointer while packing, so chars must keep its size until the
        // loop below has read it.
        ranges[r].chardata_for_range = chars[r].data();
    }
    int packed = stbtt_PackFontRanges(&pack, ttf.data(), 0, ranges, static_cast<int>(std::size(kRanges)));
    stbtt_PackEnd(&pack);
    if (!packed) throw std::runtime_error("font " + fontFile + ": the letters do not fit the atlas");
    for (size_t r = 0; r < std::size(kRanges); ++r)
        for (int i = 0; i < kRanges[r].count; ++i) {
            const stbtt_packedchar& p = chars[r][static_cast<size_t>(i)];
            Glyph g;
            g.uv0 = Vec2(p.x0 / static_cast<float>(width_), p.y0 / static_cast<float>(height_));
            g.uv1 = Vec2(p.x1 / static_cast<float>(width_), p.y1 / static_cast<float>(height_));
            g.offset0 = Vec2(p.xoff, p.yoff);
            g.offset1 = Vec2(p.xoff2, p.yoff2);
            g.advance = p.xadvance;
            glyphs_[static_cast<char32_t>(kRanges[r].first + i)] = g;
        }
}

const FontAtlas::Glyph* FontAtlas::glyph(char32_t c) const {
    auto it = glyphs_.find(c);
    return it == glyphs_.end() ? nullptr : &it->second;
}

// Reads the lead byte's high bits for the count of bytes that follow, then appends six bits from
// each. For D0 94, D0 means one more and leaves 0x10, and (0x10 << 6) | 0x14 is U+0414. i must be
// below s.size() on entry; it moves by at least one on each path, so a caller's loop ends.
char32_t FontAtlas::decode(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b = byte(i);
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
        ++i;
        return 0xFFFD;
    }
    char32_t c = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char n = byte(i + static_cast<size_t>(k));
        if ((n & 0xC0) != 0x80) {
            // Stops at the byte that broke the sequence, so D0 41 gives U+FFFD and then "A".
            i += static_cast<size_t>(k);
            return 0xFFFD;
        }
        c = (c << 6) | (n & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return c;
}
