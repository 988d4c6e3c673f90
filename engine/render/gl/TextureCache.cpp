#include "engine/render/gl/TextureCache.h"

#include <epoxy/gl.h>

#include <cstdint>

#include "engine/assets/ContentPaths.h"
#include "engine/assets/LoadError.h"
#include "engine/core/World.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GlState.h"
#include "engine/render/gl/RenderTargetCache.h"

TextureCache::TextureCache(World& world, RenderTargetCache& targets, GlState& state)
    : world_(world), targets_(targets), state_(state) {
    const std::uint32_t whitePixel = 0xffffffffu;
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &whitePixel);
}

TextureCache::~TextureCache() {
    for (auto& [path, id] : files_)
        if (id != white_) glDeleteTextures(1, &id);
    glDeleteTextures(1, &white_);
}

unsigned TextureCache::get(const Material::Texture& t) {
    if (::Texture* made = t.made.get()) {
        if (auto* rt = dynamic_cast<RenderTexture*>(made)) {
            FrameBuffer* fb = targets_.get(*rt);
            return fb ? fb->color() : white_;
        }
        return white_;
    }
    return file(t.path);
}

unsigned TextureCache::file(const std::string& path) {
    auto it = files_.find(path);
    if (it != files_.end()) return it->second;
    unsigned id = white_;
    state_.invalidate();  // loading binds the new texture
    try {
        ContentPaths* paths = world_.service<ContentPaths>();
        if (!paths) throw LoadError(path + ": no content folder");
        auto image = Texture2D::fromFile(paths->existing(path).string(), path);
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image->pixels.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    } catch (const LoadError& e) {
        std::string why = e.what();
        if (why.rfind(path + ": ", 0) == 0) why = why.substr(path.size() + 2);
        world_.log().error("texture " + path + ": " + why + "; drawing it white");
    }
    files_[path] = id;
    return id;
}
