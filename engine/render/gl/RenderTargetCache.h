#pragma once

#include <memory>
#include <unordered_map>

#include "engine/core/Ref.h"
#include "engine/render/gl/FrameBuffer.h"

class GlState;
class RenderTexture;

// The GL pictures behind render textures: made on first use, remade at the texture's size when it
// changes, and anew when another texture comes to live where a destroyed one was.
class RenderTargetCache {
public:
    explicit RenderTargetCache(GlState& state) : state_(state) {}

    // nullptr while the texture has no size.
    FrameBuffer* get(RenderTexture& texture);

private:
    struct Target {
        Ref<RenderTexture> texture;
        std::unique_ptr<FrameBuffer> buffer;
    };
    GlState& state_;
    std::unordered_map<const RenderTexture*, Target> targets_;
};
