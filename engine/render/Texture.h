#pragma once

#include "engine/assets/Asset.h"

// Something a material can sample: an image from a file (Texture2D) or a camera's picture
// (RenderTexture).
class Texture : public Asset {
public:
    int width = 0;
    int height = 0;
};
