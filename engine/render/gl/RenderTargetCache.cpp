#include "engine/render/gl/RenderTargetCache.h"

#include "engine/render/RenderTexture.h"

FrameBuffer* RenderTargetCache::get(RenderTexture& texture) {
    Target& t = targets_[&texture];
    if (t.texture.get() != &texture) {
        t.texture = &texture;
        t.buffer.reset();
    }
    if (texture.width <= 0 || texture.height <= 0) return nullptr;
    if (!t.buffer) t.buffer = std::make_unique<FrameBuffer>();
    t.buffer->resize(texture.width, texture.height, texture.depth > 0);
    return t.buffer.get();
}
