#include "engine/render/gl/RenderTargetCache.h"

#include "engine/render/RenderTexture.h"
#include "engine/render/gl/GlState.h"

FrameBuffer* RenderTargetCache::get(RenderTexture& texture) {
    Target& t = targets_[&texture];
    if (t.texture.get() != &texture) {
        t.texture = &texture;
        t.buffer.reset();
    }
    if (texture.width <= 0 || texture.height <= 0) return nullptr;
    if (!t.buffer) t.buffer = std::make_unique<FrameBuffer>();
    if (t.buffer->resize(texture.width, texture.height, texture.depth > 0)) state_.invalidate();
    return t.buffer.get();
}
