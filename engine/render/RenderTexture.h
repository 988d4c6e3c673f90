#pragma once

#include "engine/render/Texture.h"

// A picture a camera draws into (Camera::targetTexture) that materials can show; made at run time.
class RenderTexture : public Texture {
public:
    int depth = 24;  // bits of the depth buffer (0: none)

    RenderTexture() = default;
    RenderTexture(int w, int h, int depthBits = 24) : depth(depthBits) {
        width = w;
        height = h;
    }
};
