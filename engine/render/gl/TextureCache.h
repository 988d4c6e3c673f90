#pragma once

#include <string>
#include <unordered_map>

#include "engine/render/Material.h"

class GlState;
class RenderTargetCache;
class World;

// The GL textures materials sample: image files of the content folder, loaded once each with their
// mipmaps, and render textures' pictures. A file that is missing or unreadable is named in the log once
// and samples white, as does a texture made at run time that is not a render texture.
class TextureCache {
public:
    TextureCache(World& world, RenderTargetCache& targets, GlState& state);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    unsigned get(const Material::Texture& t);
    unsigned file(const std::string& path);
    // One white pixel: what a material without the texture samples.
    unsigned white() const { return white_; }

private:
    World& world_;
    RenderTargetCache& targets_;
    GlState& state_;
    std::unordered_map<std::string, unsigned> files_;
    unsigned white_ = 0;
};
